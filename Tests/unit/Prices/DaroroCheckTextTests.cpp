/*
 * Checks the lines DaroroText draws when it checks prices against Daroro's targets, and the
 * sentence refusing a set while storefronts are off target. It also checks the report after
 * writing to metadata/pricing.json and the line that introduces an applied price change. Each case
 * decodes its answer from JSON with Client::decode. Plain output carries no marks, while styled
 * output goes through TextStyle::forTerminal so the tests see the escape sequences a terminal
 * gets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Prices/DaroroCheckText.h"
#include "MorvuCLI/Service/Client.h"

namespace morvu::DaroroCheckTextTests {

using Lines = std::vector<std::string>;
// A TextStyle built with false adds no marks; one built with true marks text, which forTerminal
// turns into escape sequences.
const TextStyle plain{false};
const TextStyle styled{true};

// What the terminal gets of rendered lines: the marks of our styles as their escape sequences.
std::vector<std::string> terminal(std::vector<std::string> lines) {
    // The lines are taken by value, so rewriting each one leaves the caller's vector unchanged.
    for (auto& line : lines) line = TextStyle::forTerminal(line);
    return lines;
}

DaroroAnswer answer(std::string_view body) { return Client::decode<DaroroAnswer>(body); }

TEST(DaroroCheck, AllWithinOrTheRowsOffTarget) {
    struct Case {
        const char* body;
        Lines lines;
    };
    const Case cases[] = {
        {R"({"storefronts":[{"storefront":"de","price":4,"target":4},{"storefront":"fr","price":4,"target":4.2},{"storefront":"it","price":4,"change":0.1}]})",
         {"\u2713 All 3 storefronts are within \u00B115% of their targets."}},
        {R"({"storefronts":[{"storefront":"de","price":4,"target":4},{"storefront":"fr","target":4.2}]})",
         {"\u2713 Its storefront is within \u00B115% of its target."}},
        {R"({"storefronts":[{"storefront":"de","target":4}]})", {"\u00B7 No storefront has a price and a target to check."}},
        {R"({"settings":{"tolerance":0.1},"storefronts":[{"storefront":"de","price":4,"target":4}]})",
         {"\u2713 Its storefront is within \u00B110% of its target."}},
        {R"({"storefronts":[{"storefront":"in","currency":"USD","price":3,"target":4},{"storefront":"de","currency":"USD","price":4.80,"target":4},{"storefront":"us","currency":"USD","price":3,"target":4}]})",
         {"3 storefronts are more than \u00B115% off their targets",
          "  US  United States  $3 \u2192 $4  25% under      DE  Germany  $4.80 \u2192 $4  20% over",
          "  IN  India          $3 \u2192 $4  25% under"}},
        {R"({"storefronts":[{"storefront":"br","currency":"USD","price":3,"target":4}]})",
         {"1 storefront is more than \u00B115% off its target", "  BR  Brazil  $3 \u2192 $4  25% under"}},
    };
    for (const auto& c : cases) EXPECT_EQ(DaroroText::check(answer(c.body), plain), c.lines) << c.body;

    // When styled, the header is bold and the over and under amounts carry different colours. On
    // the all-within line only the check mark is coloured.
    const auto coloured = terminal(DaroroText::check(
        answer(R"({"storefronts":[{"storefront":"br","price":3,"target":4},{"storefront":"de","price":4.8,"target":4}]})"),
        styled));
    EXPECT_EQ(coloured[0], "\x1b[1m2 storefronts are more than \u00B115% off their targets\x1b[22m");
    EXPECT_NE(coloured[1].find("\x1b[33m20% over\x1b[39m"), std::string::npos) << coloured[1];
    EXPECT_NE(coloured[1].find("\x1b[31m25% under\x1b[39m"), std::string::npos) << coloured[1];
    EXPECT_EQ(terminal(DaroroText::check(answer(R"({"storefronts":[{"storefront":"de","price":4,"target":4}]})"), styled)),
              Lines{"\x1b[32m\u2713\x1b[39m Its storefront is within \u00B115% of its target."});
}

TEST(DaroroCheck, TheRefusal) {
    // Each of the n storefronts is 3 against a target of 4 with a change. Every one after the
    // first has a multiplier, and a0 has one only with toMatch, so toMatch false sends a0 to
    // Apple's match.
    auto offBody = [](int n, bool toMatch) {
        // The US base of 9.99 is the price the refusal puts in its command when a storefront goes
        // to Apple's match.
        std::string s = R"({"settings":{},"base":{"storefront":"us","amount":9.99},"storefronts":[)";
        for (int i = 0; i < n; ++i)
            s += std::string(i ? "," : "") + R"({"storefront":"a)" + std::to_string(i) +
                 R"(","price":3,"target":4,"change":0.33)" + (toMatch || i ? R"(,"multiplier":1.33)" : "") + "}";
        return s + "]}";
    };
    // A default ask adds no --index flag, while worldbank adds --index worldbank.
    const DaroroAsk none;
    const DaroroAsk worldbank{.index = DaroroIndex::worldbank};
    EXPECT_EQ(DaroroText::checkRefusal(answer(offBody(1, true)), "pro_monthly", none),
              "1 storefront is more than \u00B115% off its target: A0. morvu prices set --product pro_monthly --parity "
              "sets them.");
    EXPECT_EQ(DaroroText::checkRefusal(answer(offBody(6, true)), "pro", worldbank),
              "6 storefronts are more than \u00B115% off their targets: A0, A1, A2, A3, A4 and A5. morvu prices set "
              "--product pro --parity --index worldbank sets them.");
    // Up to six codes are named; from seven on, five are named and the rest are counted.
    EXPECT_EQ(DaroroText::checkRefusal(answer(offBody(7, true)), "pro", none),
              "7 storefronts are more than \u00B115% off their targets: A0, A1, A2, A3, A4 and 2 more. morvu prices "
              "set --product pro --parity sets them.");
    // These codes fall in text order, so A10 and A11 come before A2.
    EXPECT_NE(DaroroText::checkRefusal(answer(offBody(12, true)), "pro", none).find("A0, A1, A10, A11, A2 and 7 more."), std::string::npos);
    // One listed storefront goes back to Apple's match: only a set price does that.
    EXPECT_EQ(DaroroText::checkRefusal(answer(offBody(2, false)), "pro_monthly", none),
              "2 storefronts are more than \u00B115% off their targets: A0 and A1. morvu prices set --product "
              "pro_monthly 9.99 --parity sets them.");
    // The order is not input order: in, de, us comes out as US, DE and IN.
    EXPECT_EQ(DaroroText::checkRefusal(answer(R"({"settings":{"tolerance":0.1},"storefronts":[{"storefront":"in","price":3,"target":4},)"
                                              R"({"storefront":"de","price":3,"target":4},{"storefront":"us","price":3,"target":4}]})"),
                                       "pro", none),
              "3 storefronts are more than \u00B110% off their targets: US, DE and IN. morvu prices set --product pro "
              "--parity sets them.");
}

// With nothing written, the long first line wraps with a two-space indent, and the Next line drops
// the price from the given command. The price command is shown only for the storefronts passed as
// going to Apple's match.
TEST(DaroroWritten, TheReport) {
    const DaroroWrite nothing;
    EXPECT_EQ(DaroroText::written(nothing, "pro_monthly", {}, "morvu prices set --product pro_monthly 9.99", plain),
              (Lines{"\u2713 No storefront off Apple's match, so none under pro_monthly in", "  metadata/pricing.json.",
                     "Next: morvu prices set --product pro_monthly"}));

    DaroroWrite write;
    for (const char* code : {"br", "de", "in", "jp", "mx", "tr", "eg", "ar", "co", "cl", "pe", "za"}) write.written[code] = "-20%";
    // Replaced codes come out BR before DE, though DE is given first, each with its old value.
    write.replaced = {{"de", "-10%"}, {"br", "4.99"}};
    write.removed = {"at"};
    EXPECT_EQ(DaroroText::written(write, "pro_monthly", {"us"}, "morvu prices set --product pro_monthly 9.99", plain),
              (Lines{"\u2713 Wrote 12 storefronts to metadata/pricing.json, under pro_monthly.",
                     "! Wrote over your own BR (4.99) and DE (-10%), as Daroro sets them.",
                     "\u00B7 Took out AT, Daroro's no longer: it follows Apple's match the next time a",
                     "  price is set.",
                     "\u00B7 US goes back to Apple's match only once a price is set:",
                     "  morvu prices set --product pro_monthly 9.99", "Next: morvu prices set --product pro_monthly"}));

    DaroroWrite one;
    one.written["br"] = "-35%";
    one.replaced["br"] = "4.99";
    // One written storefront and two removed ones switch the wording to "it" and "they follow".
    one.removed = {"at", "se"};
    EXPECT_EQ(DaroroText::written(one, "pro", {}, "x", plain),
              (Lines{"\u2713 Wrote 1 storefront to metadata/pricing.json, under pro.",
                     "! Wrote over your own BR (4.99), as Daroro sets it.",
                     "\u00B7 Took out AT and SE, Daroro's no longer: they follow Apple's match the next",
                     "  time a price is set.",
                     "Next: morvu prices set --product pro"}));
}

// The index resolves to World Bank for "worldbank" and "World-Bank", and to App Store peers for
// "peers". A missing or unknown name, such as "mars", resolves to the morvu Global Price Index. A
// multiplier of exactly 1.0 is not off the match. Storefronts marked "kept" are named as held only
// when priced is true, BR before MX.
TEST(DaroroApplying, TheLineOfAPriceChange) {
    struct Case {
        const char* body;
        bool priced;
        std::string text;
    };
    const Case cases[] = {
        {R"({})", false, "From Daroro, by the morvu Global Price Index: no storefront off Apple's match."},
        {R"({"settings":{},"storefronts":[{"storefront":"de","multiplier":1.0}]})", false,
         "From Daroro, by the morvu Global Price Index: no storefront off Apple's match."},
        {R"({"settings":{"index":"worldbank"},"storefronts":[{"storefront":"de","multiplier":0.8}]})", false,
         "From Daroro, by the World Bank index: 1 storefront's own prices, 1 under Apple's match."},
        {R"({"settings":{"index":"World-Bank"},"storefronts":[{"storefront":"de","multiplier":1.1},{"storefront":"fr","multiplier":1.2},{"storefront":"it","multiplier":1.3}]})",
         false, "From Daroro, by the World Bank index: 3 storefronts' own prices, 3 over Apple's match."},
        {R"({"settings":{"index":"mars"},"storefronts":[{"storefront":"de","multiplier":0.8},{"storefront":"fr","multiplier":1.2},)"
         R"({"storefront":"mx","multiplier":0.5,"why":"kept"},{"storefront":"br","why":"kept"}]})",
         true,
         "From Daroro, by the morvu Global Price Index: 2 storefronts' own prices, 1 under Apple's match and 1 over; "
         "BR and MX held at their price now."},
        {R"({"settings":{},"storefronts":[{"storefront":"br","why":"kept"}]})", true,
         "From Daroro, by the morvu Global Price Index: no storefront off Apple's match; BR held at its price now."},
        {R"({"settings":{},"storefronts":[{"storefront":"br","why":"kept"}]})", false,
         "From Daroro, by the morvu Global Price Index: no storefront off Apple's match."},
        {R"({"settings":{"index":"peers"},"storefronts":[{"storefront":"de","multiplier":0.8}]})", false,
         "From Daroro, by the App Store peers index: 1 storefront's own prices, 1 under Apple's match."},
    };
    for (const auto& c : cases) EXPECT_EQ(DaroroText::applying(answer(c.body), c.priced), c.text) << c.body;
}

} // namespace morvu::DaroroCheckTextTests
