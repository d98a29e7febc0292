/*
 * Checks the create-product path: ProductId::valid's character and length rule, the order in which
 * ProductCreate::refusal runs its checks with only the first failing message returned, the JSON
 * body with typed words mapped to the service's words, the done lines, and ProductSubmission's
 * body and messages. subscription() and consumable() are accepted bases, and each case changes one
 * or two fields so that a single check decides it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Products/ProductCreate.h"
#include "MorvuCLI/Products/ProductId.h"
#include "MorvuCLI/Products/ProductSubmission.h"

namespace ProductCreateTests {

using namespace morvu;

// Valid IDs are 1 to 100 ASCII letters, digits, periods and underscores; a hyphen, space, accented
// letter, slash or trailing newline makes one invalid, as do 101 characters.
TEST(ProductId, TakesLettersDigitsPeriodsAndUnderscoresUpToAHundred) {
    for (const std::string& id : std::vector<std::string>{"com.quillonworks.brackwater.pro", "pro_yearly", "2024.promo", std::string(100, 'a')})
        EXPECT_TRUE(ProductId::valid(id)) << id;
    for (const std::string& id : std::vector<std::string>{"pro-monthly", "pro monthly", "", "pr\u00E9", std::string(101, 'a'), " pro", "pro/..",
                           "pro\n"})
        EXPECT_FALSE(ProductId::valid(id)) << id;
}

// A subscription that passes every check; each case changes it.
ProductCreate subscription() {
    ProductCreate asked;
    asked.productId = "pro.monthly";
    asked.kind = "subscription";
    asked.name = "Pro Monthly";
    asked.group = "Members";
    asked.period = "1m";
    return asked;
}

// Carries no group, period or level, the fields refused on a consumable below.
ProductCreate consumable() {
    ProductCreate asked;
    asked.productId = "coins.100";
    asked.kind = "consumable";
    asked.name = "100 Coins";
    return asked;
}

TEST(ProductCreate, ChecksInTheirOrderAndTheFirstRefusalWins) {
    const std::string kindText = "--kind is consumable, nonconsumable, nonrenewing or subscription.";
    const std::string subscriptionsOnly = "--group, --group-display-name, --period and --level are a subscription's.";
    struct Case {
        const char* what;
        ProductCreate asked;
        std::optional<std::string> refusal;
    };
    std::vector<Case> cases;
    auto add = [&](const char* what, ProductCreate asked, std::optional<std::string> refusal) {
        cases.push_back({what, std::move(asked), std::move(refusal)});
    };
    add("a subscription with group and period", subscription(), std::nullopt);
    add("a consumable", consumable(), std::nullopt);
    {
        // Both the ID and the kind are wrong, and the ID's rule is returned, so the ID is checked
        // first.
        auto a = subscription();
        a.productId = "pro-monthly";
        a.kind = "subs";
        add("a bad ID first", a, std::string(ProductId::rule));
    }
    {
        // A description without a display name is refused even with a bad kind, so that pairing is
        // checked before the kind.
        auto a = consumable();
        a.kind = "subs";
        a.description = "All of it";
        add("a lone description before the kind", a, "A new language needs --display-name with --description.");
    }
    {
        auto a = consumable();
        a.displayName = "Coins";
        add("a display name alone passes", a, std::nullopt);
    }
    {
        auto a = consumable();
        a.kind = "subs";
        add("an unknown kind", a, kindText);
    }
    // Kinds match regardless of case, hyphens and underscores, with or without a subscription
    // suffix; non_renewing takes the consumable base so that no group or period comes with it.
    for (auto kind : {"Subscription", "auto-renewable", "non_renewing", "Auto-Renewable", "auto_renewable_subscription"}) {
        auto a = kind == std::string("non_renewing") ? consumable() : subscription();
        a.kind = kind;
        add("kinds read without case, hyphens and underscores", a, std::nullopt);
    }
    {
        // Level 1 is valid, yet the consumable is refused just as for a group display name: the
        // kind's fields are checked before the level's range.
        auto a = consumable();
        a.level = 1;
        add("a consumable with a valid level", a, subscriptionsOnly);
    }
    {
        auto a = consumable();
        a.groupDisplayName = "Coins";
        add("a consumable with a group display name", a, subscriptionsOnly);
    }
    {
        auto a = subscription();
        a.group.reset();
        add("a subscription without a group", a, "A subscription needs --group and --period.");
    }
    {
        // Level 0 would be refused too, but the missing period is reported first.
        auto a = subscription();
        a.period.reset();
        a.level = 0;
        add("a subscription without a period, before its level", a, "A subscription needs --group and --period.");
    }
    {
        // 2w is not a period word, and that is reported before the level of 0.
        auto a = subscription();
        a.period = "2w";
        a.level = 0;
        add("a period that isn't one, before the level", a, "--period is 1w, 1m, 2m, 3m, 6m or 1y.");
    }
    // Zero and a negative level get the same message, since only the range check is left to fail.
    for (std::int64_t level : {0, -1}) {
        auto a = subscription();
        a.level = level;
        add("a level below 1", a, "--level is 1 or more, 1 the highest.");
    }
    {
        auto a = subscription();
        a.level = 1;
        add("level 1", a, std::nullopt);
    }
    // Each case reports its label on failure; a nullopt refusal means the request is accepted.
    for (const auto& c : cases) EXPECT_EQ(c.asked.refusal(), c.refusal) << c.what;
}

TEST(ProductCreate, BodyHoldsOnlyWhatWasGivenWithTheServicesWords) {
    auto plain = consumable();
    // Only given fields are sent, in this key order, so a consumable has no group, period or level
    // keys.
    EXPECT_EQ(JsonText::body(plain.body()), R"({"kind":"consumable","productId":"coins.100","name":"100 Coins"})");

    // Typed words become the service's words: Auto-Renewable is sent as autorenewable and the
    // period month as onemonth, while the group and review note go through as given.
    auto full = subscription();
    full.kind = "Auto-Renewable";
    full.period = "month";
    full.level = 2;
    full.familySharable = true;
    full.reviewNote = "Tap Pro";
    full.group = "Members Club";
    EXPECT_EQ(JsonText::body(full.body()), R"({"kind":"autorenewable","productId":"pro.monthly","name":"Pro Monthly",)"
                                           R"("group":"Members Club","period":"onemonth","level":2,"familySharable":true,)"
                                           R"("reviewNote":"Tap Pro"})");

    auto renewing = consumable();
    renewing.kind = "nonrenewing";
    EXPECT_EQ(renewing.body()["kind"], "nonrenewingsubscription");
    EXPECT_FALSE(renewing.body().contains("familySharable")) << "false is never sent";
}

TEST(ProductCreate, DoneLinesNameTheKindTheLanguageAndTheGroup) {
    // Without a language the done lines name en-US, and the group line appends 's even after a
    // name ending in s.
    auto asked = subscription();
    asked.displayName = "Pro";
    EXPECT_EQ(asked.madeText(), "\u2713 Made pro.monthly, a subscription, as a draft until it's submitted.");
    EXPECT_EQ(asked.languageText(), "\u2713 Set its display name in en-US.");
    asked.description = "Everything";
    asked.language = "sv";
    EXPECT_EQ(asked.languageText(), "\u2713 Set its display name and description in sv.");
    EXPECT_EQ(asked.groupLanguageText(), "\u2713 Set the group Members's display name in sv.");
    EXPECT_EQ(asked.closingHint(), "Next: morvu products view pro.monthly, for what App Review still needs");
    auto other = consumable();
    other.kind = "nonconsumable";
    EXPECT_EQ(other.madeText(), "\u2713 Made coins.100, a non-consumable, as a draft until it's submitted.");
}

// withVersion is sent only when true, and the done line then points to morvu submit on a second
// line.
TEST(ProductSubmission, SendsThePlatformAndWithVersionOnlyAsTrue) {
    EXPECT_EQ(JsonText::body(ProductSubmission::body("ios", false)), R"({"platform":"ios"})");
    EXPECT_EQ(JsonText::body(ProductSubmission::body("macos", true)), R"({"platform":"macos","withVersion":true})");
    EXPECT_EQ(ProductSubmission::done("pro.monthly", false), "\u2713 Sent pro.monthly to App Review.");
    EXPECT_EQ(ProductSubmission::done("pro.monthly", true),
              "\u2713 pro.monthly goes to App Review with the version.\nNext: morvu submit, which sends them together");
}

} // namespace ProductCreateTests
