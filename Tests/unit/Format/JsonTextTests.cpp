#include <gtest/gtest.h>

#include <string>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Format/Format.h"

namespace JsonTextTests {

namespace Format = morvu::Format;

TEST(FormatJson, RePrintsSortedWithSlashesAsTheyAre) {
    EXPECT_EQ(Format::json(R"({"b":1,"a":{"url":"https://x.example/p","list":[1,"two"]}})"),
              "{\n"
              "  \"a\": {\n"
              "    \"list\": [\n"
              "      1,\n"
              "      \"two\"\n"
              "    ],\n"
              "    \"url\": \"https://x.example/p\"\n"
              "  },\n"
              "  \"b\": 1\n"
              "}");
    EXPECT_EQ(Format::json("\"text\""), "\"text\"");
    EXPECT_EQ(Format::json(" 4.5 "), "4.5");
    EXPECT_EQ(Format::json("[]"), "[]");
}

// A whole number is printed with its own digits, even one past 64 bits that a double holds.
TEST(FormatJson, WholeNumbersKeepTheirDigits) {
    EXPECT_EQ(Format::json(R"({"ids":[18446744073709551616,100000000000000000000,18446744073709551617,-9223372036854775809,18446744073709551615]})"),
              "{\n  \"ids\": [\n"
              "    18446744073709551616,\n"
              "    100000000000000000000,\n"
              "    18446744073709551617,\n"
              "    -9223372036854775809,\n"
              "    18446744073709551615\n"
              "  ]\n}");
}

TEST(FormatJson, NotJsonComesBackAsText) {
    EXPECT_EQ(Format::json("<html>Bad gateway</html>"), "<html>Bad gateway</html>");
    EXPECT_EQ(Format::json(""), "");
    EXPECT_EQ(Format::json("bad \xFF byte"), "bad \uFFFD byte");
}

TEST(FormatJson, WithoutDropsOnlyThatMember) {
    EXPECT_EQ(Format::json(R"({"token":"secret","email":"a@b.example","grant":{"token":"inner"}})", "token"),
              "{\n  \"email\": \"a@b.example\",\n  \"grant\": {\n    \"token\": \"inner\"\n  }\n}");
    EXPECT_EQ(Format::json(R"({"email":"a@b.example"})", "token"), "{\n  \"email\": \"a@b.example\"\n}");
}

TEST(FormatJson, WithoutNeverShowsWhatIsNotAnObject) {
    // The member to drop may be a secret, so text that cannot be cleaned is not shown at all.
    EXPECT_EQ(Format::json(R"({"token":"secret", broken)", "token"), "{}");
    EXPECT_EQ(Format::json("token=secret", "token"), "{}");
    EXPECT_EQ(Format::json(R"([{"token":"secret"}])", "token"), "{}");
    EXPECT_EQ(Format::json(R"("secret")", "token"), "{}");
}

// DEL and the C1 controls are escaped as C0 is, whether the answer sent them raw or escaped; the
// characters just past them stay as they are. The value read back is the same.
TEST(FormatJson, EscapesDelAndC1AsItEscapesC0) {
    struct Case {
        std::string sent;    // inside the quotes of a JSON string
        std::string printed; // inside the quotes of the printed string
    };
    const Case cases[] = {
        {"Harbor\xC2\x9B" "45m\x7F", "Harbor\\u009b45m\\u007f"},
        {"Harbor\\u009b45m\\u007f", "Harbor\\u009b45m\\u007f"},
        {"\xC2\x80|\xC2\x85|\xC2\x9F", "\\u0080|\\u0085|\\u009f"},
        {"\\u001b]0;t\\u0007", "\\u001b]0;t\\u0007"},
        // U+007E, U+00A0 and U+00C2 are no controls; nor is a C1 code's second byte after another lead.
        {"~\xC2\xA0\xC3\x82\xC3\x9B\xE2\x80\x9B", "~\xC2\xA0\xC3\x82\xC3\x9B\xE2\x80\x9B"},
    };
    for (const auto& c : cases) {
        const std::string answer = "{\"name\":\"" + c.sent + "\"}";
        const std::string printed = Format::json(answer);
        EXPECT_EQ(printed, "{\n  \"name\": \"" + c.printed + "\"\n}") << c.sent;
        EXPECT_EQ(morvu::JsonText::parse(printed), morvu::JsonText::parse(answer)) << c.sent;
    }
    // Keys and nested values too, and the compact writer alike.
    EXPECT_EQ(Format::json("{\"a\\u007f\":[\"\xC2\x9B\"]}"), "{\n  \"a\\u007f\": [\n    \"\\u009b\"\n  ]\n}");
    EXPECT_EQ(morvu::JsonText::compact(morvu::Json{{"k", "\x7F\xC2\x9B"}}), "{\"k\":\"\\u007f\\u009b\"}");
}

} // namespace JsonTextTests
