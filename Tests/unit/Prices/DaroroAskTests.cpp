/*
 * Checks the option side of Daroro: index names as people type them, percent text read against
 * named ranges, a DaroroAsk rendered as command words and as a query, refusals from DaroroOptions
 * and LandingOptions in a fixed order, and Daroro::usable, which either returns percentages or
 * throws a CLIError explaining the answer. Refusals from percent carry the bare range rule, while
 * the option groups give the same rule with a trailing full stop. The query helper flattens items
 * into one string so that whole queries can be compared at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Prices/DaroroAsk.h"
#include "MorvuCLI/Prices/DaroroOptions.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Store/StoreRefusal.h"

namespace morvu::DaroroAskTests {

// Joins items with &, writing an item that has no value as name= so that it still shows.
std::string queryText(const Query& query) {
    std::string out;
    for (const auto& item : query) out += (out.empty() ? "" : "&") + item.name + "=" + item.value.value_or("");
    return out;
}

// Returns the rule of the StoreRefusal thrown by percent, or an empty string when the text was
// accepted; any other exception passes through.
std::string refusalOf(std::string_view text, std::string_view name, DaroroAsk::Range range) {
    try {
        DaroroAsk::percent(text, name, range);
    } catch (const StoreRefusal& refused) {
        return refused.rule;
    }
    return "";
}

TEST(DaroroIndex, TypedAsPeopleTypeIt) {
    // Spaces, hyphens and case are ignored, so all three spellings name one index.
    for (const char* typed : {"Creator Studio", "creator-studio", "CREATORSTUDIO"})
        EXPECT_EQ(DaroroIndexes::typed(typed), DaroroIndex::creatorstudio) << typed;
    EXPECT_EQ(DaroroIndexes::typed("World-Bank"), DaroroIndex::worldbank);
    EXPECT_EQ(DaroroIndexes::typed("worldbank2"), DaroroIndex::worldbank);
    EXPECT_EQ(DaroroIndexes::typed("MoRvU"), DaroroIndex::morvu);
    // A prefix of a name is not accepted, and neither is empty text.
    EXPECT_FALSE(DaroroIndexes::typed("creator"));
    EXPECT_FALSE(DaroroIndexes::typed(""));
    // fromRaw takes only the raw name, so the spaced form is rejected.
    EXPECT_EQ(DaroroIndexes::fromRaw("World Bank"), std::nullopt);
    EXPECT_EQ(DaroroIndexes::words(), "morvu, peers, creatorstudio, duolingo, strava, todoist, spotify, netflix or worldbank");
}

TEST(DaroroAskPercent, ReadsOnlyPlainPercentagesInRange) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // Only digits with an optional fractional part and an optional % right after them are read,
    // with surrounding whitespace trimmed. Signs, exponents, a leading or trailing dot, a space
    // before %, a doubled %, a lone % and non-ASCII digits are refused, and so is 151, which is
    // above 150.
    const Case strengths[] = {{" 60% ", 60}, {"\t62.5", 62.5}, {"0", 0},       {"150%", 150},     {"151", {}},
                              {"60 %", {}},  {"-5", {}},       {"+5", {}},     {".5", {}},        {"5.", {}},
                              {"5%%", {}},   {"1e2", {}},      {"", {}},       {"%", {}},         {"٦٠", {}}};
    for (const auto& c : strengths) {
        if (c.value)
            EXPECT_EQ(DaroroAsk::percent(c.text, "strength", DaroroAsk::strengths), *c.value) << c.text;
        else
            EXPECT_EQ(refusalOf(c.text, "strength", DaroroAsk::strengths), "--strength is a percentage from 0% to 150%")
                << c.text;
    }
    // The tolerance range starts at 0, unlike floor, which starts at 10, and cap, which starts at
    // 100.
    EXPECT_EQ(DaroroAsk::percent("0", "tolerance", DaroroAsk::tolerances), 0);
    EXPECT_EQ(refusalOf("0", "floor", DaroroAsk::floors), "--floor is a percentage from 10% to 100%");
    EXPECT_EQ(refusalOf("99", "cap", DaroroAsk::caps), "--cap is a percentage from 100% to 200%");
    // Very long digit text gets the same range refusal as any other value outside the range.
    EXPECT_EQ(refusalOf("99999999999999999999999999999999999999999999", "cap", DaroroAsk::caps),
              "--cap is a percentage from 100% to 200%");
    // Whole values print without a fraction, and others keep theirs.
    EXPECT_EQ(DaroroAsk::typed(60), "60%");
    EXPECT_EQ(DaroroAsk::typed(62.5), "62.5%");
    EXPECT_EQ(DaroroAsk::typed(7.5), "7.5%");
}

TEST(DaroroAskRequest, WordsAndQuery) {
    const DaroroAsk empty;
    // A default ask has nothing set, gives no words and sends only the product.
    EXPECT_FALSE(empty.any());
    EXPECT_EQ(empty.words(), "");
    EXPECT_EQ(queryText(empty.query("pro")), "product=pro");

    DaroroAsk rounding;
    // Setting only the landing's round is enough for the ask to count as given.
    rounding.landing.round = "closest";
    EXPECT_TRUE(rounding.any());

    DaroroAsk full{.index = DaroroIndex::worldbank,
                   .strength = 80,
                   .exact = true,
                   .only = "lower",
                   .countries = std::vector<std::string>{"my", "in"}};
    // words gives options in a fixed order, with percentages followed by %, flags bare and
    // countries joined by commas.
    EXPECT_EQ(full.words(), "--index worldbank --strength 80% --exact --only lower --countries my,in");

    DaroroAsk shares{.strength = 60, .floor = 0, .cap = 125, .tolerance = 7.5};
    shares.landing = PriceLanding{"at-most", Decimal::fromInt(5), "00"};
    shares.countries = std::vector<std::string>{"eu", "SWE"};
    // The query sends percentages as fractions (60 becomes 0.6 and 7.5 becomes 0.075), always with
    // a decimal point, and a nice window of 5 as 0.05. words keeps the percent form and prints the
    // 5 window as bare --nice, the value that --nice alone gives.
    EXPECT_EQ(queryText(shares.query("pro")),
              "product=pro&strength=0.6&floor=0.0&cap=1.25&tolerance=0.075&round=at-most&nice=0.05&ending=00&"
              "countries=eu,SWE");
    EXPECT_EQ(shares.words(),
              "--strength 60% --floor 0% --cap 125% --tolerance 7.5% --countries eu,SWE --round at-most --nice "
              "--nice-ending 00");

    DaroroAsk whole{.cap = 100, .tolerance = 0};
    // Whole fractions keep a trailing .0, and zero values are still sent, so an option set to zero
    // differs from one left unset.
    EXPECT_EQ(queryText(whole.query("pro")), "product=pro&cap=1.0&tolerance=0.0");
    EXPECT_EQ(whole.words(), "--cap 100% --tolerance 0%");
}

TEST(DaroroOptionGroups, RefusalsInOrderAndTheAsk) {
    struct Case {
        DaroroOptions options;
        std::optional<std::string> refusal;
    };
    // When several options are bad, only the first refusal is reported, in the order index,
    // strength, floor, cap, tolerance and then only; the last case shows zero values and a
    // miscased LOWER are accepted.
    const Case cases[] = {
        {{}, std::nullopt},
        {{.index = "World-Bank"}, std::nullopt},
        {{.index = "bank of mars"},
         "--index is morvu, peers, creatorstudio, duolingo, strava, todoist, spotify, netflix or worldbank."},
        {{.index = "nope", .strength = "151"}, "--index is morvu, peers, creatorstudio, duolingo, strava, todoist, "
                                               "spotify, netflix or worldbank."},
        {{.strength = "151", .floor = "9.5"}, "--strength is a percentage from 0% to 150%."},
        {{.floor = "9.5"}, "--floor is a percentage from 10% to 100%."},
        {{.cap = "99"}, "--cap is a percentage from 100% to 200%."},
        {{.tolerance = "51", .only = "both"}, "--tolerance is a percentage from 0% to 50%."},
        {{.only = "both"}, "--only is lower or raise."},
        {{.strength = "0", .tolerance = "0", .only = "LOWER"}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(c.options.refusal(), c.refusal) << c.refusal.value_or("none");

    EXPECT_FALSE(DaroroOptions{}.given());
    EXPECT_TRUE(DaroroOptions{.exact = true}.given());
    // An empty only still counts as given, because given tests whether the option is present, not
    // what it holds.
    EXPECT_TRUE(DaroroOptions{.only = ""}.given());

    // asked reads the index by its typed spelling, the strength by percent and only in lower case;
    // with no landing options it gives the default landing.
    const auto ask = DaroroOptions{.index = "Creator Studio", .strength = " 60% ", .only = "LOWER"}.asked();
    EXPECT_EQ(ask.index, DaroroIndex::creatorstudio);
    EXPECT_EQ(ask.strength, 60);
    EXPECT_EQ(ask.only, "lower");
    EXPECT_EQ(ask.landing, PriceLanding{});

    // Codes are split on commas and trimmed; two-letter codes come out lowercase and three-letter
    // ones uppercase, and empty lists or codes with digits are refused.
    EXPECT_EQ(DaroroOptions::countriesFrom("my, in"), (std::vector<std::string>{"my", "in"}));
    EXPECT_EQ(DaroroOptions::countriesFrom("EU"), (std::vector<std::string>{"eu"}));
    EXPECT_EQ(DaroroOptions::countriesFrom("swe"), (std::vector<std::string>{"SWE"}));
    for (const char* bad : {"", ",", "my,xx1"}) EXPECT_THROW(DaroroOptions::countriesFrom(bad), StoreRefusal) << bad;
}

TEST(DaroroOptionGroups, Landing) {
    struct Case {
        LandingOptions options;
        std::optional<PriceLanding> landing;
        std::optional<std::string> refusal;
    };
    // nice alone gives a 5 window; niceWithin sets the window and wins over nice; round is
    // lowercased. niceWithin must be 1 to 15, niceEnding needs nice and must be 99 or 00, and a
    // bad round is reported before a bad niceWithin.
    const Case cases[] = {
        {{}, PriceLanding{}, {}},
        {{.nice = true}, PriceLanding{std::nullopt, Decimal::fromInt(5), std::nullopt}, {}},
        {{.niceWithin = "8"}, PriceLanding{std::nullopt, Decimal::fromInt(8), std::nullopt}, {}},
        {{.nice = true, .niceWithin = "8%"}, PriceLanding{std::nullopt, Decimal::fromInt(8), std::nullopt}, {}},
        {{.round = "Closest"}, PriceLanding{"closest", std::nullopt, std::nullopt}, {}},
        {{.niceWithin = "0.5"}, {}, "--nice-within is a percentage from 1% to 15%."},
        {{.niceWithin = "16"}, {}, "--nice-within is a percentage from 1% to 15%."},
        {{.niceEnding = "00"}, {}, "--nice-ending goes with --nice."},
        {{.nice = true, .niceEnding = "98"}, {}, "--nice-ending is 99 or 00."},
        {{.round = "up", .niceWithin = "16"}, {}, "--round is at-least, at-most or closest."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.options.refusal(), c.refusal);
        if (c.landing) {
            EXPECT_EQ(c.options.typed(), *c.landing);
        }
    }
}

TEST(DaroroUsable, PercentagesOrTheAnswersOwnExplanation) {
    struct Case {
        const char* body;
        CLIError::Kind kind;
        std::string text;
    };
    // nosubscription and unavailable each get their own message, the last even with settings
    // present, and the miscased NoSubscription gets the key-permission message. An answer with
    // nothing to work from says the subscription, or names the product when its ID matches, with
    // the control character dropped from the name.
    const Case cases[] = {
        {R"({"connect":"nosubscription"})", CLIError::Kind::failed,
         "The app has no subscription on sale for Daroro to price."},
        {R"({"connect":"unavailable","settings":{}})", CLIError::Kind::unavailable,
         "App Store Connect didn't answer, and Daroro needs Apple's match of the price. Try again in a moment."},
        {R"({"connect":"NoSubscription"})", CLIError::Kind::failed,
         "Your App Store Connect key can't read prices. Daroro needs Apple's match of the price, which only a key "
         "with App Manager or Admin reads: add one in the morvu app (Settings \u2192 App Store Connect)."},
        {R"({})", CLIError::Kind::failed,
         "Daroro works from Apple's match of the US price, and morvu has none for the subscription yet. Once it has "
         "a US price in App Store Connect, run it again."},
        {R"({"product":"pro","products":[{"productId":"pro","name":"Pro\u001b[2J"}]})", CLIError::Kind::failed,
         "Daroro works from Apple's match of the US price, and morvu has none for Pro[2J yet. Once it has a US "
         "price in App Store Connect, run it again."},
    };
    for (const auto& c : cases) {
        try {
            Daroro::usable(Client::decode<DaroroAnswer>(c.body));
            // Reaching this line means usable returned normally for an answer that should have
            // been refused.
            ADD_FAILURE() << c.body;
        } catch (const CLIError& error) {
            EXPECT_EQ(error.kind(), c.kind) << c.body;
            EXPECT_EQ(error.description(), c.text);
        }
    }
    const auto worked = Client::decode<DaroroAnswer>(R"({"settings":{},"storefronts":[{"storefront":"BR","multiplier":0.65}]})");
    // A worked answer returns its percentage map, with BR lowercased and 0.65 becoming -35.
    EXPECT_EQ(Daroro::usable(worked), (std::map<std::string, Decimal>{{"br", Decimal::fromInt(-35)}}));
}

} // namespace morvu::DaroroAskTests
