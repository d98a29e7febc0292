/*
 * Checks the text that reports a job's prices: the short words that say where a price comes from,
 * the table of overridden prices, and the list of countries whose price changes, with the notes
 * under it. Small helpers build OwnPrice and PriceChangeLine values, which are passed to Format
 * functions, mostly inside a JobDetails whose fields decide which lines appear. Each renderer runs
 * with the style off and on. Styled output goes through TextStyle::forTerminal before it is
 * compared, so the expected escapes are spelled out by the bold and dim helpers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Store/PriceChanges.h"
#include "MorvuCLI/Store/TopMarkets.h"

namespace PriceChangesTests {

namespace Format = morvu::Format;
using morvu::Decimal;
using morvu::JobDetails;
using morvu::OwnPrice;
using morvu::PriceChangeLine;
using morvu::TextStyle;
using Lines = std::vector<std::string>;

namespace {

// A TextStyle is built from one flag: false renders plain text and true adds style marks.
const TextStyle plain{false};
const TextStyle styled{true};

// What the terminal gets of rendered lines: the marks of our styles as their escape sequences.
std::vector<std::string> terminal(std::vector<std::string> lines) {
    for (auto& line : lines) line = TextStyle::forTerminal(line);
    return lines;
}

// value() throws std::bad_optional_access on text that does not parse, so a mistyped literal fails
// the test at once.
Decimal dec(const char* text) { return Decimal::parse(text).value(); }

// Each wraps text in a terminal intensity escape, bold or faint, and closes it with the code that
// ends either one, which is the shape forTerminal is expected to emit.
std::string bold(const std::string& s) { return "\x1b[1m" + s + "\x1b[22m"; }
std::string dim(const std::string& s) { return "\x1b[2m" + s + "\x1b[22m"; }

OwnPrice own(std::string storefront, std::optional<std::string> price, std::optional<std::string> currency, std::string how,
             std::optional<Decimal> by = std::nullopt) {
    return OwnPrice{std::move(storefront), std::move(price), std::move(currency), std::move(how), by};
}

PriceChangeLine change(std::string storefront, std::optional<std::string> from, std::string to,
                       std::optional<std::string> currency, std::string how, std::optional<Decimal> by = std::nullopt) {
    return PriceChangeLine{std::move(storefront), std::move(from), std::move(to), std::move(currency), std::move(how), by};
}

// Any escape character in any line counts, which is how the test checks that output with the style
// off stays plain.
bool hasEscape(const Lines& lines) {
    for (const auto& line : lines)
        if (line.find('\x1b') != std::string::npos) return true;
    return false;
}

} // namespace

// The decrease sentence is expected only when every line has an old price and a numeric new price
// below it. A missing old price, an unchanged price, or a new price that is no number falls back
// to the sentence chosen by the first argument.
TEST(PricesTextSentences, ExistingSubscribersGetADecreaseOnlyWhenEveryLineGoesDown) {
    using Changes = std::optional<std::vector<PriceChangeLine>>;
    const std::string decrease = "get the lower price too, as Apple gives everyone a decrease";
    EXPECT_EQ(Format::existingSubscribers(true, Changes{std::vector<PriceChangeLine>{}}), "pay the new price too");
    EXPECT_EQ(Format::existingSubscribers(false, std::nullopt), "keep their current price");
    EXPECT_EQ(Format::existingSubscribers(
                  false, Changes{{change("us", "4.99", "3.99", "USD", "given"), change("de", "5.49", "4.49", "EUR", "match")}}),
              decrease);
    EXPECT_EQ(Format::existingSubscribers(
                  true, Changes{{change("us", "4.99", "3.99", "USD", "given"), change("de", std::nullopt, "4.49", "EUR", "match")}}),
              "pay the new price too");
    EXPECT_EQ(Format::existingSubscribers(true, Changes{{change("us", "4.99", "4.99", "USD", "given")}}), "pay the new price too");
    EXPECT_EQ(Format::existingSubscribers(false, Changes{{change("us", "4.99", "cheap", "USD", "given")}}),
              "keep their current price");
}

// 10.50 is accepted and comes back equal to 10.5, so trailing zeros are not kept in the value.
TEST(PricesTextWords, StorePricesAreDigitsWithAtMostTwoDecimals) {
    for (const char* text : {"4.99", "0", "007", "10.5", "1234567.89"})
        EXPECT_TRUE(Format::storePrice(text)) << text;
    for (const char* text : {"", "4.", ".5", "-1", "+1", " 4", "4 ", "4.999", "1e3", "4,99", "four"})
        EXPECT_FALSE(Format::storePrice(text)) << text;
    EXPECT_EQ(Format::storePrice("10.50"), Decimal::parse("10.5"));
}

// With a currency the amount gets its symbol and two decimals, so 4.5 becomes $4.50. Without a
// currency, trailing zeros go, so 5.00 becomes 5. Text that is no price gives nothing.
TEST(PricesTextWords, PriceAmounts) {
    EXPECT_EQ(Format::price(std::nullopt, "USD"), std::nullopt);
    EXPECT_EQ(Format::price("n/a", "USD"), std::nullopt);
    EXPECT_EQ(Format::price("4.5", "USD"), "$4.50");
    EXPECT_EQ(Format::price("4.90", std::nullopt), "4.9");
    EXPECT_EQ(Format::price("5.00", std::nullopt), "5");
}

// Each kind maps to a fixed word unless it carries a number. derived shows a multiplier with
// trailing zeros dropped, and percent and steps show the number with a + only when it is above
// zero, so 0 percent stays 0%.
TEST(PricesTextWords, WhySaysWhereAPriceComesFromWithItsSign) {
    struct Case {
        std::string how;
        std::optional<std::string> by;
        std::string text;
    };
    const Case cases[] = {
        {"given", "3", "base"},       {"match", std::nullopt, "auto"}, {"price", "2", "exact"},
        {"kept", std::nullopt, "kept"}, {"derived", std::nullopt, "derived"}, {"derived", "2", "×2"},
        {"derived", "1.50", "×1.5"},  {"percent", "10", "+10%"},       {"percent", "-5", "-5%"},
        {"percent", "0", "0%"},       {"discount", "-20", "-20%"},     {"steps", "3", "+3"},
        {"steps", "-1", "-1"},        {"steps", std::nullopt, "steps"}, {"percent", std::nullopt, "percent"},
    };
    for (const auto& c : cases) {
        std::optional<Decimal> by;
        if (c.by) by = dec(c.by->c_str());
        EXPECT_EQ(Format::why(c.how, by), c.text) << c.how << " " << c.by.value_or("-");
    }
}

// The price column pads to the widest shown price, five columns here. €5.50 and 399 take the same
// space, so the euro sign counts as one column and not as its bytes. A missing or unreadable price
// leaves the column blank.
TEST(PricesTextTables, OwnPricesListEachStorefrontUnderOverridden) {
    std::vector<OwnPrice> prices{own("us", "4.99", "USD", "given"), own("de", "5.5", "EUR", "percent", dec("10")),
                                 own("se", std::nullopt, std::nullopt, "kept"), own("br", "abc", "BRL", "price"),
                                 own("in", "399", std::nullopt, "match")};
    EXPECT_EQ(Format::ownPrices(prices, plain), (Lines{
                                                    "Overridden",
                                                    "  US  $4.99  base",
                                                    "  DE  €5.50  +10%",
                                                    "  SE         kept",
                                                    "  BR         exact",
                                                    "  IN  399    auto",
                                                }));
    // Styled, the title is bold, the storefront and its reason are faint, and the price stays
    // plain. With no own prices there is no title either.
    auto on = terminal(Format::ownPrices(prices, styled));
    EXPECT_EQ(on[0], bold("Overridden"));
    EXPECT_EQ(on[1], "  " + dim("US") + "  $4.99  " + dim("base"));
    EXPECT_EQ(Format::ownPrices({}, styled), Lines{});
}

TEST(PricesTextChanges, WithoutChangeLinesShowsOnlyTheOwnPrices) {
    // Unset changes mean no change list was worked out, so only the own prices print, and
    // countries and existingSubscribers add nothing.
    JobDetails d;
    EXPECT_EQ(Format::priceChanges(d, false, plain), Lines{});
    d.ownPrices = std::vector<OwnPrice>{own("us", "4.99", "USD", "given")};
    d.existingSubscribers = true;
    d.countries = 175;
    EXPECT_EQ(Format::priceChanges(d, false, plain), (Lines{"Overridden", "  US  $4.99  base"}));
}

TEST(PricesTextChanges, AnEmptyChangeSaysSoOrGivesTheNote) {
    JobDetails d;
    // An empty list, unlike an unset one, prints a sentence.
    d.changes = std::vector<PriceChangeLine>{};
    EXPECT_EQ(Format::priceChanges(d, false, plain), (Lines{"No country's price changes."}));

    d.ownPrices = std::vector<OwnPrice>{own("se", "59", "SEK", "kept"), own("no", "59", "NOK", "kept")};
    EXPECT_EQ(Format::priceChanges(d, false, plain), (Lines{"No country's price changes.", "Kept: SE and NO."}));

    // With existing subscribers and a country count, the same empty list instead says how many
    // countries already charge the price, and the kept line still follows.
    d.existingSubscribers = true;
    d.countries = 1;
    EXPECT_EQ(Format::priceChanges(d, false, plain),
              (Lines{"In 1 country new subscribers pay it already, so the price increase applies only to existing "
                     "subscribers on an older price.",
                     "Kept: SE and NO."}));
}

// Expected rows read across, two entries to a row, so the order is US, DE, FR and then GB and AT,
// whatever order the changes were given in. The note's 170 is the 175 countries less the 5 that
// change, and the blank line separates the list from the note.
TEST(PricesTextChanges, OrdersOwnLinesThenMatchesWithTheNoteAndKeptLine) {
    JobDetails d;
    d.existingSubscribers = true;
    d.countries = 175;
    d.ownPrices = std::vector<OwnPrice>{own("fr", "3.99", "EUR", "discount", dec("-20")), own("se", "59", "SEK", "kept")};
    d.changes = std::vector<PriceChangeLine>{
        change("gb", "3.99", "4.49", "GBP", "match"),
        change("fr", "4.99", "3.99", "EUR", "discount", dec("-20")), // has an own price: listed as own
        change("de", "4.99", "5.49", "EUR", "percent", dec("10")),
        change("at", "4.99", "4.49", "EUR", "discount", dec("-10")), // no own price: listed with Apple's matches
        change("us", "4.99", "5.99", "USD", "given"),
    };
    EXPECT_EQ(Format::priceChanges(d, false, plain),
              (Lines{
                  "5 countries change",
                  "  US  $4.99 → $5.99  base      DE  €4.99 → €5.49  +10%",
                  "  FR  €4.99 → €3.99  -20%      GB  £3.99 → £4.49  auto",
                  "  AT  €4.99 → €4.49  -10%",
                  "",
                  "In 170 more countries new subscribers pay it already, so the price increase applies only to "
                  "existing subscribers on an older price.",
                  "Kept: SE.",
              }));

    auto on = terminal(Format::priceChanges(d, false, styled));
    EXPECT_EQ(on[0], bold("5 countries change"));
    // In a styled change line the old price and its arrow are faint together and the new price is
    // bold.
    EXPECT_EQ(on[3], "  " + dim("AT") + "  " + dim("€4.99 →") + " " + bold("€4.49") + "  " + dim("-10%"));
}

TEST(PricesTextChanges, ANewPriceWithoutAnOldOneAndATextThatIsNoNumber) {
    JobDetails d;
    // A missing old price shows as none, and a new price that is no number is printed as given.
    d.changes = std::vector<PriceChangeLine>{change("us", std::nullopt, "free-ish", std::nullopt, "given")};
    EXPECT_EQ(Format::priceChanges(d, false, plain), (Lines{"1 country changes", "  US  none → free-ish  base"}));
    // The freetrial mode swaps the title for one saying the price comes from the subscription.
    d.mode = "freetrial";
    EXPECT_EQ(Format::priceChanges(d, false, plain)[0], "1 country, from the subscription's price there");
}

TEST(PricesTextChanges, ExtraOwnPricesThatMatchTheCountAreListedUnderTheNote) {
    JobDetails d;
    d.existingSubscribers = true;
    // Three countries less the one changed line leaves two. That equals the own prices with no
    // change line that aren't kept, DE and FR, so the note names them instead of giving a count.
    d.countries = 3;
    d.ownPrices = std::vector<OwnPrice>{own("us", "5.99", "USD", "given"), own("de", "5.49", "EUR", "price"),
                                        own("fr", "5.49", "EUR", "price"), own("se", "59", "SEK", "kept")};
    d.changes = std::vector<PriceChangeLine>{change("us", "4.99", "5.99", "USD", "given")};
    EXPECT_EQ(Format::priceChanges(d, false, plain),
              (Lines{
                  "1 country changes",
                  "  US  $4.99 → $5.99  base",
                  "",
                  "Where new subscribers pay it already, the price increase applies only to existing subscribers on "
                  "an older price:",
                  "  DE  €5.49  exact",
                  "  FR  €5.49  exact",
                  "Kept: SE.",
              }));
    // Subscribers who keep their price need no note.
    d.existingSubscribers = false;
    EXPECT_EQ(Format::priceChanges(d, false, plain), (Lines{"1 country changes", "  US  $4.99 → $5.99  base", "", "Kept: SE."}));
}

TEST(PricesTextChanges, BeyondTwentyFiveMatchesOnlyTheLargestStorefrontsAreListed) {
    // 19 of the 20 largest storefronts (all but dk), given in reverse, and 21 others.
    std::vector<std::string> large(morvu::TopMarkets::bySize.rbegin() + 1, morvu::TopMarkets::bySize.rend());
    const std::vector<std::string> others{"ae", "ar", "at", "be", "bg", "cl", "co", "cz", "eg", "fi", "gr",
                                          "hu", "id", "ie", "il", "my", "no", "nz", "ph", "pl", "pt"};
    JobDetails d;
    d.changes = std::vector<PriceChangeLine>{};
    // Large and other storefronts are interleaved so that input position cannot explain the listed
    // order: 21 others plus 19 large ones make 40.
    for (std::size_t i = 0; i < others.size(); ++i) {
        d.changes->push_back(change(others[i], "1", "2", std::nullopt, "match"));
        if (i < large.size()) d.changes->push_back(change(large[i], "1", "2", std::nullopt, "match"));
    }
    ASSERT_EQ(d.changes->size(), 40u);

    // Forty matches pass the limit of 25, so only the 19 large ones are listed, sorted back so
    // that US and CN lead. At two to a row that is 10 rows with CH alone in the last, and the
    // other 21 are counted in the more line.
    auto shortened = Format::priceChanges(d, false, plain);
    ASSERT_EQ(shortened.size(), 12u); // the title, 10 lines of two, the more line
    EXPECT_EQ(shortened[0], "40 countries change");
    EXPECT_EQ(shortened[1], "  US  1 → 2  auto      CN  1 → 2  auto");
    EXPECT_EQ(shortened[10], "  CH  1 → 2  auto");
    EXPECT_EQ(shortened[11], "  … and 21 more at Apple's price: --all lists them");
    EXPECT_EQ(terminal(Format::priceChanges(d, false, styled))[11],
              "  " + dim("… and 21 more at Apple's price: --all lists them"));

    // With the second argument true, all 40 are listed in 20 full rows: the 19 large ones first,
    // then the others in their given order, so row 10 pairs CH with AE and the last row holds PL
    // and PT.
    auto all = Format::priceChanges(d, true, plain);
    ASSERT_EQ(all.size(), 21u); // the title and 20 lines of two; no more line
    EXPECT_EQ(all[10], "  CH  1 → 2  auto      AE  1 → 2  auto");
    EXPECT_EQ(all[20], "  PL  1 → 2  auto      PT  1 → 2  auto");

    // An introductory offer's change does not speak of Apple's price.
    d.mode = "payasyougo";
    EXPECT_EQ(Format::priceChanges(d, false, plain).back(), "  … and 21 more: --all lists them");
}

TEST(PricesTextChanges, TwentyFiveMatchesAreAllListed) {
    JobDetails d;
    d.changes = std::vector<PriceChangeLine>{};
    // Letters a to y give 25 storefronts, exactly the limit, so all are listed: 13 rows with XY
    // alone in the last, plus the title, make 14 lines.
    for (char c = 'a'; c < 'a' + 25; ++c) d.changes->push_back(change(std::string("x") + c, "1", "2", std::nullopt, "match"));
    auto lines = Format::priceChanges(d, false, plain);
    EXPECT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines.back(), "  XY  1 → 2  auto");
}

TEST(PricesTextChanges, StyleOffWritesNoEscapes) {
    JobDetails d;
    d.existingSubscribers = true;
    d.countries = 10;
    // Empty prices and an empty reason reach the places where a styled span could wrap nothing.
    d.ownPrices = std::vector<OwnPrice>{own("se", "", std::nullopt, "kept"), own("de", std::nullopt, std::nullopt, "price")};
    d.changes = std::vector<PriceChangeLine>{change("us", "", "", std::nullopt, "")};
    EXPECT_FALSE(hasEscape(Format::priceChanges(d, false, plain)));
    // Empty texts are never wrapped in codes even with the style on.
    for (const auto& line : terminal(Format::priceChanges(d, false, styled)))
        EXPECT_EQ(line.find("\x1b[2m\x1b[22m"), std::string::npos) << line;
}

} // namespace PriceChangesTests
