/*
 * Tests JSONValue, a value of JSON's kinds built from typed text or from a parsed Json body. parse
 * turns on/off/true/false (in any case) into booleans and numeric text into doubles. Text opening
 * with a brace or bracket is read as JSON, and anything else stays a string. A true second
 * argument keeps the text as it is. Numbers outside a double's range and broken JSON fail with
 * CLIError. decode, encode and description carry the value to and from Json and into text for
 * people.
 */
#include <gtest/gtest.h>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Format/JSONValue.h"

namespace JSONValueTests {

using morvu::CLIError;
using morvu::Json;
using morvu::JSONValue;

// Only on/off/true/false become booleans, so "Yes" and a bare "null" stay strings. Number forms
// that JSON lacks (+5, .5, hex, hex floats) are accepted, while spaces or underscores leave the
// text a string. "1e-400" underflows to 0. Inside JSON text, null stays null.
TEST(JSONValueParse, WordsNumbersAndText) {
    struct Case {
        const char* typed;
        JSONValue value;
    };
    for (const auto& c : std::vector<Case>{
             {"true", JSONValue::boolean(true)},
             {"ON", JSONValue::boolean(true)},
             {"On", JSONValue::boolean(true)},
             {"FALSE", JSONValue::boolean(false)},
             {"off", JSONValue::boolean(false)},
             {"Yes", JSONValue::string("Yes")},
             {"null", JSONValue::string("null")},
             {"1", JSONValue::number(1)},
             {"1e3", JSONValue::number(1000)},
             {"-2.5", JSONValue::number(-2.5)},
             {"+5", JSONValue::number(5)},
             {".5", JSONValue::number(0.5)},
             {"0x1p3", JSONValue::number(8)},
             {"-0x10", JSONValue::number(-16)},
             {" 5", JSONValue::string(" 5")},
             {"5 ", JSONValue::string("5 ")},
             {"", JSONValue::string("")},
             {"1_000", JSONValue::string("1_000")},
             {"+-1", JSONValue::string("+-1")},
             {"0x", JSONValue::string("0x")},
             {"1e-400", JSONValue::number(0)},
             {"{}", JSONValue::object({})},
             {"[true,null]", JSONValue::array({JSONValue::boolean(true), JSONValue::null()})},
             {R"({"a":[1,"x"]})",
              JSONValue::object({{"a", JSONValue::array({JSONValue::number(1), JSONValue::string("x")})}})},
             {"Mixed Case", JSONValue::string("Mixed Case")},
         }) {
        EXPECT_EQ(JSONValue::parse(c.typed), c.value) << c.typed;
    }
}

// The typed text is echoed in the message even when the bad number sits deep in an object or
// array. A true second argument skips the check, so "inf" stays a string.
TEST(JSONValueParse, NumbersJsonCannotCarryFailWithTheTypedText) {
    // JSON has no infinity or NaN, and a number past a double's range would be one, also inside
    // an object or a list (where it would otherwise go out as null).
    for (const char* typed : {"nan", "NaN", "inf", "-Infinity", "1e400", "-1e999", "0x1p99999", "[1e400]",
                              R"({"a":[1,-1.5e999]})"}) {
        try {
            JSONValue::parse(typed);
            ADD_FAILURE() << typed << " was taken";
        } catch (const CLIError& error) {
            EXPECT_EQ(error.kind(), CLIError::Kind::failed);
            EXPECT_EQ(error.description(), std::string("That isn't a number JSON can carry: ") + typed);
        }
    }
    EXPECT_EQ(JSONValue::parse("inf", true), JSONValue::string("inf"));
}

// With the second argument true nothing is interpreted, not even empty or broken JSON.
TEST(JSONValueParse, AsTextIsAlwaysText) {
    for (const char* typed : {"true", "1", "{}", "[1,2", ""})
        EXPECT_EQ(JSONValue::parse(typed, true), JSONValue::string(typed)) << typed;
}

// Unquoted keys and trailing text after a complete value count as broken, just as an unclosed
// bracket does.
TEST(JSONValueParse, BrokenJsonFailsWithTheTypedText) {
    for (const char* typed : {"[1,2", "{", "{a:1}", "[1] x"}) {
        try {
            JSONValue::parse(typed);
            ADD_FAILURE() << typed << " was taken";
        } catch (const CLIError& error) {
            EXPECT_EQ(error.kind(), CLIError::Kind::failed);
            EXPECT_EQ(error.description(), std::string("That isn't JSON: ") + typed);
        }
    }
}

// decode keeps the number 1, true and the string "1" apart. boolValue answers only for booleans
// and gives nullopt for a number. An out-of-range number throws even when nested in an array,
// while one too small to tell from zero becomes 0.
TEST(JSONValueDecode, KeepsOneAndTrueApart) {
    auto body = morvu::JsonText::parse(R"({"n":1,"b":true,"s":"1","z":null,"a":[1,false],"o":{"k":2.5}})");
    EXPECT_EQ(JSONValue::decode(body["n"]), JSONValue::number(1));
    EXPECT_EQ(JSONValue::decode(body["b"]), JSONValue::boolean(true));
    EXPECT_EQ(JSONValue::decode(body["b"]).boolValue(), true);
    EXPECT_EQ(JSONValue::decode(body["n"]).boolValue(), std::nullopt);
    EXPECT_EQ(JSONValue::decode(body["s"]), JSONValue::string("1"));
    EXPECT_EQ(JSONValue::decode(body["z"]), JSONValue::null());
    EXPECT_EQ(JSONValue::decode(body["a"]), JSONValue::array({JSONValue::number(1), JSONValue::boolean(false)}));
    EXPECT_EQ(JSONValue::decode(body["o"]), JSONValue::object({{"k", JSONValue::number(2.5)}}));
    EXPECT_EQ(JSONValue::any(body), JSONValue::decode(body));
    // As a model field, through the strict reader.
    EXPECT_EQ(morvu::decodeValue<JSONValue>(body["b"]), JSONValue::boolean(true));
    // A number beyond a double's range is no value it can hold; one too small to tell from zero is zero.
    const auto far = morvu::JsonText::parse(R"({"big":[1e400],"small":1e-400})");
    EXPECT_THROW(JSONValue::decode(far), morvu::DecodeError);
    EXPECT_THROW(JSONValue::any(far["big"]), morvu::DecodeError);
    EXPECT_EQ(JSONValue::decode(far["small"]), JSONValue::number(0));
}

// Whole doubles are written without a fraction up to 1e18, and -0.0 is written as "0". Larger
// values such as 1e20 take exponent form.
TEST(JSONValueEncode, WritesTheSameJson) {
    auto body = morvu::JsonText::parse(R"({"a":[1,2.5,-3,true,null,"x/y"],"b":{"c":{}}})");
    EXPECT_EQ(JSONValue::decode(body).encode(), body);
    EXPECT_EQ(JSONValue::number(1).encode().dump(), "1");
    EXPECT_EQ(JSONValue::number(-0.0).encode().dump(), "0");
    EXPECT_EQ(JSONValue::number(1e18).encode().dump(), "1000000000000000000");
    EXPECT_EQ(JSONValue::number(1e20).encode().dump(), "1e+20");
    EXPECT_EQ(JSONValue::number(1e300).encode().dump(), "1e+300");
}

// Booleans read on/off. Whole numbers get thousands separators, fractions keep at most six places
// with trailing zeros dropped, so 1.0000001 shows "1". Strings are quoted without escaping inner
// quotes. Object keys come out sorted, and numbers inside an array keep their raw digits.
TEST(JSONValueDescription, ForPeople) {
    struct Case {
        JSONValue value;
        const char* text;
    };
    for (const auto& c : std::vector<Case>{
             {JSONValue::boolean(true), "on"},
             {JSONValue::boolean(false), "off"},
             {JSONValue::number(12500), "12,500"},
             {JSONValue::number(0.25), "0.25"},
             {JSONValue::number(-3), "-3"},
             {JSONValue::number(1.2345678), "1.234568"},
             {JSONValue::number(1.0000001), "1"},
             {JSONValue::string("ab"), "\"ab\""},
             {JSONValue::string("say \"hi\""), "\"say \"hi\"\""},
             {JSONValue::null(), "null"},
             {JSONValue::object({{"b", JSONValue::number(1)}, {"a", JSONValue::string("x/y")}}), R"({"a":"x/y","b":1})"},
             {JSONValue::array({JSONValue::boolean(true), JSONValue::number(12500), JSONValue::number(1.5)}),
              "[true,12500,1.5]"},
         }) {
        EXPECT_EQ(c.value.description(), c.text);
    }
}

} // namespace JSONValueTests
