#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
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
        EXPECT_EQ((on.*c.apply)("x"), c.styled);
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
        EXPECT_EQ(on.line(c.text), c.expected) << c.text;
        EXPECT_EQ(off.line(c.text), c.text) << c.text;
    }
}

TEST(TextStyleLine, StylesEachLineByItsOwnMarkerAndKeepsBlankLines) {
    const std::string text = "\u2713 Done\n\n! Check it\nNext: morvu status\n";
    EXPECT_EQ(on.line(text),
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

TEST(TextStyleShown, TakesOutsideControlsAndKeepsOurOwnPairedStyles) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const std::string nul(1, '\0');
    const Case cases[] = {
        {"Koala Run, caf\u00e9\n\tline", "Koala Run, caf\u00e9\n\tline"}, // no controls: unchanged
        // A window title (OSC … BEL), a colour left open, a screen clear, C1 CSI, NUL, DEL, CR.
        {"\x1b]0;owned\x07Pro", "]0;ownedPro"},
        {"\x1b[31mred on", "[31mred on"},
        {"a\x1b[2Jb\xc2\x9b" "1m" + nul + "\x7f\rc", "a[2Jb1mc"},
        // Our own styles, nested and across kinds, stay as they are.
        {on.bold("x"), on.bold("x")},
        {on.bold(on.dim("x")) + on.red(on.highlight("y")), on.bold(on.dim("x")) + on.red(on.highlight("y"))},
        {on.green("\u25CF") + " " + on.dim("id"), on.green("\u25CF") + " " + on.dim("id")},
        // A lone opening of our own codes from outside goes, inside our style or beside it.
        {on.red("\x1b[31mname"), on.red("[31mname")},
        {on.dim("\u25CF") + " \x1b[1mname", on.dim("\u25CF") + " [1mname"},
        // A closing code with nothing open, and codes or forms we never write.
        {"\x1b[39mx\x1b[22m", "[39mx[22m"},
        {"\x1b[1;31mx\x1b[39m", "[1;31mx[39m"},
        {"\x1b[0mx\x1b[4my\x1b[24m", "[0mx[4my[24m"},
        {"\x1b[1mx\x1b[39m", "[1mx[39m"}, // an opening closed by another kind's code
    };
    for (const auto& c : cases) {
        const std::string shown = TextStyle::shown(c.text);
        EXPECT_EQ(shown, c.shown) << c.text;
        EXPECT_EQ(TextStyle::shown(shown), shown) << "a second pass changes nothing: " << c.text;
    }
}

TEST(TextStyleShown, WhatStaysAlwaysClosesAgain) {
    // Outside text that brings a pair of our own codes keeps it, but never more than it closes:
    // after the text, no style of any kind is left on.
    // An outside opening before one of our styles of its kind may take our closing code, and ours
    // then shows as text: untidy, never open.
    for (std::string text : {std::string("\x1b[31mred\x1b[39m tail"), std::string("\x1b[1m\x1b[1mx\x1b[22m"),
                             on.amber("\x1b[33m\x1b[7mx\x1b[39m"), "\x1b[31mred " + on.amber("5%")}) {
        const std::string shown = TextStyle::shown(text);
        for (const auto& [open, close] : std::vector<std::pair<std::string, std::string>>{
                 {"\x1b[1m", "\x1b[22m"}, {"\x1b[31m", "\x1b[39m"}, {"\x1b[33m", "\x1b[39m"}, {"\x1b[7m", "\x1b[27m"}}) {
            const auto opened = shown.rfind(open);
            if (opened != std::string::npos) {
                EXPECT_NE(shown.find(close, opened), std::string::npos) << shown;
            }
        }
        EXPECT_EQ(TextStyle::plain(shown).find('\x1b'), std::string::npos) << shown;
    }
}

} // namespace TextStyleTests
