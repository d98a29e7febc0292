#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/TestFlight/TestersCsv.h"

namespace morvu::TestersCsvTests {

using TestersCSV::Row;

std::optional<std::string> none = std::nullopt;

// The description of the failed CLIError the text gets, or "" when it reads.
std::string refusal(std::string_view text) {
    try {
        TestersCSV::parse(text);
    } catch (const CLIError& e) {
        EXPECT_EQ(e.kind(), CLIError::Kind::failed);
        return e.description();
    }
    return "";
}

TEST(TestersCsv, ReadsNothingFromBlankTextsAndHeaders) {
    for (const char* text : {"", "\n\n\r\n", "First Name,Last Name,Email,Groups\n", "\xEF\xBB\xBF" "Email\n", " , ,\n"})
        EXPECT_TRUE(TestersCSV::parse(text).empty()) << text;
}

TEST(TestersCsv, TakesColumnsByPosition) {
    EXPECT_EQ(TestersCSV::parse("Email\na@example.com\n b@example.com \n"),
              (std::vector<Row>{{none, none, "a@example.com", {}}, {none, none, "b@example.com", {}}}));
    EXPECT_EQ(TestersCSV::parse("Ann,Lee,ann@example.com\n,Ray,ray@example.com,Beta; ;Alpha ;,ignored\n"),
              (std::vector<Row>{{"Ann", "Lee", "ann@example.com", {}}, {none, "Ray", "ray@example.com", {"Beta", "Alpha"}}}));
}

TEST(TestersCsv, OnlyTheFirstNonBlankRecordCanBeAHeader) {
    // a header cell that holds "@" is a tester
    EXPECT_EQ(TestersCSV::parse("email@example.com\n"), (std::vector<Row>{{none, none, "email@example.com", {}}}));
    // "E-mail" isn't the word: the line is a tester without an address
    EXPECT_EQ(refusal("First,Last,E-mail,Groups\nAnn,Lee,ann@example.com\n"), "Row 1 has no email: First,Last,E-mail,Groups");
    // a second header-looking line is read as a tester
    EXPECT_EQ(refusal("\nEmail\nEmail\n"), "Row 3 has no email: Email");
    // a header without an address column is not a header at all
    EXPECT_EQ(refusal("First Name,Last Name,Groups\n"), "Row 1 has no email: First Name,Last Name,Groups");
}

TEST(TestersCsv, CountsEveryLineInItsRowNumbers) {
    EXPECT_EQ(refusal("Email\n\nAnn,Lee\n"), "Row 3 has no email: Ann,Lee");
    // a line end inside quotes moves the records after it down
    EXPECT_EQ(refusal("Email\n\"Ann\nMarie\",Lee,ann@example.com\r\nBob,Ray\n"), "Row 4 has no email: Bob,Ray");
    // every kind of line end counts once; CR LF is one
    EXPECT_EQ(refusal("a@example.com\r\nb@example.com\rc@example.com\u2028Bob,Ray"), "Row 4 has no email: Bob,Ray");
    // the byte-order mark is not a line
    EXPECT_EQ(refusal("\xEF\xBB\xBFX,Y\n"), "Row 1 has no email: X,Y");
}

TEST(TestersCsv, ReadsASpreadsheetsQuotedCells) {
    const std::string text = "\"First Name\",\"Last Name\",\"Email\",\"Groups\"\r\n"
                             "\"O\"\"Brien, Pat\" , \"  Lee \",\"pat@example.com\",\"Beta;Friends\"\r\n"
                             "  \"Ann\nMarie\",Lee  ,ann@example.com,\r\n";
    EXPECT_EQ(TestersCSV::parse(text),
              (std::vector<Row>{{"O\"Brien, Pat", "  Lee ", "pat@example.com", {"Beta", "Friends"}},
                                {"Ann\nMarie", "Lee", "ann@example.com", {}}}));
    // a quote inside an unquoted cell is a character like any other
    EXPECT_EQ(TestersCSV::parse("Ann \"Annie\",Lee,a@example.com\n"),
              (std::vector<Row>{{"Ann \"Annie\"", "Lee", "a@example.com", {}}}));
    // and so is a quote carrying a combining mark, which is one character with it
    EXPECT_EQ(TestersCSV::parse("\"\u0301Ann\",Lee,a@example.com\n"),
              (std::vector<Row>{{"\"\u0301Ann\"", "Lee", "a@example.com", {}}}));
}

TEST(TestersCsv, RefusesAQuoteThatNeverCloses) {
    // Without the refusal the open quote would swallow Bob's line into Ann's address.
    EXPECT_EQ(refusal("Ann,Lee,\"ann@example.com\nBob,Ray,bob@example.com\n"), "Row 1 opens a quote that never closes.");
    EXPECT_EQ(refusal("Email\na@example.com\n\"b@example.com"), "Row 3 opens a quote that never closes.");
    // a closed quote at the very end is fine
    EXPECT_EQ(TestersCSV::parse("\"a@example.com\""), (std::vector<Row>{{none, none, "a@example.com", {}}}));
}

TEST(TestersCsv, ARefusalQuotesAShortHarmlessPieceOfTheRow) {
    // what the row holds reaches the terminal only without its control characters
    EXPECT_EQ(refusal("Ann\x1b[31m,\x07Lee\x1b]0;x\x07\n"), "Row 1 has no email: Ann[31m,Lee]0;x");
    // a long row is cut after its first sixty characters, never inside one
    const std::string long_(100000, 'x');
    const std::string cut = refusal(long_ + ",Lee\n");
    EXPECT_TRUE(cut == "Row 1 has no email: " + std::string(60, 'x') + "\u2026") << cut.size() << " bytes: " << cut.substr(0, 100);
    EXPECT_EQ(refusal(std::string(59, 'a') + "\u00e9\u00e9\n"), "Row 1 has no email: " + std::string(59, 'a') + "\u00e9\u2026");
    EXPECT_EQ(refusal(std::string(59, 'a') + "\u00e9\n"), "Row 1 has no email: " + std::string(59, 'a') + "\u00e9");
    EXPECT_EQ(refusal(std::string(59, 'a') + "e\u0301b\n"), "Row 1 has no email: " + std::string(59, 'a') + "e\u0301\u2026");
    // the cut counts what is shown: controls removed first
    EXPECT_EQ(refusal(std::string(50, '\x01') + "Ann,Lee\n"), "Row 1 has no email: Ann,Lee");
}

// The highest resident memory of this process since the last reset, in bytes; nothing where the
// system can't tell.
std::optional<std::size_t> peakMemory() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmHWM:")) return std::stoull(line.substr(6)) * 1024;
    return std::nullopt;
}

bool resetPeakMemory() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return clear.good();
}

TEST(TestersCsv, AHugeRowCostsAFewTimesItsSize) {
    // One line of 2 MiB without an address: read, refused, and quoted in part. Reading it once
    // cost 34 times its size, a list of every character's place.
    const std::string text = std::string(std::size_t{2} << 20, 'x') + ",Lee\n";
    if (!resetPeakMemory() || !peakMemory()) GTEST_SKIP() << "this system doesn't tell a process's peak memory";
    const std::size_t before = *peakMemory();
    const std::string said = refusal(text);
    const std::size_t grown = *peakMemory() - before;
    EXPECT_LT(grown, 8 * text.size()) << grown / text.size() << " times the text";
    EXPECT_TRUE(said.starts_with("Row 1 has no email: xxx") && said.size() < 100) << said.size() << " bytes";
}

TEST(TestersCsv, WritesTheHeaderGuardsAndQuotes) {
    EXPECT_EQ(TestersCSV::write({}), "First Name,Last Name,Email,Groups\n");
    EXPECT_EQ(TestersCSV::write({{"=SUM(A1)", "-12", "a@example.com", {"Beta", "Friends, Family"}},
                                 {"'=x", none, "b@example.com", {}}}),
              "First Name,Last Name,Email,Groups\n"
              "'=SUM(A1),-12,a@example.com,\"Beta;Friends, Family\"\n"
              "''=x,,b@example.com,\n");
}

TEST(TestersCsv, ReadsBackWhatItWrites) {
    const std::vector<Row> rows{
        {"Ann", "Lee", "ann@example.com", {"Beta", "Friends"}},
        {none, none, "+solo@example.com", {}},
        {"=cmd|'/c calc'!A0", "O\"Brien", "pat@example.com", {"Q,A"}},
        {"'=quoted", "Multi\nLine", "ml@example.com", {"@home"}},
        {"Zoë", "Ünal", "zoe@example.com", {"Früh"}},
    };
    EXPECT_EQ(TestersCSV::parse(TestersCSV::write(rows)), rows);
}

} // namespace morvu::TestersCsvTests
