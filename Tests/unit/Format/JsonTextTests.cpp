#include <gtest/gtest.h>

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

} // namespace JsonTextTests
