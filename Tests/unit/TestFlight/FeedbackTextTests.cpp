/*
 * Checks what TestFlightText prints to the terminal for feedback and daily session counts, and the
 * spreadsheet tables built by Feedback::table and TestFlightSessions::table. Each test pins the
 * local zone and renders the shared three-item `page` against a fixed `now`. With TextStyle{false}
 * the lines come out plain. With TextStyle{true} they carry style marks, which `terminal` turns
 * into escape sequences so the test can compare exact bytes. Tester-written text is checked to
 * arrive with its control characters removed and its line breaks split into separate lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "MorvuCLI/TestFlight/Feedback.h"
#include "MorvuCLI/TestFlight/FeedbackText.h"
#include "MorvuCLI/TestFlight/Sessions.h"
#include "MorvuCLI/TestFlight/SessionsText.h"
#include "support/Decoding.h"
#include "support/UserZone.h"

namespace morvu::FeedbackTextTests {
namespace {

using morvu::test::read;
using Lines = std::vector<std::string>;

// Dereferences without checking, so every literal passed in must parse.
Moment at(const char* text) { return *IsoDate::parse(text); }

const Moment now = at("2026-03-10T20:00:00Z");

// What the terminal gets of rendered lines: the marks of our styles as their escape sequences.
std::vector<std::string> terminal(std::vector<std::string> lines) {
    for (auto& line : lines) line = TextStyle::forTerminal(line);
    return lines;
}

// A screenshot with a two-line note (an empty line between) and a build without a number; a crash
// from a numbered build; a second crash with nothing but its ID.
const FeedbackPage page = read<FeedbackPage>(R"({"feedback": [
    {"feedbackId": "f1", "kind": "screenshot", "createdAt": "2026-03-10T18:00:00Z",
     "comment": "Map is blank\n\nafter rotating", "email": "ada@example.com",
     "build": {"platform": "ios", "version": "1.2"}, "screenshots": [{"url": "https://apple.example/1"}]},
    {"feedbackId": "c1", "kind": "crash", "createdAt": "2026-03-09T20:00:00Z",
     "build": {"platform": "macos", "version": "1.3", "number": "7"}, "screenshots": []},
    {"feedbackId": "c2", "kind": "crash", "createdAt": "2026-03-08T20:00:00Z", "screenshots": []}]})");

// Columns are padded to their widest cell: "2 hours ago" comes from 18:00Z against 20:00Z. A
// missing email leaves a blank column, a build without a number has no parentheses, and each note
// line is indented two spaces with the empty line dropped. The hint follows a blank line and names
// the first crash, c1.
TEST(FeedbackText, HeaderLinesWithNotesAndTheFirstCrashsHint) {
    test::UserZone zone("America/Los_Angeles");
    EXPECT_EQ(TestFlightText::feedback(page.feedback, TextStyle{false}, now),
              (Lines{
                  "Screenshot  2 hours ago  iOS 1.2        ada@example.com  f1",
                  "  Map is blank",
                  "  after rotating",
                  "Crash       yesterday    macOS 1.3 (7)                   c1",
                  "Crash       2 days ago                                   c2",
                  "",
                  "Next: morvu testflight crash-log c1",
              }));
    // no crash, no hint
    EXPECT_EQ(TestFlightText::feedback({page.feedback[0]}, TextStyle{false}, now),
              (Lines{"Screenshot  2 hours ago  iOS 1.2  ada@example.com  f1", "  Map is blank", "  after rotating"}));
}

// Only the kind is bold, and only the build number, the ID and the hint are dim. The four spaces
// before c1 are two separators around the empty email column, which has width zero.
TEST(FeedbackText, StylesOnlyWhatItShould) {
    test::UserZone zone("America/Los_Angeles");
    const auto lines = terminal(TestFlightText::feedback({page.feedback[1]}, TextStyle{true}, now));
    EXPECT_EQ(lines, (Lines{"\x1b[1mCrash\x1b[22m  yesterday  macOS 1.3 \x1b[2m(7)\x1b[22m    \x1b[2mc1\x1b[22m", "",
                            "\x1b[2mNext: morvu testflight crash-log c1\x1b[22m"}));
}

// ESC, BEL, CR and the two-byte control character before "31m" are removed while the text around
// them stays. The CR LF still splits the note, and the tab is kept. The email and the ID are
// cleaned the same way.
TEST(FeedbackText, WhatATesterWroteCannotReachTheTerminalAsEscapes) {
    test::UserZone zone("America/Los_Angeles");
    auto item = page.feedback[0];
    item.comment = "Look\x1b]52;c;ZWNobyBvd25lZA==\x07 here\r\n\x1b[2J\tcleared\xc2\x9b" "31m";
    item.email = "eve\x1b[8m@example.com";
    item.feedbackId = "f1\x1b[0m";
    const auto lines = TestFlightText::feedback({item}, TextStyle{false}, now);
    for (const auto& line : lines) {
        EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
        EXPECT_EQ(line.find('\x07'), std::string::npos) << line;
        EXPECT_EQ(line.find('\r'), std::string::npos) << line;
    }
    EXPECT_EQ(lines, (Lines{"Screenshot  2 hours ago  iOS 1.2  eve[8m@example.com  f1[0m",
                            "  Look]52;c;ZWNobyBvd25lZA== here", "  [2J\tcleared31m"}));
}

TEST(FeedbackText, ANoteSplitsAtEveryLineBreak) {
    test::UserZone zone("America/Los_Angeles");
    auto item = page.feedback[0];
    // CR, NEL, LS, VT, CR LF (one break) and PS; empty lines and a line of nothing but control
    // characters are dropped, a tab inside a line stays.
    item.comment = "first\rsecond\u0085third\u2028fourth\u000bfifth\r\nsixth\u2029seventh\f\f\x01\r\n\teighth\n";
    // The trailing newline adds no empty line, and form feeds together with \x01 leave nothing, so
    // that line goes.
    const auto lines = TestFlightText::feedback({item}, TextStyle{false}, now);
    EXPECT_EQ(lines, (Lines{"Screenshot  2 hours ago  iOS 1.2  ada@example.com  f1", "  first", "  second", "  third",
                            "  fourth", "  fifth", "  sixth", "  seventh", "  \teighth"}));
}

// A day line adds up its builds: Mar 1 is 3+4 = 7 sessions and 0+1 = 1 crash. The crash count is
// left out when it is zero, counts over 999 get separators, a single one is singular, and a day
// with no builds shows 0 sessions. The footer always closes the list.
TEST(SessionsText, ADayLineWithItsBuildsAddedUp) {
    test::UserZone zone("America/Los_Angeles");
    const auto usage = read<TestFlightUsage>(R"({
        "days": [{"day": "2026-03-01", "builds": [{"build": 0, "sessions": 3, "crashes": 0},
                                                  {"build": 1, "sessions": 4, "crashes": 1}]},
                 {"day": "2026-03-02", "builds": [{"build": 5, "sessions": 1000, "crashes": 0}]},
                 {"day": "2026-03-03", "builds": [{"build": 0, "sessions": 1, "crashes": 1200}]},
                 {"day": "2026-03-04", "builds": []}],
        "builds": [{"platform": "ios", "number": "45"}, {"platform": "macos", "version": "1.2", "number": "46"}]})");
    EXPECT_EQ(TestFlightText::sessions(usage, TextStyle{false}, now),
              (Lines{
                  "Mar 1      7 sessions  1 crash",
                  "Mar 2  1,000 sessions",
                  "Mar 3      1 session   1,200 crashes",
                  "Mar 4      0 sessions",
                  "UTC days, read once a day: today's shows tomorrow.",
              }));
    // With no days there is only the footer, dimmed.
    EXPECT_EQ(terminal(TestFlightText::sessions(TestFlightUsage{}, TextStyle{true}, now)),
              (Lines{"\x1b[2mUTC days, read once a day: today's shows tomorrow.\x1b[22m"}));

    // The table has one row per build, looked up by its `build` index into `builds`: index 0 is
    // iOS 45, and 5 is out of range, so its cells are blank. Mar 4 has no builds and gets no row,
    // and numbers have no separators.
    const auto table = TestFlightSessions::table(usage);
    EXPECT_EQ(table.header, (Lines{"Day", "Platform", "Version", "Build", "Sessions", "Crashes"}));
    EXPECT_EQ(table.rows, (std::vector<Lines>{
                              {"2026-03-01", "iOS", "", "45", "3", "0"},
                              {"2026-03-01", "macOS", "1.2", "46", "4", "1"},
                              {"2026-03-02", "", "", "", "1000", "0"},
                              {"2026-03-03", "iOS", "", "45", "1", "1200"},
                          }));
}

// Every cell is raw. Kind and platform stay lowercase, the time stays in ISO form, and a comment
// starting with '=' and holding a newline is passed through unchanged. Screenshots are a count.
TEST(FeedbackTable, CellsAsSent) {
    auto items = page.feedback;
    items[0].comment = "=HYPERLINK(\"x\")\nsecond";
    const auto table = Feedback::table(items);
    EXPECT_EQ(table.header, (Lines{"Kind", "Sent", "Platform", "Version", "Build", "Email", "Note", "Screenshots",
                                   "Feedback ID"}));
    EXPECT_EQ(table.rows, (std::vector<Lines>{
                              {"screenshot", "2026-03-10T18:00:00Z", "ios", "1.2", "", "ada@example.com",
                               "=HYPERLINK(\"x\")\nsecond", "1", "f1"},
                              {"crash", "2026-03-09T20:00:00Z", "macos", "1.3", "7", "", "", "0", "c1"},
                              {"crash", "2026-03-08T20:00:00Z", "", "", "", "", "", "0", "c2"},
                          }));
}

} // namespace
} // namespace morvu::FeedbackTextTests
