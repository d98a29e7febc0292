/*
 * Checks the store's amount readers against typed text: prices with at most two decimals, signed
 * percentages, multipliers and discounts. Each table case goes through a helper that turns the
 * result into one string, so a value, a missing value and a refusal all compare the same way.
 * Refusals are caught as StoreRefusal and shown by their rule, which the expectations quote word
 * for word.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "MorvuCLI/Store/PriceAmounts.h"
#include "MorvuCLI/Store/StoreRefusal.h"

namespace morvu::PriceAmountsTests {

namespace {

// The decimal's plain text, or "nothing".
std::string shown(const std::optional<Decimal>& value) { return value ? value->text() : "nothing"; }

// The discount read, or the rule of its refusal.
std::string discount(std::string_view text) {
    // read throws on bad text while parse gives nothing, so this helper lets one table hold both
    // the accepted and the refused discounts.
    try {
        return StoreDiscount::read(text).text();
    } catch (const StoreRefusal& refusal) {
        return "refused: " + refusal.rule;
    }
}

} // namespace

TEST(StorePrice, ReadsAtMostTwoDecimals) {
    struct Case {
        const char* in;
        const char* out;
    };
    // The table expects leading and trailing zeros to be dropped and only ASCII digits to be read,
    // with 38 digits as the most: 38 nines are read, while a 1 followed by 38 zeros has 39 digits
    // and gives nothing.
    for (auto c : std::initializer_list<Case>{
             {"4.99", "4.99"},
             {"0", "0"},
             {"007", "7"},
             {"59.5", "59.5"},
             {"4.90", "4.9"},
             {"99999999999999999999999999999999999999", "99999999999999999999999999999999999999"},
             {"4.999", "nothing"},
             {"4.", "nothing"},
             {".99", "nothing"},
             {"-1", "nothing"},
             {"+1", "nothing"},
             {"1,99", "nothing"},
             {" 4.99", "nothing"},
             {"4.99 ", "nothing"},
             {"", "nothing"},
             {"1e3", "nothing"},
             {"\u0664", "nothing"}, // a digit of another script
             // Beyond the exact decimal's 38 digits.
             {"100000000000000000000000000000000000000", "nothing"},
         }) {
        // Streaming c.in names the failing input, which the loop alone would not show.
        EXPECT_EQ(shown(StorePrice::parse(c.in)), c.out) << c.in;
    }
}

TEST(StorePercentage, KeepsTheSignApartFromTheAmount) {
    // A signed percentage keeps its sign beside a positive amount, so -10% reads as sign '-' with
    // amount 10 and not as a negative decimal.
    EXPECT_EQ(StorePercentage::parse("-10%"), (StorePercentageValue{'-', Decimal::fromInt(10)}));
    EXPECT_EQ(StorePercentage::parse("+300%"), (StorePercentageValue{'+', Decimal::fromInt(300)}));
    auto plain = StorePercentage::parse("12.5%");
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->sign);
    EXPECT_EQ(plain->amount.text(), "12.5");
    // Text without the percent sign, with a space or a doubled sign, or with an exponent is no
    // percentage at all.
    for (const char* bad : {"-10", "10 %", "--10%", "%", "-%", "1e3%", "10%%", " 10%", "10.%", ""})
        EXPECT_FALSE(StorePercentage::parse(bad)) << bad;
}

TEST(StoreMultiplier, TakesAboveZeroUpToTheMost) {
    EXPECT_EQ(shown(StoreMultiplier::parse("7.5")), "7.5");
    EXPECT_EQ(shown(StoreMultiplier::parse("100")), "100");
    EXPECT_EQ(shown(StoreMultiplier::parse("100.000")), "100");
    EXPECT_EQ(shown(StoreMultiplier::parse("0.001")), "0.001");
    // The limit is compared exactly: 100.000 equals 100 and passes, while a fraction 19 places
    // past 100 is still above it and is refused.
    for (const char* bad : {"0", "0.0", "100.5", "100.0000000000000000001", "1e2", "-2", "", "7,5"})
        EXPECT_EQ(shown(StoreMultiplier::parse(bad)), "nothing") << bad;
    EXPECT_EQ(StoreMultiplier::most.text(), "100");
}

TEST(StoreDiscount, ReadsAWholeCutOrSaysWhatIsWrong) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Surrounding spaces and tabs are trimmed. The checks come in a fixed order: -90.5% is both
    // fractional and beyond 90, yet the expected rule is the whole-percent one, so that check runs
    // before the range check.
    for (auto c : std::initializer_list<Case>{
             {"-25%", "25"},
             {" -25%\t", "25"},
             {"-25.0%", "25"},
             {"-90%", "90"},
             {"-1%", "1"},
             {"25%", "refused: write a discount with its minus, -25%, for 25% off"},
             {"25.50%", "refused: write a discount with its minus, -25.5%, for 25.5% off"},
             {"+25%", "refused: an introductory offer costs less than the subscription: -25% for 25% off"},
             {"-0%", "refused: -0% takes nothing off"},
             {"-0.0%", "refused: -0% takes nothing off"},
             {"-12.5%", "refused: a discount is in whole percent, as -25%"},
             {"-91%", "refused: a discount goes up to -90%; --mode freetrial takes all of it"},
             {"-90.5%", "refused: a discount is in whole percent, as -25%"},
             {"-x%", "refused: a discount is a number, as -25%"},
             {"-25", "refused: a discount is a number, as -25%"},
             {"", "refused: a discount is a number, as -25%"},
             {"-1e3%", "refused: a discount is a number, as -25%"},
         }) {
        EXPECT_EQ(discount(c.in), c.out) << c.in;
    }
    EXPECT_EQ(shown(StoreDiscount::parse("-25%")), "25");
    // parse gives nothing in the same cases where read would throw.
    EXPECT_EQ(shown(StoreDiscount::parse("25%")), "nothing");
}

TEST(StoreDiscount, TellsADiscountFromAPrice) {
    // Only a trailing percent sign counts, after spaces and tabs are trimmed, so abc% counts
    // although it is no number.
    EXPECT_TRUE(StoreDiscount::isPercentage("-25% "));
    EXPECT_TRUE(StoreDiscount::isPercentage("abc%"));
    EXPECT_FALSE(StoreDiscount::isPercentage("0.99"));
    EXPECT_FALSE(StoreDiscount::isPercentage(""));
    EXPECT_FALSE(StoreDiscount::isPercentage("25%\n")); // a line break is not trimmed
}

} // namespace morvu::PriceAmountsTests
