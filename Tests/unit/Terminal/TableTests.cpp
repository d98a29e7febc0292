/*
 * Tests the table writers: CSV cells with their formula guard and quoting, the number check, money
 * cells, Markdown escaping and column alignment, and Table::printed, which strips control
 * characters for a terminal. csvCell obtains one written cell by making it the only header of a
 * CSV that has no rows. Two tests give the output to outside programs, python3's csv module and
 * cmark-gfm, and fail if either yields nothing; the others compare exact strings.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Core/Program.h"
#include "MorvuCLI/Format/Decimal.h"
#include "MorvuCLI/Terminal/Table.h"
#include "support/Fixtures.h"

namespace TableTests {

using morvu::Decimal;
using morvu::Table;
namespace CSV = morvu::CSV;

namespace {

// One cell written as the only cell of a one-line CSV, without its line end.
std::string csvCell(const std::string& cell) {
    // The cell goes in as the header with no rows, so the output is that single line and its line
    // feed.
    std::string text = CSV::write({cell}, {});
    EXPECT_TRUE(!text.empty() && text.back() == '\n');
    text.pop_back();
    return text;
}

} // namespace

TEST(CSVWrite, GuardsFormulasThenQuotes) {
    struct Case {
        std::string cell;
        std::string written;
    };
    // Quotes come after the guard: "=1,2" first becomes "'=1,2", and that comma then forces
    // quotes, with inner quotes doubled. Line breaks of every kind, including U+0085, U+2028 and
    // U+2029, force quotes too, while non-ASCII letters and emoji stay bare.
    const Case cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"crlf\r\nend", "\"crlf\r\nend\""},
        {"form\ffeed", "\"form\ffeed\""},
        {"next\u0085line", "\"next\u0085line\""},
        {"line\u2028sep", "\"line\u2028sep\""},
        {"para\u2029sep", "\"para\u2029sep\""},
        {"caf\u00e9 \U0001F428", "caf\u00e9 \U0001F428"},
        // The formula guard.
        {"=SUM(A1:A9)", "'=SUM(A1:A9)"},
        {"=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
        {"=1,2", "\"'=1,2\""},
        {"+cmd", "'+cmd"},
        {"@SUM(1)", "'@SUM(1)"},
        {"-", "'-"},
        {"--5", "'--5"},
        {"- 5", "'- 5"},
        {"-5 ", "'-5 "},
        {"\tindented", "'\tindented"},
        {"\rx", "\"'\rx\""},
        {"=\u0301", "'=\u0301"},
        // Numbers with a sign are left alone.
        {"-12.5", "-12.5"},
        {"+3.25", "+3.25"},
        {"-1e3", "-1e3"},
        {"+.5", "+.5"},
        {"-0x1p3", "-0x1p3"},
        {"-inf", "-inf"},
        {"-NaN", "-NaN"},
        // An already guarded cell gains one more apostrophe, so stripping one gives it back.
        {"'=x", "''=x"},
        {"'-", "''-"},
        {"''", "'''"},
        {"'", "'"},
        {"'a", "'a"},
        {"a=b", "a=b"},
    };
    // A signed cell escapes the guard only when CSV::isNumber accepts the whole cell, so "-5 "
    // with its trailing space is guarded while "-inf" is not.
    for (const auto& c : cases) EXPECT_EQ(csvCell(c.cell), c.written) << c.cell;
}

TEST(CSVWrite, LinesEndWithLineFeedAndRowsKeepTheirLength) {
    // Rows are neither padded nor cut to the header's width; an empty row writes an empty line.
    EXPECT_EQ(CSV::write({"a", "b"}, {{"1"}, {"1", "2", "3"}, {}}), "a,b\n1\n1,2,3\n\n");
    EXPECT_EQ(CSV::write({"Name", "Units"}, {}), "Name,Units\n");
    Table table{{"h"}, {{"v"}}};
    // Table::csv writes its header and rows the same way as CSV::write.
    EXPECT_EQ(table.csv(), "h\nv\n");
}

TEST(CSVNumber, WholeCellMustReadAsAFloatingPointNumber) {
    // Hexadecimal with a p exponent, inf, Infinity and nan all count, and so does 1e999, which is
    // out of range for a double.
    for (const char* number : {"0", "-5", "+3.25", "1.", ".5", "1e10", "2.5E-3", "0x1F", "0X1.8p3", "inf", "-Infinity",
                               "nan", "1e999"})
        EXPECT_TRUE(CSV::isNumber(number)) << number;
    // Any surrounding space, digit grouping, currency sign, trailing text or non-ASCII digit makes
    // the cell text rather than a number.
    for (const char* text : {"", "-", "+", " 5", "5 ", "1,000", "1e", "0x", "0xg", "+-5", "-+5", "0x-1", "1.2.3", "12abc",
                             "infinite", "$5", "\u0665"})
        EXPECT_FALSE(CSV::isNumber(text)) << text;
}

TEST(CSVWrite, ReadsBackThroughPythonsCsvModule) {
    struct Cell {
        std::string text;
        // A guarded cell gains exactly one apostrophe, so reading back and dropping it recovers
        // the original, "'=already" included.
        bool guarded; // a reader sees one leading apostrophe more
    };
    const std::vector<std::vector<Cell>> lines = {
        {{"Name", false}, {"Note", false}, {"Amount", false}},
        {{"Koala, the app", false}, {"said \"hello\"\nthen left", false}, {"-12.5", false}},
        {{"=HYPERLINK(\"http://evil\",\"click\")", true}, {"crlf\r\ninside", false}, {"+3", false}},
        {{"'=already", true}, {"@user", true}, {"-", true}},
        {{"caf\u00e9 \U0001F428", false}, {"", false}, {"'", false}},
        {{"\tTab", true}, {"ls\u2028ps\u2029nel\u0085", false}},
    };
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::vector<std::string> cells;
        for (const auto& cell : lines[i]) cells.push_back(cell.text);
        if (i == 0) header = cells;
        else rows.push_back(cells);
    }
    morvu::test::TempDir dir;
    auto csv = dir.write("rows.csv", Table{header, rows}.csv());
    // newline='' leaves embedded CR LF to the csv module, and the rows are printed as JSON so the
    // test can parse them with JsonText.
    auto script = dir.write("read.py",
                            "import csv, json, sys\n"
                            "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                            "    print(json.dumps(list(csv.reader(f))))\n");
    auto out = morvu::Program::output("python3", {script.string(), csv.string()});
    // The test needs python3 on the search path; with no output it stops here.
    ASSERT_TRUE(out) << "python3 couldn't read the CSV";
    auto read = morvu::JsonText::parse(*out);
    ASSERT_EQ(read.size(), lines.size()) << *out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(read[i].size(), lines[i].size()) << "line " << i;
        for (std::size_t j = 0; j < lines[i].size(); ++j) {
            const auto& cell = lines[i][j];
            EXPECT_EQ(read[i][j].get<std::string>(), (cell.guarded ? "'" : "") + cell.text) << "line " << i;
        }
    }
}

TEST(CSVMoney, RoundsToCentsHalfAwayFromZero) {
    // An absent amount writes an empty cell.
    EXPECT_EQ(CSV::money(std::nullopt), "");
    struct Case {
        const char* amount;
        const char* cell;
    };
    // Amounts are rounded to cents, half away from zero, and trailing zeros are dropped: 4.995
    // becomes 5.00 and is written "5", and -0.001 rounds to zero and is written "0", not "-0".
    // Since Decimal parses the text, 2.675 rounds up, as the decimal digits say.
    const Case cases[] = {
        {"4.995", "5"},    {"12.3", "12.3"},      {"12.30", "12.3"},  {"2.675", "2.68"}, // 2.675 is 2.67499… as a double
        {"0.125", "0.13"}, {"0.005", "0.01"},     {"1.004", "1"},     {"-4.995", "-5"},
        {"-0.001", "0"},   {"1234567.891", "1234567.89"}, {"10", "10"}, {"0", "0"},
        {"1e3", "1000"},
    };
    for (const auto& c : cases) {
        auto amount = Decimal::parse(c.amount);
        ASSERT_TRUE(amount) << c.amount;
        EXPECT_EQ(CSV::money(amount), c.cell) << c.amount;
    }
}

TEST(MarkdownText, EscapesTheTwelveCharactersAndBreaksLines) {
    struct Case {
        std::string cell;
        std::string escaped;
    };
    const Case cases[] = {
        {"a|b", "a\\|b"},
        {"\\|`*_[]<>~&!", "\\\\\\|\\`\\*\\_\\[\\]\\<\\>\\~\\&\\!"},
        {"# heading - item + 1. (x) {y} $ % ^ = \" '", "# heading - item + 1. (x) {y} $ % ^ = \" '"},
        {"two\nlines", "two<br>lines"},
        {"crlf\r\nonce", "crlf<br>once"},
        {"\n\n", "<br><br>"},
        {"a\rb\vc\fd\u0085e\u2028f\u2029g", "a<br>b<br>c<br>d<br>e<br>f<br>g"},
        {"caf\u00e9 \U0001F428", "caf\u00e9 \U0001F428"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Table::markdownText(c.cell), c.escaped) << c.cell;
}

TEST(TableMarkdown, WritesHeaderSeparatorAndRowsUnpadded) {
    // A cell that is empty writes as "|  |", and the extra fourth cell and the one-cell row keep
    // their lengths; only Units, whose cells are all numbers, gets the right-aligned "---:"
    // marker.
    Table table{{"Name", "Units", "Note"}, {{"a|b", "1", ""}, {"c", "2.5", "x\ny", "extra"}, {"d"}}};
    EXPECT_EQ(table.markdown(),
              "| Name | Units | Note |\n"
              "| --- | ---: | --- |\n"
              "| a\\|b | 1 |  |\n"
              "| c | 2.5 | x<br>y | extra |\n"
              "| d |\n");
    // With no rows only the header and separator are written, and no column is right-aligned.
    EXPECT_EQ((Table{{"A", "B"}, {}}).markdown(), "| A | B |\n| --- | --- |\n");
}

TEST(TableMarkdown, RightAlignsColumnsWhoseNonEmptyCellsAreNumbers) {
    struct Case {
        // A column is right-aligned when it has at least one non-empty cell and every non-empty
        // cell passes CSV::isNumber; empty and missing cells are ignored, so a column with no
        // values stays left-aligned.
        std::vector<std::string> column; // "~" marks a row too short to reach the column
        bool numeric;
    };
    const Case cases[] = {
        {{"1", "2.5", ""}, true},
        {{"-5", "1e3", "0x10", "~"}, true},
        {{"", ""}, false},
        {{"~", "~"}, false},
        {{}, false},
        {{"1", "x"}, false},
        {{"1", " 2"}, false},
        {{"$5", "6"}, false},
    };
    for (const auto& c : cases) {
        Table table{{"Key", "Value"}, {}};
        for (const auto& cell : c.column)
            table.rows.push_back(cell == "~" ? std::vector<std::string>{"k"} : std::vector<std::string>{"k", cell});
        auto text = table.markdown();
        // The separator is the second line of the output.
        auto separator = text.substr(text.find('\n') + 1);
        separator = separator.substr(0, separator.find('\n'));
        EXPECT_EQ(separator, c.numeric ? "| --- | ---: |" : "| --- | --- |") << ::testing::PrintToString(c.column);
    }
}

// A tester's note with a window title, a screen clear, a terminal reset and a C1 CSI (U+009B),
// between a tab and a line feed that are part of the text.
TEST(TablePrinted, OnATerminalCellsLoseTheirControlsButKeepTabsAndLineFeeds) {
    const std::string note = "\x1b]0;owned\x07\x1b[2J\x1b" "c\xC2\x9B" "Map\tis blank\nafter";
    // The second row starts with ESC before "=", so only after printing does it look like a
    // formula; its other cell has DEL, SOH and a trailing CR around "ok".
    const Table table{{"Kind", "Note"}, {{"crash", note}, {"\x1b=SUM(A1)", "\x7F\x01ok\r"}}};

    const Table redirected = table.printed(false);
    EXPECT_EQ(redirected.header, table.header);
    EXPECT_EQ(redirected.rows, table.rows) << "a pipe or a file gets every byte as it came";

    // For a terminal, ESC, BEL, the C1 CSI, DEL, SOH and CR are removed; tab and line feed stay,
    // and the visible remains of the sequences, such as "]0;owned", are kept as text.
    const Table shown = table.printed(true);
    EXPECT_EQ(shown.rows, (std::vector<std::vector<std::string>>{{"crash", "]0;owned[2JcMap\tis blank\nafter"},
                                                                 {"=SUM(A1)", "ok"}}));
    // The writers judge the text that is printed: the formula that only a control kept from
    // looking like one is guarded, and a cell that lost its carriage return needs no quotes.
    EXPECT_EQ(shown.csv(), "Kind,Note\n"
                           "crash,\"]0;owned[2JcMap\tis blank\nafter\"\n"
                           "'=SUM(A1),ok\n");
    // The Markdown writer escapes the leftover "[" and "]", while "=" is left as it is.
    EXPECT_EQ(shown.markdown(), "| Kind | Note |\n"
                                "| --- | --- |\n"
                                "| crash | \\]0;owned\\[2JcMap\tis blank<br>after |\n"
                                "| =SUM(A1) | ok |\n");
}

TEST(TableMarkdown, RendersAsATableThroughCmarkGfm) {
    // The Units column has an empty cell, yet it is still right-aligned because its other cells
    // are numbers, and that empty cell keeps the align attribute in the HTML.
    Table table{{"App", "Units", "Note", "Empty"},
                {{"a|b *not em*", "1", "two\nlines", ""},
                 {"<script> & [link](x)", "2.5", "", ""},
                 {"`code` ~~no~~ _x_", "", "back\\slash!", ""}}};
    morvu::test::TempDir dir;
    auto file = dir.write("table.md", table.markdown());
    // --unsafe lets the "<br>" line breaks through as HTML; everything else is escaped text.
    auto html = morvu::Program::output("cmark-gfm", {"-e", "table", "--unsafe", file.string()});
    // The test needs cmark-gfm on the search path; with no output it stops here.
    ASSERT_TRUE(html) << "cmark-gfm couldn't render the table";
    // Every escaped character comes back as literal text, with <, > and & turned into HTML
    // entities; only the <br> breaks remain as markup.
    EXPECT_EQ(*html,
              "<table>\n<thead>\n<tr>\n"
              "<th>App</th>\n<th align=\"right\">Units</th>\n<th>Note</th>\n<th>Empty</th>\n"
              "</tr>\n</thead>\n<tbody>\n"
              "<tr>\n<td>a|b *not em*</td>\n<td align=\"right\">1</td>\n<td>two<br>lines</td>\n<td></td>\n</tr>\n"
              "<tr>\n<td>&lt;script&gt; &amp; [link](x)</td>\n<td align=\"right\">2.5</td>\n<td></td>\n<td></td>\n</tr>\n"
              "<tr>\n<td>`code` ~~no~~ _x_</td>\n<td align=\"right\"></td>\n<td>back\\slash!</td>\n<td></td>\n</tr>\n"
              "</tbody>\n</table>\n");
}

} // namespace TableTests
