/*
 * Tests the local checks and request pieces for offers: the refusals and JSON bodies of
 * OfferCreate and OfferGenerate, the deactivate rule, the product ID rule and the OfferPaths
 * builders. Each refusal is the text the user sees, or nullopt when the service is left to judge.
 * Each body is compared as encoded text, so key order counts as well as values. The offer and
 * generate helpers start from a valid request that a case then changes.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Products/ProductsPaths.h"
#include "MorvuCLI/Products/ProductId.h"
#include "MorvuCLI/Products/OfferRequests.h"
#include "support/PathSegments.h"

namespace morvu::OfferRequestsTests {

using namespace std::chrono_literals;

// Refusal texts several cases expect; a match must be exact.
constexpr const char* priceText = "--price is a number with a point for its cents: 0.99, or 0.";
constexpr const char* durationText = "--duration is 3d, 1w, 2w, 1m, 2m, 3m, 6m or 1y.";
constexpr const char* modeText = "--mode is freetrial, payasyougo or payupfront.";
constexpr const char* renewText = "--no-auto-renew is a subscription's offer's: an in-app purchase doesn't renew.";
constexpr const char* productIdText =
    "A product ID is letters, digits, periods and underscores, as com.quillonworks.brackwater.pro.";

// Product pro.monthly, name Summer and eligible new are enough for an offer with no refusal; set
// changes it before it is returned.
OfferCreate offer(std::function<void(OfferCreate&)> set = {}) {
    OfferCreate typed;
    typed.productId = "pro.monthly";
    typed.name = "Summer";
    typed.eligible = "new";
    if (set) set(typed);
    return typed;
}

// Most cases also set a later bad field, such as price x beside a bad product ID, so the expected
// text proves the order: product ID, duration, price, country, mode, then --no-auto-renew.
TEST(OfferCreate, ChecksInOrderAndTheFirstRefusalWins) {
    struct Case {
        const char* what;
        OfferCreate typed;
        std::optional<std::string> refusal;
    };
    // A price takes at most two digits after a point and never a comma; a group such as eu is
    // refused as --country even with a leading blank; unknown eligibility and negative periods
    // pass, left to the service.
    const std::vector<Case> cases{
        {"plain", offer(), std::nullopt},
        {"product ID", offer([](auto& o) { o.productId = "pro-monthly"; o.price = "x"; }), productIdText},
        {"5d", offer([](auto& o) { o.duration = "5d"; o.price = "x"; }), durationText},
        {"0.999", offer([](auto& o) { o.price = "0.999"; o.mode = "x"; }), priceText},
        {"1,99", offer([](auto& o) { o.price = "1,99"; }), priceText},
        {"Sweden", offer([](auto& o) { o.country = "Sweden"; o.mode = "x"; }),
         "--country is a storefront (se) or Apple's territory (SWE)."},
        {"a group as the country", offer([](auto& o) { o.country = " EU"; }),
         "--country is one country, whose price Apple matches everywhere else: never eu, eur or one of Apple's "
         "regions. For an offer only in its countries: --regions eu."},
        {"a mode", offer([](auto& o) { o.mode = "trial"; o.noAutoRenew = true; }), modeText},
        {"no auto-renew without a mode", offer([](auto& o) { o.noAutoRenew = true; }), renewText},
        {"what the service judges", offer([](auto& o) { o.eligible = "nobody"; o.periods = -3; o.replaceIntro = true; }),
         std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(c.typed.refusal(), c.refusal) << c.what;
}

// Typed values are normalized: modes lose case, hyphens and spaces, durations such as 1w or 2W
// become words, a two-letter storefront is lowered while a three-letter territory is kept, prices
// become numbers, and eligibility is split on commas, trimmed, lowered and emptied of blanks.
TEST(OfferCreate, TheBodyHoldsOnlyWhatWasAskedFor) {
    struct Case {
        const char* what;
        OfferCreate typed;
        const char* body;
    };
    // With a mode, offerEligibility is stackwithintrooffers unless --replace-intro makes it
    // replaceintrooffers, and periods defaults to 1; without a mode, offerEligibility comes only
    // from --replace-intro, periods only when typed, and autoRenew appears only as false.
    const std::vector<Case> cases{
        {"a free trial",
         offer([](auto& o) { o.mode = "free-trial"; o.duration = "1w"; }),
         R"({"name":"Summer","eligibilities":["new"],"offerEligibility":"stackwithintrooffers","duration":"oneweek","mode":"freetrial","periods":1})"},
        {"in place of an introductory offer",
         offer([](auto& o) { o.mode = "Pay As You Go"; o.replaceIntro = true; o.periods = 3; }),
         R"({"name":"Summer","eligibilities":["new"],"offerEligibility":"replaceintrooffers","mode":"payasyougo","periods":3})"},
        {"--replace-intro alone: no periods",
         offer([](auto& o) { o.replaceIntro = true; }),
         R"({"name":"Summer","eligibilities":["new"],"offerEligibility":"replaceintrooffers"})"},
        {"an in-app purchase's, free",
         offer([](auto& o) { o.eligible = "nonspender,ActiveSpender"; o.price = "0"; }),
         R"({"name":"Summer","eligibilities":["nonspender","activespender"],"price":0})"},
        {"periods without a mode",
         offer([](auto& o) { o.periods = 3; }),
         R"({"name":"Summer","eligibilities":["new"],"periods":3})"},
        {"no auto-renew",
         offer([](auto& o) { o.mode = "payupfront"; o.noAutoRenew = true; o.duration = "2W"; }),
         R"({"name":"Summer","eligibilities":["new"],"offerEligibility":"stackwithintrooffers","duration":"twoweeks","mode":"payupfront","periods":1,"autoRenew":false})"},
        {"a price in a territory, in some regions",
         offer([](auto& o) { o.price = "4.90"; o.country = "SWE"; o.regions = std::vector<std::string>{"se", "eu", "SWE"}; o.duration = "3d"; }),
         R"({"name":"Summer","eligibilities":["new"],"duration":"threedays","territory":"SWE","price":4.9,"countries":["se","eu","SWE"]})"},
        {"a storefront in any case",
         offer([](auto& o) { o.country = "SE"; o.price = "59"; }),
         R"({"name":"Summer","eligibilities":["new"],"territory":"se","price":59})"},
        {"who, in one argument with blanks",
         offer([](auto& o) { o.eligible = "New, Existing"; }),
         R"({"name":"Summer","eligibilities":["new","existing"]})"},
        {"only commas", offer([](auto& o) { o.eligible = ",, ,"; }), R"({"name":"Summer","eligibilities":[]})"},
        {"all", offer([](auto& o) { o.eligible = "ALL"; }), R"({"name":"Summer","eligibilities":["all"]})"},
    };
    for (const auto& c : cases) {
        // ASSERT stops the whole test at the first refused case, so no refused request's body is
        // checked.
        ASSERT_EQ(c.typed.refusal(), std::nullopt) << c.what;
        EXPECT_EQ(JsonText::body(c.typed.body().encode()), c.body) << c.what;
    }
    // done names the offer and says it has no codes yet.
    EXPECT_EQ(offer([](auto& o) { o.name = "Summer Sale"; }).done(), "\u2713 Made the offer Summer Sale, with no codes yet.");
}

TEST(OfferGenerate, ChecksTheDayFirstThenTheCodeThenWaitWithFile) {
    // Midnight at the start of 1 March 2026 as the current moment, which refusal and body both
    // take.
    const auto now = Clock::Moment(std::chrono::sys_days(std::chrono::year{2026} / 3 / 1));
    auto generate = [](std::function<void(OfferGenerate&)> set) {
        OfferGenerate typed;
        typed.count = 500;
        set(typed);
        return typed;
    };
    const std::string codeText = "A custom code is letters and digits, up to 64.";
    const std::string batchOnly = "--sandbox, --wait and --file are a batch's: a custom code has no file of codes.";
    const std::string together = "--wait and --file go together: wait for Apple, then write the codes there. Without "
                                 "them, morvu offer-codes download writes them later.";
    struct Case {
        const char* what;
        OfferGenerate typed;
        std::optional<std::string> refusal;
    };
    // Expires is refused before the code's form, and a custom code's refusal of --sandbox, --wait
    // and --file comes before the rule that --wait and --file go together; a custom code may be
    // lower case, up to 64 characters.
    const std::vector<Case> cases{
        {"a batch", generate([](auto&) {}), std::nullopt},
        {"a batch written at once", generate([](auto& g) { g.wait = true; g.file = "codes.csv"; }), std::nullopt},
        {"month 13, before a bad code", generate([](auto& g) { g.expires = "2026-13-01"; g.code = "NO-PE"; }),
         "--expires is a date, as 2026-12-31."},
        {"a hyphen", generate([](auto& g) { g.code = "LAUNCH-50"; }), codeText},
        {"an underscore", generate([](auto& g) { g.code = "LAUNCH_50"; }), codeText},
        {"65 letters", generate([](auto& g) { g.code = std::string(65, 'A'); }), codeText},
        {"64 letters", generate([](auto& g) { g.code = std::string(64, 'a'); }), std::nullopt},
        {"a code in the sandbox", generate([](auto& g) { g.code = "LAUNCH50"; g.sandbox = true; }), batchOnly},
        {"a code with --wait alone", generate([](auto& g) { g.code = "LAUNCH50"; g.wait = true; }), batchOnly},
        {"a code with a file", generate([](auto& g) { g.code = "LAUNCH50"; g.wait = true; g.file = "c.csv"; }), batchOnly},
        {"--wait alone", generate([](auto& g) { g.wait = true; }), together},
        {"--file alone", generate([](auto& g) { g.file = "codes.csv"; }), together},
    };
    for (const auto& c : cases) EXPECT_EQ(c.typed.refusal(now), c.refusal) << c.what;

    // A custom code's body has no expires; a batch's carries expires only when typed and sandbox
    // only when set, and Soonest becomes the day after now, 2026-03-02.
    EXPECT_EQ(JsonText::body(generate([](auto& g) { g.code = "LAUNCH50"; g.count = 100; }).body(now).encode()),
              R"({"code":"LAUNCH50","count":100})");
    EXPECT_EQ(JsonText::body(generate([](auto& g) { g.sandbox = true; g.expires = "2026-12-31"; }).body(now).encode()),
              R"({"count":500,"expires":"2026-12-31","sandbox":true})");
    EXPECT_EQ(JsonText::body(generate([](auto& g) { g.expires = "Soonest"; }).body(now).encode()),
              R"({"count":500,"expires":"2026-03-02"})");
    EXPECT_EQ(JsonText::body(generate([](auto&) {}).body(now).encode()), R"({"count":500})");
}

// Both a batch and a code are refused before the code's form is checked, though BAD-CODE would
// fail it; a batch ID isn't checked here, since the path takes it as one segment.
TEST(OfferCodeRules, DeactivateRefusesBothAtOnceBeforeTheCodesForm) {
    EXPECT_EQ(OfferCodeRules::deactivateRefusal(std::string("b1"), std::string("BAD-CODE")),
              "Turn off one batch (--batch) or one custom code (--code), never both at once.");
    EXPECT_EQ(OfferCodeRules::deactivateRefusal(std::nullopt, std::string("BAD-CODE")),
              "A custom code is letters and digits, up to 64.");
    EXPECT_EQ(OfferCodeRules::deactivateRefusal(std::nullopt, std::string("LAUNCH50")), std::nullopt);
    EXPECT_EQ(OfferCodeRules::deactivateRefusal(std::string("../x"), std::nullopt), std::nullopt)
        << "a batch goes as typed, in one segment of its own";
}

// IDs of 1 to 100 ASCII letters, digits, periods and underscores pass; an empty ID, a hyphen, a
// space, a slash, a non-ASCII letter or 101 characters all get the same refusal.
TEST(ProductIdRule, LettersDigitsPeriodsAndUnderscoresUpToAHundred) {
    for (std::string fine : std::vector<std::string>{"pro.monthly", "A_1.b", std::string(100, 'x')})
        EXPECT_EQ(ProductId::refusal(fine), std::nullopt) << fine;
    for (std::string refused : std::vector<std::string>{"", "pro-monthly", "pro monthly", "pro/monthly", "pr\u00f6", std::string(101, 'x')})
        EXPECT_EQ(ProductId::refusal(refused), productIdText) << refused;
}

TEST(OfferPaths, EveryValueGoesInAsOneEncodedSegment) {
    // App 1234567, product pro.monthly and offer o1 give the offer path the other builders extend.
    const std::string offer = OfferPaths::offer(1234567, "pro.monthly", "o1");
    EXPECT_EQ(offer, "/v1/apps/1234567/products/pro.monthly/offers/o1");
    EXPECT_EQ(OfferPaths::download(OfferPaths::batch(offer, "b1")), offer + "/codes/b1/download");
    EXPECT_EQ(OfferPaths::batches(offer), offer + "/codes");
    EXPECT_EQ(OfferPaths::custom(offer), offer + "/custom");
    EXPECT_EQ(OfferPaths::deactivate(offer), offer + "/deactivate");

    // Each builder comes with the text expected before and after its value, and each raw value
    // with its encoded form: slash, question mark, hash and space are percent-encoded while the
    // dots of .. stay, so no value can add a path segment.
    test::expectOneSegmentEach(
        {
            {[](std::string_view v) { return OfferPaths::offers(1, v); }, "/v1/apps/1/products/", "/offers"},
            {[](std::string_view v) { return OfferPaths::offer(1, "p", v); }, "/v1/apps/1/products/p/offers/", ""},
            {[&](std::string_view v) { return OfferPaths::batch(offer, v); }, offer + "/codes/", ""},
            {[&](std::string_view v) { return OfferPaths::batchDeactivate(offer, v); }, offer + "/codes/", "/deactivate"},
            {[&](std::string_view v) { return OfferPaths::customDeactivate(offer, v); }, offer + "/custom/", "/deactivate"},
        },
        {{"b1", "b1"}, {"a/b", "a%2Fb"}, {"../x?y#z", "..%2Fx%3Fy%23z"}, {"Sommar Rea", "Sommar%20Rea"}});
}

} // namespace morvu::OfferRequestsTests
