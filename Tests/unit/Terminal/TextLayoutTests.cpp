#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Terminal/TextLayout.h"

namespace TextLayoutTests {

using morvu::TextStyle;
using Lines = morvu::TextLayout::Lines;
namespace TextLayout = morvu::TextLayout;

namespace {
const TextStyle on{true};
const TextStyle off{false};
} // namespace

TEST(TextLayoutLabelled, AlignsValuesTwoSpacesAfterTheLongestLabel) {
    // Labels of 4 and 9 characters: the values start in column 11.
    auto lines = TextLayout::labelled({{"Name", "Koala Run"}, {"Languages", "en-US\nde-DE"}, {"Note", ""}}, off);
    EXPECT_EQ(lines, (Lines{"Name       Koala Run", "Languages  en-US", "           de-DE", "Note       "}));
}

TEST(TextLayoutLabelled, DimsLabelsWhenOnAndKeepsTheColumn) {
    auto lines = TextLayout::labelled({{"Age", "4+"}, {"State", "\n"}}, on);
    EXPECT_EQ(lines, (Lines{on.dim("Age") + "    4+", on.dim("State") + "  ", "       "}));
    EXPECT_EQ(TextStyle::forTerminal(lines[0]), "\x1b[2mAge\x1b[22m    4+");
    EXPECT_TRUE(TextLayout::labelled({}, on).empty());
}

TEST(TextLayoutLabelled, MeasuresLabelsWithTheStylingTheyCarry) {
    // A label styled by the caller counts its escape codes too (12 characters here).
    const std::string styled = on.red("ab");
    auto lines = TextLayout::labelled({{styled, "x"}, {"c", "y"}}, off);
    EXPECT_EQ(lines, (Lines{styled + "  x", "c" + std::string(13, ' ') + "y"}));
}

TEST(TextLayoutSection, BoldTitleThenIndentedLines) {
    EXPECT_EQ(TextLayout::section("Builds", {"1.0 (3)", ""}, on), (Lines{on.bold("Builds"), "  1.0 (3)", "  "}));
    EXPECT_EQ(TextLayout::section("Builds", {}, off), (Lines{"Builds"}));
}

TEST(TextLayoutSection, EmptyLinesMayStayEmpty) {
    EXPECT_EQ(TextLayout::section("Title", {"one", "", "two"}, off, TextLayout::EmptyLines::kept),
              (Lines{"Title", "  one", "", "  two"}));
    EXPECT_EQ(TextLayout::section("Title", {}, on, TextLayout::EmptyLines::kept), Lines{on.bold("Title")});
}

TEST(TextLayoutJoined, OneEmptyLineBetweenNonEmptyBlocks) {
    EXPECT_EQ(TextLayout::joined({{}, {"a"}, {}, {"b", "c"}}), (Lines{"a", "", "b", "c"}));
    EXPECT_EQ(TextLayout::joined({{"a", ""}, {"b"}}), (Lines{"a", "", "", "b"})) << "blank lines inside a block stay";
    EXPECT_TRUE(TextLayout::joined({{}, {}}).empty());
    EXPECT_TRUE(TextLayout::joined({}).empty());
}

TEST(TextLayoutPage, IdentifiersEndFlushWithTheWidestBodyLine) {
    // Widest body line: "  Version 1.2.3 is live" (23 characters, styling not counted).
    auto lines = TextLayout::page("Koala", "id 42", {{on.bold("Store"), "  Version " + on.green("1.2.3") + " is live"}, {"x"}}, off);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "Koala" + std::string(13, ' ') + "id 42");
    EXPECT_EQ(lines[0].size(), 23u);
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5], "x");
}

TEST(TextLayoutPage, NarrowBodyLeavesThreeSpacesAndStylesWhenOn) {
    EXPECT_EQ(TextLayout::page("Koala Run", "com.koala", {{"short"}}, off),
              (Lines{"Koala Run   com.koala", "", "short"}));
    EXPECT_EQ(TextLayout::page("Koala Run", "com.koala", {{"short"}}, on),
              (Lines{on.bold("Koala Run") + "   " + on.dim("com.koala"), "", "short"}));
    // The gap never drops below three, also when the body is exactly as wide as title and ids.
    EXPECT_EQ(TextLayout::page("ab", "cd", {{"abcde"}}, off)[0], "ab   cd");
    EXPECT_EQ(TextLayout::page("ab", "cd", {{"abcdefgh"}}, off)[0], "ab    cd");
}

TEST(TextLayoutPage, HeaderAloneWithoutBodyOrIds) {
    EXPECT_EQ(TextLayout::page("Koala", "id", {}, off), (Lines{"Koala   id"}));
    EXPECT_EQ(TextLayout::page("Koala", "id", {{}, {}}, off), (Lines{"Koala   id"}));
    EXPECT_EQ(TextLayout::page("Koala", "", {{"body"}}, on), (Lines{on.bold("Koala"), "", "body"}));
}

TEST(TextLayoutPad, PadsToTheVisibleWidthAndNeverCuts) {
    EXPECT_EQ(TextLayout::pad("ab", 4), "ab  ");
    EXPECT_EQ(TextLayout::pad(on.red("ab"), 4), on.red("ab") + "  ");
    EXPECT_EQ(TextLayout::pad("e\u0301\U0001F1F8\U0001F1EA", 3), "e\u0301\U0001F1F8\U0001F1EA ");
    EXPECT_EQ(TextLayout::pad("abcdef", 3), "abcdef");
    EXPECT_EQ(TextLayout::pad("", 0), "");
}

TEST(TextLayoutTrailingSpaces, DropsOnlySpacesAtTheEnd) {
    struct Case {
        const char* in;
        const char* out;
    };
    for (auto c : std::initializer_list<Case>{
             {"  a  b   ", "  a  b"}, {"    ", ""}, {"", ""}, {"tab\t ", "tab\t"}, {"\u00a0 ", "\u00a0"}, {"x", "x"}}) {
        EXPECT_EQ(TextLayout::withoutTrailingSpaces(c.in), c.out) << c.in;
    }
    // Spaces inside a styled cell stay: only what follows the last style ending is dropped.
    EXPECT_EQ(TextLayout::withoutTrailingSpaces(on.dim("a ") + "  "), on.dim("a "));
}

TEST(TextLayoutShown, EveryPieceOfOutsideTextIsFilteredBeforeItIsStyledOrMeasured) {
    // A window title and an open colour from outside, beside our own styles.
    const std::string title = "\x1b]0;owned\x07Pro";
    const std::string red = "\x1b[31mred";
    auto tidy = [](const Lines& lines) {
        for (const auto& line : lines) EXPECT_EQ(TextStyle::plain(line).find('\x1b'), std::string::npos) << line;
    };

    // Labels and each value line, measured after the filter: "]0;ownedPro" is 11 characters.
    auto labelled = TextLayout::labelled({{title, red + "\n\x07" + red}, {"On sale", on.green("yes")}}, on);
    EXPECT_EQ(labelled, (Lines{on.dim("]0;ownedPro") + "  [31mred", std::string(13, ' ') + "[31mred",
                               on.dim("On sale") + "      " + on.green("yes")}));

    auto section = TextLayout::section(title, {red, on.dim(red)}, on);
    EXPECT_EQ(section, (Lines{on.bold("]0;ownedPro"), "  [31mred", "  " + on.dim("[31mred")}));

    auto joined = TextLayout::joined({{on.bold(title)}, {on.amber(red) + " " + on.dim("5% more")}});
    EXPECT_EQ(joined, (Lines{on.bold("]0;ownedPro"), "", on.amber("[31mred") + " " + on.dim("5% more")}));

    // The header's gap counts the title and the identifiers as they are shown.
    auto page = TextLayout::page(title, "\x1b[2J" "id", {{"a line of 20 letters"}}, off);
    EXPECT_EQ(page, (Lines{"]0;ownedPro    [2Jid", "", "a line of 20 letters"}));
    EXPECT_EQ(TextLayout::page("T", "id\x07", {{std::string(9, 'x') + "\x1b"}}, off)[0], "T      id");

    EXPECT_EQ(TextLayout::pad("ab\x1b\x07", 4), "ab  ");
    for (const auto& lines : {labelled, section, joined, page}) tidy(lines);
}

TEST(TextLayoutOneLine, EveryLineBreakAndTabOfATitleLabelOrLineShowsAsOneSpace) {
    // Each break of outside text, and the tab: a line of its own would pass for one of ours (a
    // "Next:" hint), and a break the filter took would run two words together.
    for (const std::string brk : {"\n", "\v", "\f", "\r", "\r\n", "\u0085", "\u2028", "\u2029", "\t"}) {
        const std::string forged = "Pro" + brk + "Next: morvu products delete coins.100";
        const std::string shown = "Pro Next: morvu products delete coins.100";
        SCOPED_TRACE(testing::PrintToString(brk));

        EXPECT_EQ(TextLayout::section(forged, {forged}, on), (Lines{on.bold(shown), "  " + shown}));
        EXPECT_EQ(TextLayout::section(forged, {forged}, off, TextLayout::EmptyLines::kept),
                  (Lines{shown, "  " + shown}));
        EXPECT_EQ(TextLayout::joined({{on.bold(forged)}, {forged}}), (Lines{on.bold(shown), "", shown}));
        EXPECT_EQ(TextLayout::page(forged, "id" + brk + "2", {{"x"}}, off)[0], shown + "   id 2");
        EXPECT_EQ(TextLayout::labelled({{forged, "1"}, {"Kind", "x"}}, off),
                  (Lines{shown + "  1", "Kind" + std::string(shown.size() - 2, ' ') + "x"}));
        EXPECT_EQ(TextLayout::pad(forged, 45), shown + "    ");
    }
}

TEST(TextLayoutOneLine, AValueSplitsAtLineFeedsAndShowsEveryOtherBreakAsASpace) {
    // A line feed (CR LF as one) continues the value on a line of its own, under its first one.
    EXPECT_EQ(TextLayout::labelled({{"Notes", "one\r\ntwo\nthree\r\n"}}, off),
              (Lines{"Notes  one", "       two", "       three", "       "}));
    EXPECT_EQ(TextLayout::labelled({{"Notes", "a\rb\vc\fd\u0085e\u2028f\u2029g\th"}}, off),
              (Lines{"Notes  a b c d e f g h"}));
}

} // namespace TextLayoutTests
