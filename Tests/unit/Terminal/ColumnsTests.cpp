#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Terminal/Columns.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace ColumnsTests {

namespace Columns = morvu::Columns;
using morvu::TextStyle;
using Rows = std::vector<Columns::Row>;
using Lines = Columns::Lines;

TEST(ColumnsTable, PadsToTheWidestCellButNeverTheLast) {
    EXPECT_EQ(Columns::table({}), "");
    EXPECT_EQ(Columns::table({{"a", "bb", "c"}, {"dddd", "e"}, {"f"}}),
              "a     bb  c\n"
              "dddd  e\n"
              "f");
    // An empty row stays an empty line.
    EXPECT_EQ(Columns::table({{"x", "y"}, {}, {"zz", "w"}}), "x   y\n\nzz  w");
}

TEST(ColumnsTable, CountsVisibleCharacters) {
    TextStyle style{true};
    std::string bold = style.bold("ab"); // 2 characters, 11 bytes
    EXPECT_EQ(Columns::table({{bold, "1"}, {"abcd", "2"}}), bold + "    1\nabcd  2");
    // "é" as e + combining accent and "ü" are one character each.
    EXPECT_EQ(Columns::table({{"e\u0301t\u00FC", "1"}, {"abcde", "2"}}), "e\u0301t\u00FC    1\nabcde  2");
}

TEST(ColumnsSideBySide, ItemsAcrossWithTheirColumnsAligned) {
    Rows items = {{"SE", "59 kr"}, {"US", "$5"}, {"NO", "kr59"}, {"GB", "£4.99"}, {"JP", "¥800"}};
    // The spacer cell of two spaces sits between two separators: six spaces between items.
    EXPECT_EQ(Columns::sideBySide(items, 2, 6), (Lines{"  SE  59 kr      US  $5",
                                                       "  NO  kr59       GB  £4.99",
                                                       "  JP  ¥800"}));
    // A gap of 4 or less leaves the spacer empty.
    EXPECT_EQ(Columns::sideBySide({{"a", "b"}, {"c", "d"}}, 2, 2), Lines{"  a  b    c  d"});
    EXPECT_EQ(Columns::sideBySide({}, 3, 6), Lines{});
    // A count of items per line below one is taken as one.
    EXPECT_EQ(Columns::sideBySide({{"a"}, {"b"}}, 0, 6), (Lines{"  a", "  b"}));
}

TEST(ColumnsLines, DropsEmptyCellsAtTheEndOfARowOnly) {
    EXPECT_EQ(Columns::lines({}), Lines{});
    EXPECT_EQ(Columns::lines({{"a", "", "c", ""}, {"long", "x", "", ""}, {"", ""}}),
              (Lines{"a        c", "long  x", ""}));
}

TEST(ColumnsLines, MeasuresColumnsWithoutStyles) {
    const TextStyle styled{true};
    EXPECT_EQ(Columns::lines({{styled.bold("ab"), "x"}, {"abcd", "y"}}), (Lines{styled.bold("ab") + "    x", "abcd  y"}));
    EXPECT_EQ(TextStyle::forTerminal(Columns::table({{styled.bold("ab"), "x"}, {"abcd", "y"}})),
              "\x1b[1mab\x1b[22m    x\nabcd  y");
}

TEST(ColumnsLines, IndentedRows) {
    EXPECT_EQ(Columns::indented({{"a", "b"}, {"ccc", "d"}}), (Lines{"  a    b", "  ccc  d"}));
}

TEST(ColumnsShown, EveryCellIsFilteredBeforeItIsMeasured) {
    // A window title, an open colour and a NUL from outside; our own dot and dim stay.
    const TextStyle on{true};
    const std::string dot = on.green("\u25CF");
    const Rows rows{{dot + " \x1b]0;owned\x07Pro", on.dim("\x1b[31mid"), "x"}, {dot + " Basic", on.dim("id2"), "y"}};
    const Lines expected{dot + " ]0;ownedPro  " + on.dim("[31mid") + "  x", dot + " Basic        " + on.dim("id2") + "     y"};
    EXPECT_EQ(Columns::laidOut(rows), expected);
    EXPECT_EQ(Columns::nonEmpty(rows), expected);
    EXPECT_EQ(Columns::lines(rows), expected);
    EXPECT_EQ(Columns::aligned(rows, {2}), expected);
    EXPECT_EQ(Columns::sideBySide({{"\x1b[2JSE", "$1"}, {"US", "\x1b[33m$2"}}, 2, 4),
              Lines{"  [2JSE  $1    US  [33m$2"});
    // A cell that held only control characters is empty, so it leaves no blanks at the end.
    EXPECT_EQ(Columns::lines({{"a", "\x07\x1b"}}), Lines{"a"});
}

TEST(ColumnsShown, ATabOrALineFeedInACellShowsAsOneSpace) {
    // Names from outside: a tab would push the next columns out of line, and a line feed would
    // start a line at column 0 outside the table. CR LF is one break, so one space.
    const Rows rows{{"Ha\trbor", "2.0", "a"}, {"Two\nlines", "1.0", "b"}, {"Win\r\nNotes\t", "3.0", "c"}};
    const Lines expected{"Ha rbor     2.0  a", "Two lines   1.0  b", "Win Notes   3.0  c"};
    EXPECT_EQ(Columns::laidOut(rows), expected);
    EXPECT_EQ(Columns::lines(rows), expected);
    EXPECT_EQ(Columns::aligned(rows, {1}), expected);
    EXPECT_EQ(Columns::table(rows), "Ha rbor     2.0  a\nTwo lines   1.0  b\nWin Notes   3.0  c");
    // Our own styles around such a cell stay, and are not counted.
    const TextStyle on{true};
    EXPECT_EQ(Columns::laidOut({{on.bold("a\tb"), "x"}, {"abcd", "y"}}),
              (Lines{on.bold("a b") + "   x", "abcd  y"}));
}

TEST(ColumnsShown, EveryLineBreakShowsAsOneSpace) {
    // VT, FF, CR, NEL, LS and PS break a line as a line feed does; CR LF is one break. None may
    // join two words or stand raw inside an aligned row.
    struct Case {
        const char* name;
        std::string cell;
    };
    const std::vector<Case> cases{
        {"LF", "E\nF"},          {"VT", "E\vF"},          {"FF", "E\fF"},          {"CR", "E\rF"},
        {"CR LF", "E\r\nF"},     {"NEL", "E\u0085F"},     {"LS", "E\u2028F"},      {"PS", "E\u2029F"},
        {"tab", "E\tF"},
    };
    for (const auto& c : cases) {
        const Rows rows{{c.cell, "1"}, {"Long", "2"}};
        const Lines expected{"E F   1", "Long  2"};
        EXPECT_EQ(Columns::laidOut(rows), expected) << c.name;
        EXPECT_EQ(Columns::lines(rows), expected) << c.name;
        EXPECT_EQ(Columns::aligned(rows, {1}), expected) << c.name;
    }
    // Two breaks in a row are two spaces (one each), and LF CR is two breaks.
    EXPECT_EQ(Columns::table({{"a\n\rb", "x"}, {"a\u2028\u2029b", "y"}}), "a  b  x\na  b  y");
    // A NEL among our own styles: the styles stay, the break is a space.
    const TextStyle on{true};
    EXPECT_EQ(Columns::laidOut({{on.bold("a\u0085b"), "x"}}), (Lines{on.bold("a b") + "  x"}));
}

} // namespace ColumnsTests
