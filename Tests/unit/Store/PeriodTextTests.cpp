/*
 * Checks the PeriodText helpers that turn the store's period words, such as "sixmonths", into
 * text: a count and unit, an adjective, an offer length with its billing frequency, and a
 * price-per-period phrase. Matching is on the exact lowercase words. Anything else passes through
 * unchanged, or gives no length.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "MorvuCLI/Store/PeriodText.h"

namespace PeriodTextTests {

namespace Format = morvu::Format;

// The adjective form has a hyphen and a singular unit.
TEST(OffersTextWords, PeriodBeforeANoun) {
    EXPECT_EQ(Format::periodBefore("onemonth"), "1-month");
    EXPECT_EQ(Format::periodBefore("threedays"), "3-day");
    EXPECT_EQ(Format::periodBefore("sixmonths"), "6-month");
    EXPECT_EQ(Format::periodBefore("fortnight"), "fortnight");
}

// Format::length gives the count with a singular unit, and nothing for a word it does not know,
// such as "twoyears". Format::period pluralises the unit only when the count is above one.
TEST(ProductsTextLengths, PeriodsNameTheirCountAndUnit) {
    struct Case {
        std::string word, period;
    };
    const Case cases[] = {
        {"threedays", "3 days"},   {"oneweek", "1 week"},         {"twoweeks", "2 weeks"},
        {"onemonth", "1 month"},   {"twomonths", "2 months"},     {"threemonths", "3 months"},
        {"sixmonths", "6 months"}, {"oneyear", "1 year"},         {"fortnight", "fortnight"},
        {"OneMonth", "OneMonth"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format::period(c.word), c.period) << c.word;
    EXPECT_FALSE(Format::length("twoyears"));
    auto six = Format::length("sixmonths");
    ASSERT_TRUE(six);
    EXPECT_EQ(six->count, 6);
    EXPECT_EQ(six->unit, "month");
}

// A count of zero or below is taken as one period. Single-unit periods are billed with an adverb
// ("monthly"), longer ones "every N units". Counts get thousands separators, as in 1,200. An
// unknown word is returned bare even when billing is asked for.
TEST(ProductsTextLengths, OfferLengthMultipliesPeriodsAndSaysHowOftenItIsBilled) {
    struct Case {
        std::string word;
        std::int64_t periods;
        bool billed;
        std::string text;
    };
    const Case cases[] = {
        {"onemonth", 3, true, "3 months, billed monthly"},
        {"threemonths", 2, true, "6 months, billed every 3 months"},
        {"oneweek", 1, false, "1 week"},
        {"oneweek", 0, false, "1 week"},
        {"twoweeks", -4, false, "2 weeks"},
        {"threedays", 1, true, "3 days, billed every 3 days"},
        {"oneyear", 1, true, "1 year, billed yearly"},
        {"oneweek", 2, true, "2 weeks, billed weekly"},
        {"onemonth", 1200, false, "1,200 months"},
        {"biweekly", 3, true, "biweekly"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format::offerLength(c.word, c.periods, c.billed), c.text) << c.text;
    // An absurd count from the service is held, never wrapped to a negative length.
    EXPECT_EQ(Format::offerLength("sixmonths", INT64_MAX, false).front(), '9');
}

// A single unit reads "a year", several units read "every 6 months", an absent period reads "a
// period", and an unknown word reads "per <word>".
TEST(ProductsTextLengths, PerPeriodSaysHowOftenThePriceIsPaid) {
    EXPECT_EQ(Format::perPeriod("$9.99", "oneyear"), "$9.99 a year");
    EXPECT_EQ(Format::perPeriod("$9.99", "sixmonths"), "$9.99 every 6 months");
    EXPECT_EQ(Format::perPeriod("$1", std::nullopt), "$1 a period");
    EXPECT_EQ(Format::perPeriod("$1", "quarter"), "$1 per quarter");
}

} // namespace PeriodTextTests
