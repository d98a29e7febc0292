#include <gtest/gtest.h>

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "support/Run.h"

namespace ColumnsTests {

namespace Format = morvu::Format;
using morvu::TextStyle;
using Rows = std::vector<Format::Row>;

TEST(FormatTable, PadsToTheWidestCellButNeverTheLast) {
    EXPECT_EQ(Format::table({}), "");
    EXPECT_EQ(Format::table({{"a", "bb", "c"}, {"dddd", "e"}, {"f"}}),
              "a     bb  c\n"
              "dddd  e\n"
              "f");
    // An empty row stays an empty line.
    EXPECT_EQ(Format::table({{"x", "y"}, {}, {"zz", "w"}}), "x   y\n\nzz  w");
}

TEST(FormatTable, CountsVisibleCharacters) {
    TextStyle style{true};
    std::string bold = style.bold("ab"); // 2 characters, 11 bytes
    EXPECT_EQ(Format::table({{bold, "1"}, {"abcd", "2"}}), bold + "    1\nabcd  2");
    // "é" as e + combining accent and "ü" are one character each.
    EXPECT_EQ(Format::table({{"e\u0301t\u00FC", "1"}, {"abcde", "2"}}), "e\u0301t\u00FC    1\nabcde  2");
}

TEST(FormatSideBySide, ItemsAcrossWithTheirColumnsAligned) {
    Rows items = {{"SE", "59 kr"}, {"US", "$5"}, {"NO", "kr59"}, {"GB", "£4.99"}, {"JP", "¥800"}};
    // The spacer cell of two spaces sits between two separators: six spaces between items.
    EXPECT_EQ(Format::sideBySide(items, 2, 6),
              "  SE  59 kr      US  $5\n"
              "  NO  kr59       GB  £4.99\n"
              "  JP  ¥800");
    // A gap of 4 or less leaves the spacer empty.
    EXPECT_EQ(Format::sideBySide({{"a", "b"}, {"c", "d"}}, 2, 2), "  a  b    c  d");
    EXPECT_EQ(Format::sideBySide({}, 3, 6), "");
    // A count of items per line below one is taken as one.
    EXPECT_EQ(Format::sideBySide({{"a"}, {"b"}}, 0, 6), "  a\n  b");
}

namespace {

// What /bin/sh makes of a quoted word: the word is handed over in the argument vector and read
// by the shell with eval, which must find exactly one word.
std::string readBackByShell(const std::string& quoted) {
    auto result = morvu::test::Run({"-c", "eval \"set -- $1\"; [ $# -eq 1 ] || exit 3; printf %s \"$1\"", "_", quoted})
                      .program("/bin/sh")
                      .go();
    EXPECT_EQ(result.exit, 0) << quoted << "\n" << result.err;
    return result.out;
}

} // namespace

TEST(FormatShellWord, SafeWordsStayAndOthersAreQuoted) {
    struct Case {
        std::string word;
        std::string quoted;
    };
    for (const auto& c : std::vector<Case>{
             {"", "''"},
             {"abc-DEF_123", "abc-DEF_123"},
             {"@%+=:,./_-", "@%+=:,./_-"},
             {"key=value", "key=value"},
             {"=x", "'=x'"},
             {"with space", "'with space'"},
             {"it's", "'it'\\''s'"},
             {"'", "''\\'''"},
             {"caf\u00E9", "'caf\u00E9'"},
             {"$HOME", "'$HOME'"},
             {"`id`", "'`id`'"},
             // Control characters are left out, so a suggestion stays one clean line.
             {"a\nb", "ab"},
             {"a\tb c", "'ab c'"},
             {"\x1b]0;owned\x07\x1b[2Jx", "']0;owned[2Jx'"},
             {"k\xc2\x9b" "31m", "k31m"},
             {"\x7f\r", "''"},
             {"back\\slash", "'back\\slash'"},
             {"*", "'*'"},
             {"~", "'~'"},
             {"a;b|c&d", "'a;b|c&d'"},
             {"-n", "-n"},
         }) {
        std::string quoted = Format::shellWord(c.word);
        EXPECT_EQ(quoted, c.quoted) << c.word;
        EXPECT_EQ(readBackByShell(quoted), morvu::Unicode::withoutControls(c.word)) << quoted;
    }
}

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

} // namespace ColumnsTests
