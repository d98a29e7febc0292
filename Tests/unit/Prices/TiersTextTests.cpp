/*
 * Checks the lines that Format::tiers, Format::commission and Format::saving render for price
 * tiers, the store's commission and discounts. Tiers are read from JSON answers into PriceTiers,
 * then rendered with optional from and to bounds, an all flag, a width and a style. With styles
 * on, lines carry style marks that terminal() turns into escape sequences before they are
 * compared.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Prices/PriceText.h"
#include "support/Answers.h"
#include "support/Decoding.h"

namespace morvu::TiersTextTests {

using Lines = std::vector<std::string>;
using test::read;

// The flag picks whether style marks are emitted; plainStyle output can be compared as written.
const TextStyle plainStyle{false};
const TextStyle styled{true};

// What the terminal gets of rendered lines: the marks of our styles as their escape sequences.
std::vector<std::string> terminal(std::vector<std::string> lines) {
    // Rewrites the by-value copy, so the caller's lines stay untouched.
    for (auto& line : lines) line = TextStyle::forTerminal(line);
    return lines;
}

// value() throws on text that doesn't parse, so only valid inputs are passed.
Decimal dec(std::string_view text) { return Decimal::parse(text).value(); }

// --- tiers ---

PriceTiers usTiers() { return read<PriceTiers>(test::Answers::usTiers); }

TEST(StoreTextTiers, ListsTheWindowAroundTodaysPriceInColumns) {
    // Without bounds or all, ten tiers around today's are shown in two columns, and the count line
    // reports the six left out with the window's bounds.
    EXPECT_EQ(Format::tiers(usTiers(), std::nullopt, std::nullopt, false, 80, plainStyle),
              (Lines{
                  "The app in United States (USD)",
                  "     price  proceeds  taken             price  proceeds  taken",
                  "   \u25CF $2.99  $2.54     15%             \u00B7 $5.49  $4.67     15%  ",
                  "   \u00B7 $3.49  $2.97     15%             \u25CF $5.99  $5.09     15%  ",
                  "   \u25CF $3.99  $3.39     15%             \u25CF $6.99  $5.94     15%  ",
                  "   \u00B7 $4.49  $3.82     15%             \u25CF $7.99  $6.79     15%  ",
                  "   \u25CF $4.99  $4.24     15%   now       \u25CF $8.99  $7.64     15%  ",
                  "6 more outside $2.50 to $9.98: --all lists every one, --from and --to a range.",
                  "\u25CF Nice price tier. Today's price says now.",
                  "Proceeds as reported by Apple, after its commission and, in some regions, taxes;",
                  "taken, both as a share of the price.",
                  "Small Business Program active: Apple takes 15%.",
              }));
}

TEST(StoreTextTiers, HighlightsTodaysPriceWithStylesOn) {
    // With styles on, the current cell is highlighted instead of marked "now", and the legend says
    // highlighted.
    auto lines = terminal(Format::tiers(usTiers(), std::nullopt, std::nullopt, false, 80, styled));
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], "\x1b[1mThe app in United States (USD)\x1b[22m");
    EXPECT_NE(lines[6].find("\x1b[7m \u25CF $4.99  $4.24     15%   \x1b[27m"), std::string::npos) << lines[6];
    EXPECT_EQ(lines[6].find("now"), std::string::npos);
    // A nice tier's mark and price share one colour, and its proceeds and share are dimmed
    // together; a plain tier's dot is dimmed on its own.
    EXPECT_NE(lines[2].find("\x1b[32m\u25CF $2.99\x1b[39m  \x1b[2m$2.54     15%  \x1b[22m"), std::string::npos);
    EXPECT_NE(lines[3].find("\x1b[2m\u00B7\x1b[22m $3.49"), std::string::npos);
    EXPECT_EQ(lines[8], "\x1b[2m\u25CF Nice price tier. Today's price highlighted.\x1b[22m");
    EXPECT_EQ(lines[11], "\x1b[32mSmall Business Program active: Apple takes 15%.\x1b[39m");
}

TEST(StoreTextTiers, FreeTiersWholePricesAndEmptyWindows) {
    auto free = read<PriceTiers>(R"({"country": "se", "currency": "SEK", "product": "Pro", "tiers": [
        {"price": 0, "proceeds": 0, "current": true, "nice": true},
        {"price": 5, "proceeds": 4},
        {"price": 10, "nice": true}
    ]})");
    // All three tiers fit on one row at width 200; whole prices print without cents, a zero price
    // as Free, and a missing proceeds as a dash in both proceeds and taken.
    auto lines = Format::tiers(free, std::nullopt, std::nullopt, true, 200, plainStyle);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Pro in Sweden (SEK)");
    // No cents anywhere: whole money texts; a free price takes nothing; missing proceeds are a dash.
    EXPECT_NE(lines[2].find("\u25CF Free   0 kr      \u2013     now"), std::string::npos) << lines[2];
    // Taken is the price less proceeds as a share of the price: (5 − 4) / 5 = 20%.
    EXPECT_NE(lines[2].find("\u00B7 5 kr   4 kr      20%"), std::string::npos) << lines[2];
    EXPECT_NE(lines[2].find("\u25CF 10 kr  \u2013         \u2013"), std::string::npos) << lines[2];

    // A bound that is not whole still gets its cents; a window from 5 to 2 lists nothing.
    auto upside = Format::tiers(free, dec("5"), dec("2"), false, 80, plainStyle);
    EXPECT_EQ(upside, (Lines{
                          "Pro in Sweden (SEK)",
                          "  No prices in that range.",
                          "3 more outside 5 kr to 2 kr: --all lists every one, --from and --to a range.",
                          "\u25CF Nice price tier. Today's price says now.",
                          "Proceeds as reported by Apple, after its commission and, in some regions, taxes;",
                          "taken, both as a share of the price.",
                      }));
    // 2.5 isn't whole, so it prints as 2.50 kr though the tiers have no cents; only the free tier
    // lies under it.
    auto half = Format::tiers(free, dec("2.5"), std::nullopt, false, 80, plainStyle);
    bool found = false;
    for (const auto& line : half) found = found || line.starts_with("1 more under 2.50 kr:");
    EXPECT_TRUE(found) << ::testing::PrintToString(half);
}

TEST(StoreTextTiers, NothingToListAndColumnCounts) {
    // No tiers gives just the title and one line; a code with no known name is shown upper-cased,
    // without a currency.
    auto none = read<PriceTiers>(R"({"country": "qq", "tiers": []})");
    EXPECT_EQ(Format::tiers(none, std::nullopt, std::nullopt, false, 80, plainStyle),
              (Lines{"The app in QQ", "  Apple has no prices for it there."}));

    // Tiers exist but none is current, so without bounds or all there's nothing to centre a window
    // on.
    auto noToday = read<PriceTiers>(R"({"country": "us", "currency": "USD", "tiers": [{"price": 1}, {"price": 2}]})");
    EXPECT_EQ(Format::tiers(noToday, std::nullopt, std::nullopt, false, 80, plainStyle),
              (Lines{"The app in United States (USD)",
                     "  It has no price there today to list around: --from and --to pick a range, --all lists every "
                     "one."}));

    // Every tier listed: 16 of them, never more than three columns however wide, one when narrow.
    auto wide = Format::tiers(usTiers(), std::nullopt, std::nullopt, true, 1000, plainStyle);
    // 16 tiers in 3 columns take ceil(16/3) = 6 rows; the legend takes three lines.
    EXPECT_EQ(wide.size(), 1u + 1u + 6u + 3u + 1u); // title, header, ceil(16/3) rows, legend, commission
    auto narrow = Format::tiers(usTiers(), std::nullopt, std::nullopt, true, 10, plainStyle);
    // At width 10 one column is used, one row per tier, and the header's spacing differs from the
    // two-column one.
    EXPECT_EQ(narrow.size(), 1u + 1u + 16u + 3u + 1u);
    EXPECT_EQ(narrow[1], "     price   proceeds  taken");
}

TEST(StoreTextTiers, CommissionAndSaving) {
    // 30% gives a warning and a dimmed advice line, 15% a single line; any other rate, or none,
    // prints nothing.
    EXPECT_EQ(terminal(Format::commission(30, styled)),
              (Lines{"\x1b[33mNot in the Small Business Program: Apple takes 30%.\x1b[39m",
                     "\x1b[2mUnder $1M a year, apply to pay 15%: "
                     "https://developer.apple.com/app-store/small-business-program/\x1b[22m"}));
    EXPECT_EQ(Format::commission(15, plainStyle), (Lines{"Small Business Program active: Apple takes 15%."}));
    EXPECT_EQ(Format::commission(20, plainStyle), Lines{});
    EXPECT_EQ(Format::commission(std::nullopt, plainStyle), Lines{});

    // Negative is shown as off and positive as more, each in its own colour; zero counts as off.
    EXPECT_EQ(TextStyle::forTerminal(Format::saving(-25, styled)), "\x1b[32m25% off\x1b[39m");
    EXPECT_EQ(TextStyle::forTerminal(Format::saving(0, styled)), "\x1b[32m0% off\x1b[39m");
    EXPECT_EQ(TextStyle::forTerminal(Format::saving(7, styled)), "\x1b[33m7% more\x1b[39m");
    EXPECT_EQ(Format::saving(1234, plainStyle), "1234% more");
    EXPECT_EQ(Format::saving(std::nullopt, styled), "");
    // An answer's discount can be any 64-bit number, the extremes printed exactly.
    EXPECT_EQ(Format::saving(std::numeric_limits<std::int64_t>::min(), plainStyle), "9223372036854775808% off");
    EXPECT_EQ(Format::saving(std::numeric_limits<std::int64_t>::min() + 1, plainStyle), "9223372036854775807% off");
    EXPECT_EQ(Format::saving(std::numeric_limits<std::int64_t>::max(), plainStyle), "9223372036854775807% more");
}

} // namespace morvu::TiersTextTests
