/*
 * Tests morvu::Decimal, an exact decimal that holds at most 38 digits and at most 38 places. It is
 * read from plain or exponent text and printed in one canonical form. It also compares by value,
 * does arithmetic that throws CLIError rather than wrapping, scales down and rounds by two rules.
 * It moves to and from JSON numbers without passing through a double. Every case goes through the
 * dec helper, so a parse failure is recorded and the test still runs.
 */
#include <gtest/gtest.h>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Format/Decimal.h"

namespace DecimalTests {

using morvu::Decimal;
using morvu::Json;
using morvu::Rounding;

namespace {

// A failed parse is recorded as a non-fatal failure that names the text, and a default Decimal is
// returned so the remaining assertions in the case still run.
Decimal dec(std::string_view text) {
    auto value = Decimal::parse(text);
    EXPECT_TRUE(value) << text;
    return value.value_or(Decimal());
}

} // namespace

TEST(Decimal, ParsesAndPrintsPlainText) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Printing is canonical: leading and trailing zeros go, negative zero prints as "0" and
    // exponents become plain digits. For example "2.5E-2" moves 25 two places further right,
    // giving 0.025. The last two rows sit at the edges of the accepted range: 38 nines, and a 1 in
    // the 38th place.
    for (auto c : std::initializer_list<Case>{
             {"0", "0"},
             {"-0", "0"},
             {"-0.00", "0"},
             {"007", "7"},
             {"4.90", "4.9"},
             {"5.00", "5"},
             {"-0.5", "-0.5"},
             {"0.05", "0.05"},
             {"1234567.891", "1234567.891"},
             {"1e3", "1000"},
             {"2.5E-2", "0.025"},
             {"1.5e+2", "150"},
             {"1000e-3", "1"},
             {"-12.5e-1", "-1.25"},
             {"99999999999999999999999999999999999999", "99999999999999999999999999999999999999"},
             {"0.00000000000000000000000000000000000001", "0.00000000000000000000000000000000000001"},
         }) {
        EXPECT_EQ(dec(c.in).text(), c.out) << c.in;
    }
}

TEST(Decimal, RefusesOtherText) {
    // Only an optional minus, digits on both sides of any point and an optional signed exponent
    // are taken: no plus lead, whitespace, separators, hex or non-ASCII digits. The last four rows
    // need a 39th digit or a 39th place, or carry an exponent too large for an integer, and must
    // be refused rather than overflow.
    for (const char* in : {"", "-", "+1", ".5", "5.", "1,5", " 1", "1 ", "1.2.3", "1e", "1e+", "0x10", "nan", "inf",
                           "١٢", "1_000", "--1",
                           // beyond 38 digits or 38 places
                           "100000000000000000000000000000000000000", "1e38", "1e-39", "1e99999999999999999999"}) {
        EXPECT_FALSE(Decimal::parse(in)) << in;
    }
}

// Equality ignores trailing zeros and exponent form: "150e-2" and "1.50" are both 1.5.
TEST(Decimal, ComparesByValue) {
    EXPECT_EQ(dec("1.50"), dec("1.5"));
    EXPECT_EQ(dec("150e-2"), dec("1.5"));
    EXPECT_LT(dec("4.99"), dec("5"));
    EXPECT_LT(dec("-5"), dec("-4.99"));
    EXPECT_LT(dec("-0.1"), dec("0"));
    EXPECT_GT(dec("10"), dec("9.9999999999"));
    // Bringing 2 up to 38 places leaves the range; the order is still right.
    EXPECT_GT(dec("2"), dec("0.00000000000000000000000000000000000001"));
    EXPECT_LT(dec("-2"), dec("-0.00000000000000000000000000000000000001"));
    EXPECT_LT(dec("0.00000000000000000000000000000000000001"), dec("99999999999999999999999999999999999999"));
}

// Sums are exact, so 0.1 + 0.2 gives 0.3 rather than a binary near miss. times takes a whole
// number. fromInt must take INT64_MIN, whose negation has no int64 form. places counts after
// trailing zeros are dropped, so "3.010" has 2.
TEST(Decimal, Arithmetic) {
    EXPECT_EQ((dec("4.99") + dec("0.01")).text(), "5");
    EXPECT_EQ((dec("0.1") + dec("0.2")).text(), "0.3");
    EXPECT_EQ((dec("1") - dec("1.25")).text(), "-0.25");
    EXPECT_EQ((-dec("2.5")).text(), "-2.5");
    EXPECT_EQ(dec("-2.5").abs().text(), "2.5");
    EXPECT_EQ(dec("4.99").times(3).text(), "14.97");
    EXPECT_EQ(dec("0.25").times(-4).text(), "-1");
    EXPECT_EQ(dec("12.5").times(0).text(), "0");
    EXPECT_EQ(Decimal::fromInt(INT64_MIN).text(), "-9223372036854775808");
    EXPECT_TRUE(dec("3.00").isWhole());
    EXPECT_FALSE(dec("3.01").isWhole());
    EXPECT_EQ(dec("3.010").places(), 2);
    EXPECT_DOUBLE_EQ(dec("2.5").toDouble(), 2.5);
}

// scaledDown(n) divides by 10^n exactly, and a zero or negative n leaves the value as it is. "2.5"
// with 2 gives 0.025. "0.5" already has one place, so 38 more would make 39 and throws; INT32_MAX
// must throw rather than overflow the place count.
TEST(Decimal, ScalesDownByPowersOfTenExactly) {
    struct Case {
        const char* in;
        int places;
        const char* out;
    };
    for (auto c : std::initializer_list<Case>{
             {"5", 2, "0.05"},
             {"2.5", 2, "0.025"},
             {"50", 2, "0.5"},
             {"-12.5", 2, "-0.125"},
             {"0", 2, "0"},
             {"7", 0, "7"},
             {"7", -3, "7"},
             {"1", 38, "0.00000000000000000000000000000000000001"},
         }) {
        EXPECT_EQ(dec(c.in).scaledDown(c.places).text(), c.out) << c.in << " / 10^" << c.places;
    }
    EXPECT_THROW(dec("0.5").scaledDown(38), morvu::CLIError);
    EXPECT_THROW(dec("1").scaledDown(INT32_MAX), morvu::CLIError);
}

// big + 0.5 throws as well, because the result would need 38 whole digits plus one place.
// Subtracting a value from itself stays in range.
TEST(Decimal, OverflowIsReportedNotWrapped) {
    auto big = dec("99999999999999999999999999999999999999");
    EXPECT_THROW((void)(big + dec("1")), morvu::CLIError);
    EXPECT_THROW((void)big.times(2), morvu::CLIError);
    EXPECT_THROW((void)(big + dec("0.5")), morvu::CLIError);
    EXPECT_EQ((big - big).text(), "0");
}

TEST(Decimal, SumsBeyondTheWidestIntegerAreTooLarge) {
    // Two 38-digit values add up past what 128 bits hold; the sum must be refused, not computed.
    auto big = dec("99999999999999999999999999999999999999");
    auto fraction = dec("9999999999999999999999999999999999999.9");
    // Each pair is checked twice: once for the error's kind and exact text, and once as left minus
    // the negated right, which must be refused in the same way.
    for (auto [left, right] : std::initializer_list<std::pair<Decimal, Decimal>>{
             {big, big}, {-big, -big}, {fraction, fraction}, {big, dec("60000000000000000000000000000000000000")}}) {
        try {
            (void)(left + right);
            ADD_FAILURE() << left.text() << " + " << right.text();
        } catch (const morvu::CLIError& error) {
            EXPECT_EQ(error.kind(), morvu::CLIError::Kind::failed);
            EXPECT_EQ(error.description(), "That amount has more digits than can be worked with exactly.");
        }
        // Subtraction goes the same way.
        EXPECT_THROW((void)(left - -right), morvu::CLIError) << left.text() << " - " << (-right).text();
    }
    // Values of opposite sign cancel, and -big + 1 moves toward zero, so both stay in range.
    EXPECT_EQ((big + -big).text(), "0");
    EXPECT_EQ((-big - dec("-1")).text(), "-99999999999999999999999999999999999998");
}

// The two rules differ only on an exact half. "2.485" to 2 places cuts after 8, which is even, so
// halfEven keeps 2.48 while away gives 2.49. "2.495" cuts after 9, which is odd, so both give
// 2.50, printed "2.5". A negative place count acts like zero here: "1.23" gives "1", not a
// rounding to tens. "-0.4" gives "0", never "-0".
TEST(Decimal, Rounding) {
    struct Case {
        const char* in;
        int places;
        const char* halfEven;
        const char* halfAway;
    };
    for (auto c : std::initializer_list<Case>{
             {"4.5", 0, "4", "5"},
             {"5.5", 0, "6", "6"},
             {"-4.5", 0, "-4", "-5"},
             {"-5.5", 0, "-6", "-6"},
             {"4.51", 0, "5", "5"},
             {"4.49", 0, "4", "4"},
             {"2.495", 2, "2.5", "2.5"},
             {"2.485", 2, "2.48", "2.49"},
             {"4.995", 2, "5", "5"},
             {"0.125", 2, "0.12", "0.13"},
             {"-0.125", 2, "-0.12", "-0.13"},
             {"0.4", 0, "0", "0"},
             {"-0.4", 0, "0", "0"},
             {"7", 2, "7", "7"},
             {"1.23", -1, "1", "1"},
             // the widest step: 38 places down to none
             {"0.50000000000000000000000000000000000000", 0, "0", "1"},
             {"0.99999999999999999999999999999999999999", 0, "1", "1"},
         }) {
        EXPECT_EQ(dec(c.in).rounded(c.places, Rounding::halfEven).text(), c.halfEven) << c.in;
        EXPECT_EQ(dec(c.in).rounded(c.places, Rounding::halfAwayFromZero).text(), c.halfAway) << c.in;
    }
}

// Numbers and numeric strings are both accepted, and the string "4.90" is normalised. Text with a
// comma, booleans, null and arrays throw DecodeError instead.
TEST(Decimal, DecodesNumbersAndStringsExactly) {
    auto body = morvu::JsonText::parse(R"({"a":4.99,"b":"4.90","c":1000,"d":-0.1,"e":1.5e2,"f":2.675})");
    EXPECT_EQ(Decimal::decode(body["a"]).text(), "4.99");
    EXPECT_EQ(Decimal::decode(body["b"]).text(), "4.9");
    EXPECT_EQ(Decimal::decode(body["c"]).text(), "1000");
    EXPECT_EQ(Decimal::decode(body["d"]).text(), "-0.1");
    EXPECT_EQ(Decimal::decode(body["e"]).text(), "150");
    // 2.675 is 2.67499999… as a double; the shortest text gives the sent digits back.
    EXPECT_EQ(Decimal::decode(body["f"]).text(), "2.675");
    EXPECT_THROW(Decimal::decode(Json(true)), morvu::DecodeError);
    EXPECT_THROW(Decimal::decode(Json("4,99")), morvu::DecodeError);
    EXPECT_THROW(Decimal::decode(Json(nullptr)), morvu::DecodeError);
    EXPECT_THROW(Decimal::decode(Json::array()), morvu::DecodeError);
}

// encode gives a JSON number whose dump equals text(), and decoding it returns an equal Decimal.
TEST(Decimal, EncodesAsTheSameDigits) {
    for (const char* in : {"4.99", "-10", "12.5", "0", "0.1", "123456789012.345", "9223372036854775807"}) {
        Json j = dec(in).encode();
        EXPECT_TRUE(j.is_number()) << in;
        EXPECT_EQ(j.dump(), dec(in).text()) << in;
        EXPECT_EQ(Decimal::decode(j), dec(in)) << in;
    }
}

// A body's number is the decimal's own digits: never an exponent, however large or small.
TEST(Decimal, EncodesWithoutAnExponent) {
    // Whole numbers near and past the 64-bit integer range, and small fractions, must each appear
    // in the body exactly as typed. Every input is already in canonical form, so it can serve as
    // the expected token.
    for (const char* in : {"10000000000000000000", "-10000000000000000000", "18446744073709551615", "18446744073709551616",
                           "100000000000000000000", "1000000000000000.5", "0.00001", "-0.000000125"}) {
        const Json j = dec(in).encode();
        EXPECT_TRUE(morvu::isNumber(j)) << in;
        EXPECT_EQ(morvu::JsonText::body(morvu::Body{{"price", j}}), std::string(R"({"price":)") + in + "}") << in;
        EXPECT_EQ(Decimal::decode(j), dec(in)) << in;
    }
}

// More digits than a double carries: the body gets a number token with every digit, never a
// string, and an answer's digits come back whole, through --json output too.
TEST(Decimal, KeepsEveryDigitFromTheAnswerToTheBody) {
    for (const char* in : {"1234567890.12345678901", "123456789012345.99", "7.123456789012345678901234567",
                           "12345678901234567.89", "-99999999999999999999.5", "1234567890123456789012"}) {
        const Json j = dec(in).encode();
        EXPECT_FALSE(j.is_string()) << in;
        EXPECT_EQ(morvu::JsonText::body(morvu::Body{{"price", j}}), std::string(R"({"price":)") + in + "}") << in;
        EXPECT_EQ(Decimal::decode(j), dec(in)) << in;

        // Parsing the answer text directly must keep the digits for both decode and compact. A
        // round trip through a double could not give these values back.
        const Json answer = morvu::JsonText::parse(std::string(R"({"amount":)") + in + "}");
        EXPECT_EQ(Decimal::decode(answer["amount"]).text(), dec(in).text()) << in;
        EXPECT_EQ(morvu::JsonText::compact(answer), std::string(R"({"amount":)") + in + "}") << in;
    }
    // Tiers just either side of a boundary stay on their side.
    const Json tiers = morvu::JsonText::parse(R"([4.9949999999999999999, 19.980000000000000001])");
    EXPECT_LT(Decimal::decode(tiers[0]), dec("4.995"));
    EXPECT_GT(Decimal::decode(tiers[1]), dec("19.98"));
}

} // namespace DecimalTests
