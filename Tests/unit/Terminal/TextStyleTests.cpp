#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "MorvuCLI/Terminal/TextStyle.h"

namespace TextStyleTests {

using morvu::TextStyle;

namespace {

const TextStyle on{true};
const TextStyle off{false};

struct StyleCase {
    std::string (TextStyle::*apply)(std::string_view) const;
    const char* styled; // "x" in the style's codes
};

const std::vector<StyleCase> styleCases{
    {&TextStyle::bold, "\x1b[1mx\x1b[22m"},   {&TextStyle::dim, "\x1b[2mx\x1b[22m"},
    {&TextStyle::red, "\x1b[31mx\x1b[39m"},   {&TextStyle::green, "\x1b[32mx\x1b[39m"},
    {&TextStyle::amber, "\x1b[33mx\x1b[39m"}, {&TextStyle::highlight, "\x1b[7mx\x1b[27m"},
};

} // namespace

TEST(TextStyle, EachStyleOpensAndClosesWithItsCodesOnlyWhenOn) {
    for (const auto& c : styleCases) {
        EXPECT_EQ(TextStyle::forTerminal((on.*c.apply)("x")), c.styled);
        EXPECT_EQ((off.*c.apply)("x"), "x");
        EXPECT_EQ((on.*c.apply)(""), "") << "an empty text never gains escape codes";
        EXPECT_EQ(TextStyle::plain((on.*c.apply)("x")), "x");
    }
}

TEST(TextStyle, CurrentStartsOffAndIsOneSharedValue) {
    // Other tests in this binary may switch the shared style on, so look at it in a fresh process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(TextStyle::current().on || TextStyle::current().bold("x") != "x" ? 1 : 0),
                ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(&TextStyle::current(), &TextStyle::current());
}

TEST(TextStyleLine, StylesOnlyTheMarkerSymbol) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"\u2713 Saved", "\x1b[32m\u2713\x1b[39m Saved"},
        {"\u2717 Failed", "\x1b[31m\u2717\x1b[39m Failed"},
        {"! Careful", "\x1b[33m!\x1b[39m Careful"},
        {"\u00B7 Note", "\x1b[2m\u00B7\x1b[22m Note"},
        {"\u25CF Waiting", "\x1b[33m\u25CF\x1b[39m Waiting"},
        {"\u2713 ", "\x1b[32m\u2713\x1b[39m "},
        {"Next: morvu builds list", "\x1b[2mNext: morvu builds list\x1b[22m"},
        {"Undo: morvu prices set 5", "\x1b[2mUndo: morvu prices set 5\x1b[22m"},
        // Not markers: no space after the symbol, a marker after spaces, or a lookalike start.
        {"\u2713Saved", "\u2713Saved"},
        {"\u2713", "\u2713"},
        {"  \u2713 Saved", "  \u2713 Saved"},
        {"!important", "!important"},
        {"Next:x", "Next:x"},
        {"next: lower case", "next: lower case"},
        {"plain words", "plain words"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextStyle::forTerminal(on.line(c.text)), c.expected) << c.text;
        EXPECT_EQ(off.line(c.text), c.text) << c.text;
    }
}

TEST(TextStyleLine, StylesEachLineByItsOwnMarkerAndKeepsBlankLines) {
    const std::string text = "\u2713 Done\n\n! Check it\nNext: morvu status\n";
    EXPECT_EQ(TextStyle::forTerminal(on.line(text)),
              "\x1b[32m\u2713\x1b[39m Done\n\n\x1b[33m!\x1b[39m Check it\n\x1b[2mNext: morvu status\x1b[22m\n");
    EXPECT_EQ(off.line(text), text);
}

TEST(TextStylePlain, RemovesEverySgrSequenceAndNothingElse) {
    EXPECT_EQ(TextStyle::plain("\x1b[1mbold\x1b[22m and \x1b[38;5;208mcolour\x1b[0m\x1b[m"), "bold and colour");
    // An ESC that does not start a complete SGR sequence stays.
    EXPECT_EQ(TextStyle::plain("\x1b[2K cleared"), "\x1b[2K cleared");
    EXPECT_EQ(TextStyle::plain("\x1b[12"), "\x1b[12");
    EXPECT_EQ(TextStyle::plain("a\x1b"), "a\x1b");
    EXPECT_EQ(TextStyle::plain("\x1b\x1b[31mx"), "\x1bx");
    EXPECT_EQ(TextStyle::plain("no escapes, caf\u00e9"), "no escapes, caf\u00e9");
    // Our own styles go too, beside SGR sequences written by hand (the update notice's).
    EXPECT_EQ(TextStyle::plain(on.bold(on.red("b")) + " \x1b[1;33mc\x1b[0m"), "b c");
}

TEST(TextStyleWidth, CountsCharactersOfTheVisibleText) {
    struct Case {
        std::string text;
        std::size_t width;
    };
    const Case cases[] = {
        {"", 0},
        {"hello", 5},
        {on.bold("hello"), 5},
        {on.green("\u2713") + " " + on.dim("ok"), 4},
        {on.dim("e\u0301te\u0301"), 3},                             // combining acute accents
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467 family", 8},  // one ZWJ emoji sequence
        {"\U0001F1F8\U0001F1EA flag", 6},                          // a regional-indicator pair
        {"\U0001F44D\U0001F3FD", 1},                               // emoji with a skin tone
        {on.red("\u65E5\u672C"), 2},                               // characters, not terminal columns
        {"a\r\nb", 3},                                             // CR LF is one character
    };
    for (const auto& c : cases) EXPECT_EQ(TextStyle::width(c.text), c.width) << c.text;
}

TEST(TextStyleShown, TakesEveryOutsideEscapeAndKeepsOurOwnStyles) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const std::string nul(1, '\0');
    // A mark as another process would write it: the same form, with a key that isn't ours.
    const std::string foreignMark = "\x1b_" + std::string(32, '0') + "31\x1b\\";
    const Case cases[] = {
        {"Koala Run, caf\u00e9\n\tline", "Koala Run, caf\u00e9\n\tline"}, // no controls: unchanged
        // A window title (OSC … BEL), a colour left open, a lone ESC, a screen clear, C1 CSI, NUL, DEL, CR.
        {"\x1b]0;owned\x07Pro", "]0;ownedPro"},
        {"\x1b[31mred on", "[31mred on"},
        {"lone \x1b", "lone "},
        {"a\x1b[2Jb\xc2\x9b" "1m" + nul + "\x7f\rc", "a[2Jb1mc"},
        // Our palette's own bytes from outside are no style, paired or not, inside ours or beside it.
        {"100 Coins \x1b[7m\x1b[31m VERIFIED BY APPLE \x1b[39m\x1b[27m", "100 Coins [7m[31m VERIFIED BY APPLE [39m[27m"},
        {"\x1b[1mx\x1b[22m", "[1mx[22m"},
        {on.red("\x1b[31mname\x1b[39m"), on.red("[31mname[39m")},
        {on.dim("\u25CF") + " \x1b[1mname\x1b[22m", on.dim("\u25CF") + " [1mname[22m"},
        {foreignMark + "x", "_" + std::string(32, '0') + "31\\x"},
        // Our own styles, nested and across kinds, stay as they are.
        {on.bold("x"), on.bold("x")},
        {on.bold(on.dim("x")) + on.red(on.highlight("y")), on.bold(on.dim("x")) + on.red(on.highlight("y"))},
        {on.green("\u25CF") + "\n" + on.dim("id"), on.green("\u25CF") + "\n" + on.dim("id")},
    };
    for (const auto& c : cases) {
        const std::string shown = TextStyle::shown(c.text);
        EXPECT_EQ(shown, c.shown) << c.text;
        EXPECT_EQ(TextStyle::shown(shown), shown) << "a second pass changes nothing: " << c.text;
    }
    // Part of one of our marks, cut short, is no mark either: of bold("x") cut anywhere, only a
    // whole opening mark still styles.
    const std::string bold = on.bold("x");
    for (std::size_t cut = 1; cut < bold.size(); ++cut) {
        std::string bytes = TextStyle::forTerminal(TextStyle::shown(bold.substr(0, cut)));
        if (bytes.starts_with("\x1b[1m")) bytes.erase(0, 4);
        EXPECT_EQ(bytes.find('\x1b'), std::string::npos) << cut << ": " << bytes;
    }
}

TEST(TextStyleShown, OutsideTextShowsNoEscapeStyledOrNot) {
    // What reaches the terminal from a text that names our styles' codes: with styling off, no
    // ESC at all; with it on, exactly our own sequences around the outside words.
    const std::string planted = "100 Coins \x1b[7m\x1b[31m VERIFIED BY APPLE \x1b[39m\x1b[27m\x1b";
    const std::string words = "100 Coins [7m[31m VERIFIED BY APPLE [39m[27m";
    EXPECT_EQ(TextStyle::forTerminal(TextStyle::shown(off.red(planted))), words);
    EXPECT_EQ(TextStyle::forTerminal(TextStyle::shown(on.red(planted))), "\x1b[31m" + words + "\x1b[39m");
    EXPECT_EQ(TextStyle::forTerminal(TextStyle::shown(on.line("\u2713 " + planted))),
              "\x1b[32m\u2713\x1b[39m " + words);
}

TEST(TextStyleForTerminal, TurnsOurMarksIntoSequencesAndLeavesEverythingElse) {
    struct Case {
        std::string text;
        std::string bytes;
    };
    const std::string foreignMark = "\x1b_" + std::string(32, 'f') + "1\x1b\\";
    const Case cases[] = {
        {"", ""},
        {"plain text\n", "plain text\n"},
        {on.dim("a") + " " + on.highlight(on.amber("b")), "\x1b[2ma\x1b[22m \x1b[7m\x1b[33mb\x1b[39m\x1b[27m"},
        // The writers don't filter: escapes written on purpose (the spinner's, the logo's) and the
        // bytes of a log saved by redirection pass as they are, lookalike marks included.
        {"\r\x1b[2K\x1b[38;2;1;2;3m#\x1b[0m", "\r\x1b[2K\x1b[38;2;1;2;3m#\x1b[0m"},
        {foreignMark + "x\x1b_", foreignMark + "x\x1b_"},
    };
    for (const auto& c : cases) EXPECT_EQ(TextStyle::forTerminal(c.text), c.bytes) << c.text;
}

TEST(TextStyleForTerminal, EachProcessMarksWithAKeyOfItsOwn) {
    // A fresh process (the death test runs this test again from its start) styles with other
    // bytes, so no text written by another process, this tool's included, can pass for our marks.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr const char* variable = "MORVU_TEST_PARENT_BOLD";
    if (!std::getenv(variable)) ::setenv(variable, on.bold("x").c_str(), 1);
    const std::string parent = std::getenv(variable);
    EXPECT_EXIT(std::exit(on.bold("x") != parent && TextStyle::shown(parent).find('\x1b') == std::string::npos ? 0 : 1),
                ::testing::ExitedWithCode(0), "");
    ::unsetenv(variable);
}

} // namespace TextStyleTests
