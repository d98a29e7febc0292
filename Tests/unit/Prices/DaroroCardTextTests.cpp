/*
 * Checks that DaroroText turns each card, a JSON object whose "kind" picks the sentence, into one
 * line of text or into nothing. It also checks the number formatters and the count of how
 * storefronts move. Every card and answer is decoded with Client::decode, so the cases go through
 * the same decoding as a server body. Dates in the current year are built at run time, because the
 * sentences print them without the year.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "MorvuCLI/Prices/DaroroCardText.h"
#include "MorvuCLI/Service/Client.h"

namespace morvu::DaroroCardTextTests {

// Counts wraps each storefronts array in an object with empty settings before decoding it here.
DaroroAnswer answer(std::string_view body) { return Client::decode<DaroroAnswer>(body); }

// A day of this year, which reads without its year.
std::string thisYears(std::string_view monthAndDay) {
    // Flooring the system clock to whole days and reading it as a year_month_day gives today's
    // date, so in year Y thisYears("03-03") is "Y-03-03".
    const auto today = std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
    return std::to_string(static_cast<int>(today.year())) + "-" + std::string(monthAndDay);
}

std::optional<std::string> cardOf(const std::string& json) {
    // The card is paired with an empty DaroroAnswer, so every expected sentence comes from the
    // card's own fields alone.
    return DaroroText::card(Client::decode<DaroroCard>(json), DaroroAnswer{});
}

// A field the card lacks drops its clause instead of failing. For convertslow, no "ended" drops
// "(4 of 120)", a rate of 0 drops the ratio, and no storefront leaves the name before the colon
// empty. The ratio is breakeven over rate to one decimal: 0.0578 / 0.034 gives "1.7×" and 0.1 /
// 0.05 gives "2.0×".
TEST(DaroroCards, EachKindsSentence) {
    // The drift and since cards print this date as "Mar 3"; text that is not a date, such as
    // "lately" or "soon", prints as given.
    const std::string march3 = thisYears("03-03");
    struct Case {
        // The newproduct case with an escape byte in its id expects the byte dropped from the
        // prose and the id shell-quoted as $'…' with \033 in the suggested command.
        std::string card;
        // The text is empty for a kind with no sentence, including a differently capitalised one
        // ("Drift", "trial"). It is also empty for an over card with no storefronts, or when a
        // needed field is missing, such as drift without now.
        std::optional<std::string> text;
    };
    // Over cards name all of four storefronts but only three of five, then "and 2 more", in an
    // order that is not input order (tr, in, mx, br gives Brazil, Mexico, India). A missing change
    // reads "30% or more". For drift, (4.99 - 2.10) / 4.99 = 0.579 gives "58% less", and a then of
    // 0 gives "0% less". For since, a per-download before of 0 drops that clause, and a control
    // holding only a count drops the control sentence.
    const Case cases[] = {
        {R"({"kind":"convertslow","storefront":"br","rate":0.034,"expected":0.09,"paid":4,"ended":120,"change":-0.2,"breakeven":0.0578,"modelLow":-0.05,"modelHigh":0.12})",
         "! Brazil: 3% of trials pay (4 of 120), about 9% expected. -20% pays off if 6% of trials pay (1.7\u00D7 "
         "today's). Modeled, an assumption: -5% to +12% a year's revenue there."},
        {R"({"kind":"convertslow","rate":0,"expected":0.09,"paid":4,"change":-0.2,"breakeven":0.05})",
         "! : 0% of trials pay, about 9% expected. -20% pays off if 5% of trials pay."},
        {R"({"kind":"convertslow","storefront":"br","rate":0.05,"expected":0.09,"change":-0.2,"breakeven":0.1})",
         "! Brazil: 5% of trials pay, about 9% expected. -20% pays off if 10% of trials pay (2.0\u00D7 today's)."},
        {R"({"kind":"over","storefronts":[{"storefront":"br","change":-0.42}],"downloadsShare":0.03,"proceedsShare":0.01})",
         "! Brazil's target is 42% under today's price. It's 3% of downloads and 1% of proceeds."},
        {R"({"kind":"over","storefronts":[{"storefront":"br"}]})", "! Brazil's target is 30% or more under today's price."},
        {R"({"kind":"over","storefronts":[{"storefront":"tr"},{"storefront":"in","change":-0.38},{"storefront":"mx","change":-0.35},{"storefront":"br","change":-0.42},{"storefront":"eg"}],"downloadsShare":0.12,"proceedsShare":0.04})",
         "! 5 storefronts' targets are 30% or more under today's price: Brazil (-42%), Mexico (-35%), India (-38%) "
         "and 2 more. They're 12% of downloads and 4% of proceeds."},
        {R"({"kind":"over","storefronts":[{"storefront":"eg"},{"storefront":"in"},{"storefront":"mx"},{"storefront":"br"}],"proceedsShare":0.04})",
         "! 4 storefronts' targets are 30% or more under today's price: Brazil, Mexico, India and Egypt. "
         "They're 4% of proceeds."},
        {R"({"kind":"over","storefronts":[]})", std::nullopt},
        {R"({"kind":"raise","storefront":"jp","rate":0.18,"low":0.15,"home":0.09,"change":0.15,"losable":0.12})",
         "\u00B7 Japan: 18% of trials pay, at least 15%, against 9% at home. +15% pays off unless more than 12% stop "
         "paying. Existing subscribers keep their price."},
        {R"({"kind":"raise","storefront":"jp","rate":0.18,"home":0.09})",
         "\u00B7 Japan: 18% of trials pay against 9% at home. Existing subscribers keep their price."},
        {R"({"kind":"raise","storefront":"jp","rate":0.18,"home":0.09,"change":0.15})",
         "\u00B7 Japan: 18% of trials pay against 9% at home. +15% pays off. Existing subscribers keep their price."},
        {R"({"kind":"drift","storefront":"ar","since":")" + march3 + R"(","then":4.99,"now":2.10})",
         "! Argentina: the same price since Mar 3, worth $2.10 now against $4.99 then (58% less)."},
        {R"({"kind":"drift","storefront":"ar","since":"lately","then":0,"now":5.0})",
         "! Argentina: the same price since lately, worth $5 now against $0 then (0% less)."},
        {R"({"kind":"drift","storefront":"ar","since":"2026-03-03","then":4.99})", std::nullopt},
        {R"({"kind":"notprice","storefront":"de","rate":0.08,"elsewhere":0.02})",
         "! Germany: 8% of subscribers in billing retry, against 2% elsewhere: payments failing, not the price."},
        {R"({"kind":"rivals","storefront":"br","median":0.62,"own":1.0,"count":8})",
         "! Brazil: your competitors charge a median 62% of Apple's match (8 competitors), you 100%."},
        {R"({"kind":"rivals","storefront":"br","median":0.62,"own":1.0,"count":1})",
         "! Brazil: your competitors charge a median 62% of Apple's match (1 competitor), you 100%."},
        {R"({"kind":"rivals","storefront":"br","median":0.62,"own":1.0})",
         "! Brazil: your competitors charge a median 62% of Apple's match, you 100%."},
        {R"({"kind":"newproduct","productId":"pro_yearly","sibling":"pro_monthly"})",
         "! pro_yearly is at Apple's match everywhere, while pro_monthly has Daroro's prices: morvu prices parity "
         "pro_yearly"},
        {R"({"kind":"newproduct","productId":"pro_yearly"})",
         "! pro_yearly is at Apple's match everywhere: morvu prices parity pro_yearly"},
        {R"({"kind":"newproduct","productId":"x; rm -rf ~\u001b[2J"})",
         "! x; rm -rf ~[2J is at Apple's match everywhere: morvu prices parity $'x; rm -rf ~\\033[2J'"},
        {R"({"kind":"since","storefront":"br","change":-0.2,"on":")" + march3 + R"(","before":0.04,"after":0.06,"endedBefore":120,"endedAfter":140,"perDownloadBefore":2.00,"perDownloadAfter":2.24,"control":{"before":0.05,"after":0.05,"perDownloadBefore":2.0,"perDownloadAfter":2.02,"storefronts":14}})",
         "\u00B7 Since Brazil's -20% on Mar 3: 4% \u2192 6% of trials pay (120 \u2192 140 trials); +12% per download. "
         "Where prices didn't move (14 storefronts): 5% \u2192 5%, +1% per download."},
        {R"({"kind":"since","storefront":"br","on":"soon","after":0.06,"endedBefore":3,"endedAfter":1,"perDownloadBefore":0,"perDownloadAfter":2,"control":{"storefronts":3}})",
         "\u00B7 Since Brazil's price change on soon: \u2013 \u2192 6% of trials pay (3 \u2192 1 trial)."},
        {R"({"kind":"since","storefront":"br","on":"2026-03-03"})", std::nullopt},
        {R"({"kind":"Drift","storefront":"ar","since":"2026-03-03","then":4.99,"now":2.10})", std::nullopt},
        {R"({"kind":"trial"})", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(cardOf(c.card), c.text) << c.card;
}

// signedPercent rounds halves away from zero (0.005 gives "+1%", -0.005 gives "-1%"), leaves 0%
// unsigned, and gives a dash when the value is too large. dollars drops cents only for whole
// amounts and turns infinity into "$0". perDownload is after / before - 1, so 2.24 / 2.00 gives
// "+12%". It is empty when before is zero, after is missing, or the ratio overflows, as 1e300 /
// 1e-300 does.
TEST(DaroroCards, NumberForms) {
    EXPECT_EQ(DaroroText::signedPercent(0.15), "+15%");
    EXPECT_EQ(DaroroText::signedPercent(-0.2), "-20%");
    EXPECT_EQ(DaroroText::signedPercent(0.004), "0%");
    EXPECT_EQ(DaroroText::signedPercent(-0.005), "-1%");
    EXPECT_EQ(DaroroText::signedPercent(0.005), "+1%");
    EXPECT_EQ(DaroroText::signedPercent(1.0), "+100%");
    EXPECT_EQ(DaroroText::signedPercent(1e300), "\u2013");
    EXPECT_EQ(DaroroText::dollars(5.0), "$5");
    EXPECT_EQ(DaroroText::dollars(2.1), "$2.10");
    EXPECT_EQ(DaroroText::dollars(std::numeric_limits<double>::infinity()), "$0");
    EXPECT_EQ(DaroroText::rates(0.04, std::nullopt), "4% \u2192 \u2013");
    EXPECT_EQ(DaroroText::perDownload(2.00, 2.24), "+12%");
    EXPECT_EQ(DaroroText::perDownload(2.00, 1.90), "-5%");
    EXPECT_EQ(DaroroText::perDownload(0.0, 1.90), std::nullopt);
    EXPECT_EQ(DaroroText::perDownload(2.0, std::nullopt), std::nullopt);
    EXPECT_EQ(DaroroText::perDownload(1e-300, 1e300), std::nullopt);
}

// In these cases a multiplier under 1 counts as lower and over 1 as higher, a change without a
// multiplier goes to Apple's match, and a price alone keeps it. That gives a2 and a4 lower, a3
// higher, a1 to match, and a5 and a6 kept. The noun follows the first count; each verb follows its
// own count.
TEST(DaroroCards, Counts) {
    struct Case {
        const char* storefronts;
        std::string text;
    };
    const Case cases[] = {
        {R"([])", "every storefront keeps its price"},
        {R"([{"storefront":"de","price":5}])", "its storefront keeps its price"},
        {R"([{"storefront":"de","price":5},{"storefront":"fr","price":5}])", "every storefront keeps its price"},
        {R"([{"storefront":"a1","price":5,"change":-0.2},{"storefront":"a2","multiplier":0.8},)"
         R"({"storefront":"a3","price":5,"change":0.1,"multiplier":1.1},{"storefront":"a4","price":5,"change":-0.3,"multiplier":0.7},)"
         R"({"storefront":"a5","price":5},{"storefront":"a6","price":5}])",
         "2 storefronts lower, 1 higher, 1 to Apple's match once a price is set, 2 keep their price"},
        {R"([{"storefront":"a3","price":5,"change":0.1,"multiplier":1.1},{"storefront":"a5","price":5}])",
         "1 storefront higher, 1 keeps its price"},
        {R"([{"storefront":"a1","price":5,"change":-0.2},{"storefront":"a2","price":5}])",
         "1 storefront to Apple's match once a price is set, 1 keeps its price"},
    };
    // An empty array reads the same as every storefront keeping its price.
    for (const auto& c : cases)
        EXPECT_EQ(DaroroText::counts(answer(std::string(R"({"settings":{},"storefronts":)") + c.storefronts + "}")),
                  c.text)
            << c.storefronts;
}

} // namespace morvu::DaroroCardTextTests
