/*
 * Tests the decimal integer reader alone and as installed on a whole command tree. Integers::read
 * takes digits with at most one leading sign, and gives nullopt for any other text or a value out
 * of the type's range. Integers::readAsTyped makes every integer option of the tree refuse such
 * text with a ValidationError that names the option. The parse helper builds a fresh tree on each
 * call, so no filled value or installed reader carries from one case to the next.
 */
#include <CLI/CLI.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "morvu/Frame/Integers.h"

namespace morvu::IntegersTests {

// Leading zeros stay decimal, so "010" is 10. Both int64 limits are taken exactly, but one past
// either end is refused. Whitespace, "_" separators, hex, exponents and non-ASCII digits are all
// refused.
TEST(Integers, ReadsDecimalDigitsWithOneOptionalSign) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> value;
    } cases[] = {
        {"010", 10},
        {"+5", 5},
        {"-12", -12},
        {"-0", 0},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"18446744073709551617", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-5", std::nullopt},
        {"-+5", std::nullopt},
        {"--5", std::nullopt},
        {"++5", std::nullopt},
        {"0x10", std::nullopt},
        {"1e3", std::nullopt},
        {"1.0", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"5\n", std::nullopt},
        {"1_000", std::nullopt},
        {"\u0663", std::nullopt},  // ARABIC-INDIC DIGIT THREE
        {"\uff15", std::nullopt},  // FULLWIDTH DIGIT FIVE
    };
    for (const auto& c : cases) EXPECT_EQ(Integers::read<std::int64_t>(c.text), c.value) << c.text;
}

// "-0" is refused for an unsigned type even though its value is zero, because the minus itself is
// not taken. The int32 case shows that the range follows the type asked for: 2147483648 is one
// more than INT32_MAX.
TEST(Integers, AnUnsignedNumberTakesNoMinusAndItsWholeRange) {
    EXPECT_EQ(Integers::read<std::uint64_t>("18446744073709551615"), UINT64_MAX);
    EXPECT_EQ(Integers::read<std::uint64_t>("+7"), 7u);
    EXPECT_EQ(Integers::read<std::uint64_t>("18446744073709551616"), std::nullopt);
    EXPECT_EQ(Integers::read<std::uint64_t>("-1"), std::nullopt);
    EXPECT_EQ(Integers::read<std::uint64_t>("-0"), std::nullopt);
    EXPECT_EQ(Integers::read<std::int32_t>("2147483648"), std::nullopt);
}

namespace {

// Each field starts at -1 or empty, so a value the parser never wrote stands apart from a parsed
// one.
struct Parsed {
    std::int64_t count = -1;
    std::vector<std::uint64_t> ids;
    std::int32_t small = -1;
};

// Parses the words under "deep nested" of a fresh root whose options are declared before the
// reader is put on the finished tree.
Parsed parse(std::vector<std::string> words) {
    Parsed parsed;
    CLI::App root;
    // The options sit two commands below the root, which shows the reader reaches nested commands
    // too.
    auto* deep = root.add_subcommand("deep")->add_subcommand("nested");
    deep->add_option("--count", parsed.count);
    deep->add_option("--small", parsed.small);
    deep->add_option("ids", parsed.ids);
    // This call comes after every option is declared, so that it finds them all on the finished
    // tree.
    Integers::readAsTyped(root);
    words.insert(words.begin(), {"deep", "nested"});
    // CLI11's vector overload of parse takes its words from the back, so they are reversed to be
    // read in typed order.
    std::vector<std::string> reversed(words.rbegin(), words.rend());
    root.parse(reversed);
    return parsed;
}

} // namespace

TEST(Integers, EveryIntegerOptionOfTheTreeGoesThroughTheReader) {
    // "-07" reads as -7 and "08" as 8, because leading zeros never switch to octal.
    auto parsed = parse({"--count", "010", "--small", "-07", "08", "+9"});
    EXPECT_EQ(parsed.count, 10);
    EXPECT_EQ(parsed.small, -7);
    EXPECT_EQ(parsed.ids, (std::vector<std::uint64_t>{8, 9}));

    // Each message names the option or the positional "ids", then either the refused text, "an
    // empty value", or the bound the value crosses.
    struct Case {
        std::vector<std::string> words;
        std::string message;
    } refused[] = {
        {{"--count", "0x10"}, "--count: a whole number in decimal digits, not 0x10"},
        {{"--count", ""}, "--count: a whole number in decimal digits, not an empty value"},
        {{"--count", "9223372036854775808"}, "--count: 9223372036854775808 is more than 9223372036854775807, the most it takes"},
        {{"1", "-1"}, "ids: -1 is less than 0, the least it takes"},
        {{"18446744073709551616"}, "ids: 18446744073709551616 is more than 18446744073709551615, the most it takes"},
    };
    for (const auto& c : refused) {
        try {
            parse(c.words);
            ADD_FAILURE() << "took " << testing::PrintToString(c.words);
        } catch (const CLI::ValidationError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // The reader takes it as a 64-bit number; the parser's own reading still refuses what a
    // narrower integer can't hold.
    EXPECT_THROW(parse({"--small", "2147483648"}), CLI::ParseError);
}

} // namespace morvu::IntegersTests
