/*
 * Checks DaroroText::zoneGroups, which splits storefronts into one block per zone plus a last
 * block for moving storefronts with no zone. Each block is headed by its rate, change and count.
 * It also checks the row pieces the blocks use: named codes, price moves, change cells, confidence
 * bars, the two-across layout and the legend.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Format/Words.h"
#include "MorvuCLI/Prices/DaroroZoneText.h"
#include "MorvuCLI/Service/Client.h"

namespace morvu::DaroroZoneTextTests {

using Lines = std::vector<std::string>;
const TextStyle plain{false};
const TextStyle styled{true};

DaroroAnswer answer(std::string_view body) { return Client::decode<DaroroAnswer>(body); }
DaroroStorefront storefront(std::string_view body) { return Client::decode<DaroroStorefront>(body); }

// Only the first line of each block is kept, the header.
std::vector<std::string> headers(const DaroroAnswer& a) {
    std::vector<std::string> out;
    for (const auto& block : DaroroText::zoneGroups(a, plain)) out.push_back(block.front());
    return out;
}

TEST(DaroroZoneGroups, OrderHeadersAndMembers) {
    const auto a = answer(R"({"settings":{},"zones":[{"zone":"C","rate":0.8},{"zone":"C","rate":0.7},{"zone":"c","rate":0.65},{"zone":"B","rate":1.0}],
      "storefronts":[
        {"storefront":"x1","zone":"D","multiplier":0.66},
        {"storefront":"bo","zone":"C","multiplier":0.8},
        {"storefront":"ar","zone":"C","multiplier":0.8},
        {"storefront":"dk","zone":"C","multiplier":0.8},
        {"storefront":"de","zone":"C","multiplier":0.8},
        {"storefront":"x2","multiplier":0.9},
        {"storefront":"x3","zone":"c","multiplier":0.65},
        {"storefront":"x4","zone":"B","price":5,"change":0.1},
        {"storefront":"x5","zone":"A","price":5,"change":0.15},
        {"storefront":"x6","zone":"E","price":5},
        {"storefront":"x7","zone":"E","price":5,"change":0.004}]})");
    EXPECT_EQ(headers(a), (std::vector<std::string>{
                              "A \u00B7 Apple's match \u00B7 1 storefront",
                              "B \u00B7 Apple's match \u00B7 1 storefront",
                              "C \u00B7 80% of Apple's match, -20% \u00B7 4 storefronts",
                              "D \u00B7 66% of Apple's match, -34% \u00B7 1 storefront",
                              "C \u00B7 65% of Apple's match, -35% \u00B7 1 storefront",
                              "1 storefront, each its own share of Apple's match",
                          }));
    const auto groups = DaroroText::zoneGroups(a, plain);
    // Top markets first (dk is the twentieth), then the others in text order.
    const std::string zoneC = Format::joined(groups[2], "\n");
    EXPECT_LT(zoneC.find("DE"), zoneC.find("DK"));
    EXPECT_LT(zoneC.find("DK"), zoneC.find("AR"));
    EXPECT_LT(zoneC.find("AR"), zoneC.find("BO"));
    // A storefront with only a price gives no blocks at all.
    EXPECT_TRUE(DaroroText::zoneGroups(answer(R"({"settings":{},"storefronts":[{"storefront":"de","price":5}]})"), plain)
                    .empty());

    const auto styledHeaders = DaroroText::zoneGroups(a, styled);
    // When styled, the whole header is bold and the change inside it is coloured.
    EXPECT_EQ(TextStyle::forTerminal(styledHeaders[2].front()),
              "\x1b[1mC \u00B7 80% of Apple's match, \x1b[32m-20%\x1b[39m \u00B7 4 storefronts\x1b[22m");
    // With a zone entry of rate 1.15, zone A reads "115%, +15%"; above, with no entry, A read
    // "Apple's match".
    EXPECT_EQ(headers(answer(R"({"zones":[{"zone":"A","rate":1.15}],"storefronts":[{"storefront":"jp","zone":"A","price":5,"change":0.15}]})"))
                  .front(),
              "A \u00B7 115% of Apple's match, +15% \u00B7 1 storefront");
}

// A change equal to the zone's rate leaves the cell empty (us, -20%), while a different one shows
// (gb, -18%). A multiplier without prices gives dashes and "-20% of match". Names pad to the
// longest across all groups, so FR lines up with United Kingdom.
TEST(DaroroZoneGroups, ChangeCellsWithinAZone) {
    const auto a = answer(R"({"zones":[{"zone":"C","rate":0.8}],"storefronts":[
        {"storefront":"us","zone":"C","currency":"USD","price":10,"target":8,"change":-0.2},
        {"storefront":"gb","zone":"C","currency":"USD","price":10,"target":8.2,"change":-0.18},
        {"storefront":"de","zone":"C","multiplier":0.8},
        {"storefront":"fr","multiplier":0.8}]})");
    const auto groups = DaroroText::zoneGroups(a, plain);
    ASSERT_EQ(groups.size(), 2u);
    // Two across would pass 80 columns here, so one a line; names line up across the groups.
    EXPECT_EQ(groups[0], (Lines{"C \u00B7 80% of Apple's match, -20% \u00B7 3 storefronts",
                                "  US  United States   $10 \u2192 $8",
                                "  GB  United Kingdom  $10 \u2192 $8.20  -18%",
                                "  DE  Germany         \u2013 \u2192 \u2013        -20% of match"}));
    EXPECT_EQ(groups[1], (Lines{"1 storefront, each its own share of Apple's match", "  FR  France          \u2013 \u2192 \u2013"}));
}

// named uppercases the code, cuts long country names to twenty characters with an ellipsis, keeps
// an unknown code as its own name, and drops an escape byte. A move without a target shows match
// times multiplier as an approximation: 9.99 × 0.6 gives "≈ $5.99", and 10 × 1e308 overflows to a
// dash. Without a currency, prices print bare (2.495); with USD they round to cents.
TEST(DaroroZoneRows, NamedMoveChangeConfidence) {
    EXPECT_EQ(DaroroText::named("bA", plain), (std::pair<std::string, std::string>{"BA", "Bosnia & Herzegovina"}));
    EXPECT_EQ(DaroroText::named("vc", plain).second, "St. Vincent & Grena\u2026");
    EXPECT_EQ(DaroroText::named("q1", plain), (std::pair<std::string, std::string>{"Q1", "Q1"}));
    EXPECT_EQ(DaroroText::named("u\x1b[2J", plain).first, "U[2J");
    EXPECT_EQ(TextStyle::forTerminal(DaroroText::named("de", styled).first), "\x1b[2mDE\x1b[22m");

    struct Case {
        const char* storefront;
        std::string move;
    };
    const Case moves[] = {
        {R"({"storefront":"us","currency":"USD","price":9.99,"target":5.99})", "$9.99 \u2192 $5.99"},
        {R"({"storefront":"us","currency":"USD","match":9.99,"multiplier":0.6})", "\u2013 \u2192 \u2248 $5.99"},
        {R"({"storefront":"us","currency":"USD","match":10,"multiplier":0.5})", "\u2013 \u2192 \u2248 $5"},
        {R"({"storefront":"us","match":10,"multiplier":0.5})", "\u2013 \u2192 \u2248 5"},
        {R"({"storefront":"us","match":10,"multiplier":1e308})", "\u2013 \u2192 \u2013"},
        {R"({"storefront":"us","price":2.495})", "2.495 \u2192 \u2013"},
        {R"({"storefront":"us","currency":"USD","price":2.495})", "$2.50 \u2192 \u2013"},
    };
    for (const auto& c : moves) EXPECT_EQ(DaroroText::move(storefront(c.storefront), plain), c.move) << c.storefront;
    EXPECT_EQ(TextStyle::forTerminal(DaroroText::move(
                  storefront(R"({"storefront":"us","currency":"USD","price":10,"target":8,"change":-0.2})"), styled)),
              "\x1b[2m$10 \u2192\x1b[22m \x1b[32m\x1b[1m$8\x1b[22m\x1b[39m");

    // Changes round to whole percents, so 0.155 gives +16%. A multiplier alone gives its distance
    // from the match, 1.2 as "+20% of match".
    EXPECT_EQ(DaroroText::change(storefront(R"({"storefront":"us","change":0.155})"), plain), "+16%");
    EXPECT_EQ(TextStyle::forTerminal(DaroroText::change(storefront(R"({"storefront":"us","change":-0.18})"), styled)), "\x1b[32m-18%\x1b[39m");
    EXPECT_EQ(DaroroText::change(storefront(R"({"storefront":"us","multiplier":1.2})"), plain), "+20% of match");
    EXPECT_EQ(DaroroText::change(storefront(R"({"storefront":"us"})"), plain), "");

    // confidence draws 1 to 5 filled bars out of five, coloured by level. A missing value, 0, or a
    // value outside 1 to 5 gives an empty string.
    EXPECT_EQ(TextStyle::forTerminal(DaroroText::confidence(3, styled)), "\x1b[33m\u25AE\u25AE\u25AE\u25AF\u25AF\x1b[39m");
    EXPECT_EQ(DaroroText::confidence(5, plain), "\u25AE\u25AE\u25AE\u25AE\u25AE");
    EXPECT_EQ(TextStyle::forTerminal(DaroroText::confidence(1, styled)), "\x1b[31m\u25AE\u25AF\u25AF\u25AF\u25AF\x1b[39m");
    for (auto none : {std::optional<std::int64_t>{}, std::optional<std::int64_t>{0}, std::optional<std::int64_t>{7},
                      std::optional<std::int64_t>{-1}})
        EXPECT_EQ(DaroroText::confidence(none, styled), "");
}

// Rows lie two across while the line fits in 80 columns: ten short rows make five lines, and
// 30-character names go one per line. Widths count only visible characters, so styled cells lie
// the same way.
TEST(DaroroZoneRows, TwoAcrossUnlessPast80) {
    std::vector<DaroroText::Cells> rows;
    for (int i = 0; i < 10; ++i) rows.push_back({"A" + std::to_string(i), "Name", "1 \u2192 2"});
    const auto lines = DaroroText::rows(rows);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "  A0  Name  1 \u2192 2      A1  Name  1 \u2192 2");

    std::vector<DaroroText::Cells> wide{{"AA", std::string(30, 'n'), "1 \u2192 2"}, {"BB", std::string(30, 'n'), "1 \u2192 2"}};
    const auto one = DaroroText::rows(wide);
    ASSERT_EQ(one.size(), 2u);
    EXPECT_EQ(one[1], "  BB  " + std::string(30, 'n') + "  1 \u2192 2");
    EXPECT_TRUE(DaroroText::rows({}).empty());

    // Styles take no width: the same rows styled still lie two across.
    std::vector<DaroroText::Cells> dimmed;
    for (const auto& row : rows) dimmed.push_back({styled.dim(row[0]), row[1], styled.bold(row[2])});
    EXPECT_EQ(DaroroText::rows(dimmed).size(), 5u);
}

// The legend appears when a storefront with a multiplier has any confidence, even 0. A confidence
// on a storefront with only a price brings no legend.
TEST(DaroroZoneLegend, OnlyWithAConfidenceOnAMovingStorefront) {
    EXPECT_EQ(DaroroText::legend(answer(R"({"storefronts":[{"storefront":"de","multiplier":0.8,"confidence":0}]})"), plain),
              (Lines{"\u25AE\u25AE\u25AE\u25AE\u25AE how sure the index is there, from how closely its sources agree;",
                     "\u25AE means too little data there, so it's estimated from World Bank prices."}));
    EXPECT_TRUE(DaroroText::legend(answer(R"({"storefronts":[{"storefront":"de","price":5,"confidence":3}]})"), plain).empty());
}

} // namespace morvu::DaroroZoneTextTests
