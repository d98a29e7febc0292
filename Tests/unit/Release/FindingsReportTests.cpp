/*
 * Tests FindingsReport, which orders findings, renders them as a JSON document or as one terminal
 * line each, and decides whether they fail the run. found builds every finding under the rule word
 * "limit" with an en-US locale by default, and messages reduces a list to its texts so order
 * checks stay short.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Release/FindingsReport.h"

namespace morvu::FindingsReportTests {
namespace {

using Level = Finding::Level;

Finding found(Level level, std::string message, std::optional<std::string> locale = "en-US") {
    return {level, "limit", std::move(locale), std::move(message)};
}

std::vector<std::string> messages(const std::vector<Finding>& findings) {
    std::vector<std::string> out;
    for (const auto& finding : findings) out.push_back(finding.message);
    return out;
}

// The sort is by level only and is stable: findings of the same level keep their input order.
TEST(FindingsReportOrder, ErrorsFirstThenWarningsThenNotesKeepingTheirOrderWithinALevel) {
    auto ordered = FindingsReport::ordered({found(Level::warning, "w1"), found(Level::error, "e1"),
                                            found(Level::note, "n1"), found(Level::error, "e2"),
                                            found(Level::warning, "w2")});
    EXPECT_EQ(messages(ordered), (std::vector<std::string>{"e1", "e2", "w1", "w2", "n1"}));
    EXPECT_TRUE(FindingsReport::ordered({}).empty());
}

TEST(FindingsReportDocument, ListsTheFindingsAndLeavesOutAnAbsentLanguage) {
    // Each finding's keys come out in alphabetical order, and "locale" is left out entirely when a
    // finding has none.
    EXPECT_EQ(FindingsReport::document({}), R"({"findings":[]})");
    EXPECT_EQ(FindingsReport::document({found(Level::warning, "w", std::nullopt), found(Level::error, "e")}),
              R"({"findings":[{"level":"warning","message":"w","rule":"limit"},)"
              R"({"level":"error","locale":"en-US","message":"e","rule":"limit"}]})");
}

TEST(FindingsReportLine, LeadsWithTheLevelsMarker) {
    EXPECT_EQ(FindingsReport::line(found(Level::error, "en-US: name is under 2 characters.")),
              "\u2717 en-US: name is under 2 characters.");
    // Each level has a marker: a cross for errors, "!" for warnings and a middle dot for notes.
    EXPECT_EQ(FindingsReport::line(found(Level::warning, "w")), "! w");
    EXPECT_EQ(FindingsReport::line(found(Level::note, "n")), "\u00b7 n");
}

TEST(FindingsReportLine, ShowsAMessageWithoutControlCharacters) {
    // A language or a text from App Store Connect can stand in a message. The finding is one line:
    // a break or a tab in it is a space, so no line of it passes for a finding of its own.
    EXPECT_EQ(FindingsReport::line(found(Level::error, "xx\x1b]0;owned\x07\x1b[2J\xc2\x9b" "1m: no name.\n\tthen")),
              "\u2717 xx]0;owned[2J1m: no name.  then");
    // A CR LF pair becomes a single space, while a lone CR and the line separator U+2028 each
    // become one space, so "\r\n" and "\r" both leave exactly one gap.
    EXPECT_EQ(FindingsReport::line(found(Level::note, "a\r\n\u2713 b\u2028c\rd")), "\u00b7 a \u2713 b c d");
}

// Any error fails the run, and its message counts only the errors, even under strict mode with
// warnings present. Warnings fail the run only with strict mode, and notes never do. A count of
// one takes the singular, and every failure exits with code 1.
TEST(FindingsReportFailure, CountsErrorsOrWithStrictWarnings) {
    struct Case {
        std::vector<Finding> findings;
        bool strict;
        std::optional<std::string> description;
    };
    const auto error = found(Level::error, "e");
    const auto warning = found(Level::warning, "w");
    const auto note = found(Level::note, "n");
    const std::vector<Case> cases{
        {{}, true, std::nullopt},
        {{note, note}, true, std::nullopt},
        {{warning, warning}, false, std::nullopt},
        {{warning, warning, note}, true, "2 warnings, with --strict."},
        {{warning}, true, "1 warning, with --strict."},
        {{warning, error}, false, "1 error to fix."},
        {{error, warning, error}, true, "2 errors to fix."},
    };
    for (const auto& c : cases) {
        auto failure = FindingsReport::failure(c.findings, c.strict);
        ASSERT_EQ(failure.has_value(), c.description.has_value()) << c.findings.size() << " findings";
        if (!failure) continue;
        EXPECT_EQ(failure->description(), *c.description);
        EXPECT_EQ(failure->exitCode(), 1);
    }
    std::vector<Finding> many(1234, error);
    // Counts are written with a thousands separator, so 1234 errors read "1,234".
    EXPECT_EQ(FindingsReport::failure(many, false)->description(), "1,234 errors to fix.");
}

} // namespace
} // namespace morvu::FindingsReportTests
