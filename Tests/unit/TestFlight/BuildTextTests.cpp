/*
 * Tests how TestFlightText turns builds and results into lines: build names, suggested commands
 * with shell quoting, aligned build rows, the newest build on one line, state phrases,
 * confirmations, coloured dots, days left, aligned counts and short dates in the user's zone.
 * Styled output holds style marks that `TextStyle::forTerminal` turns into escape sequences; the
 * `terminal` helper applies it to each line. Every time-dependent call is given the fixed moment
 * `now`, so results don't depend on the clock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "MorvuCLI/TestFlight/BuildText.h"
#include "MorvuCLI/TestFlight/TestInfo.h"
#include "support/UserZone.h"

namespace morvu::BuildTextTests {

namespace {

using namespace std::chrono_literals;

// `plain` gives text without style marks, so tests can compare it with literal strings; `styled`
// adds the marks.
const TextStyle plain{false};
const TextStyle styled{true};

// What the terminal gets of rendered lines: the marks of our styles as their escape sequences.
std::vector<std::string> terminal(std::vector<std::string> lines) {
    for (auto& line : lines) line = TextStyle::forTerminal(line);
    return lines;
}

// The parse result is dereferenced, so each literal passed here must be a valid ISO date.
Clock::Moment at(const char* iso) { return *IsoDate::parse(iso); }

const Clock::Moment now = at("2026-03-10T12:00:00Z");

// Upload two hours before `now` and expiry 27 days after it are the defaults the row tests expect.
ManagedBuild build(std::string platform, std::optional<std::string> version, std::string number, std::string state) {
    ManagedBuild b;
    b.buildId = "b-" + number;
    b.platform = std::move(platform);
    b.version = std::move(version);
    b.number = std::move(number);
    b.state = std::move(state);
    b.uploadedAt = now - 2h;
    b.expiresAt = now + 24h * 27;
    return b;
}

} // namespace

TEST(TestFlightText, NamesABuildAndSuggestsCommands) {
    // A missing version leaves only the bracketed number, and styling dims just the number.
    EXPECT_EQ(TestFlightText::version("ios", "1.4", "212", plain), "iOS 1.4 (212)");
    EXPECT_EQ(TestFlightText::version("macos", std::nullopt, "7", plain), "macOS (7)");
    EXPECT_EQ(TextStyle::forTerminal(TestFlightText::version("ios", "1.4", "212", styled)), "iOS 1.4 \x1b[2m(212)\x1b[22m");

    // --platform is left out for ios only, and an empty flag adds nothing.
    EXPECT_EQ(TestFlightText::command("wait", "212", "ios", "--testable"), "morvu builds wait 212 --testable");
    EXPECT_EQ(TestFlightText::command("wait", "212", "macos", "--testable"),
              "morvu builds wait 212 --platform macos --testable");
    EXPECT_EQ(TestFlightText::command("submit", "7", "macos", ""), "morvu builds submit 7 --platform macos");
    EXPECT_EQ(TestFlightText::command("submit", "7", "tvos"), "morvu builds submit 7 --platform tvos");
    // A number from a file may hold anything; the suggestion stays one word for the shell.
    EXPECT_EQ(TestFlightText::command("wait", "1;rm -rf x", "ios"), "morvu builds wait '1;rm -rf x'");
    // A number that starts with a dash goes last, after "--", so the command does not read it as
    // an option.
    EXPECT_EQ(TestFlightText::command("wait", "-1", "macos", "--testable"),
              "morvu builds wait --platform macos --testable -- -1");
}

// "stuck" adds a note to the state, and an upload error takes the place of the days-left cell. The
// expired build without an error has no last cell. A build in another state whose expiry has just
// passed shows "expires today".
TEST(TestFlightText, ListsBuildsInAlignedRows) {
    auto ready = build("ios", "1.4", "212", "testing");
    auto stuck = build("macos", std::nullopt, "7", "processing");
    stuck.stuck = true;
    stuck.expiresAt = now + 3h;
    auto failed = build("tvos", "2.0", "1", "expired");
    failed.uploadError = "Invalid binary";
    auto gone = build("visionos", "1.0", "30", "expired");
    gone.uploadedAt = now - 24h * 100;
    gone.expiresAt = now - 24h * 10;
    auto past = build("ios", "1.3", "200", "internalonly");
    past.expiresAt = now - 1h;

    const auto lines = TestFlightText::builds({ready, stuck, failed, gone, past}, plain, now);
    ASSERT_EQ(lines.size(), 5u);
    // Each column is padded to its widest cell plus two blanks; here visionOS sets the platform
    // column's width.
    EXPECT_EQ(lines[0], "\u25CF iOS       1.4  (212)  ready to test          uploaded 2 hours ago   27 days left");
    EXPECT_EQ(lines[1], "\u25CF macOS          (7)    processing (stuck)     uploaded 2 hours ago   1 day left");
    EXPECT_EQ(lines[2], "\u25CF tvOS      2.0  (1)    expired                uploaded 2 hours ago   Invalid binary");
    // No last cell, and so no trailing blanks.
    EXPECT_EQ(lines[3], "\u25CF visionOS  1.0  (30)   expired                uploaded 3 months ago");
    EXPECT_EQ(lines[4], "\u25CF iOS       1.3  (200)  internal testers only  uploaded 2 hours ago   expires today");
    EXPECT_TRUE(TestFlightText::builds({}, plain, now).empty());

    // Styles colour the dot and dim the number and days, and the columns still line up.
    const auto colour = terminal(TestFlightText::builds({ready, stuck}, styled, now));
    const auto same = TestFlightText::builds({ready, stuck}, plain, now);
    ASSERT_EQ(colour.size(), 2u);
    EXPECT_EQ(same[1], "\u25CF macOS       (7)    processing (stuck)  uploaded 2 hours ago  1 day left");
    EXPECT_EQ(TextStyle::plain(colour[0]), same[0]);
    EXPECT_EQ(TextStyle::plain(colour[1]), same[1]);
    // Green dot for a testable build, amber for one still processing.
    EXPECT_TRUE(colour[0].starts_with("\x1b[32m\u25CF\x1b[39m iOS")) << colour[0];
    EXPECT_TRUE(colour[1].starts_with("\x1b[33m\u25CF\x1b[39m macOS")) << colour[1];
    EXPECT_NE(colour[0].find("\x1b[2m(212)\x1b[22m"), std::string::npos);
}

TEST(TestFlightText, TheNewestBuildOnOneLine) {
    // The one-line form drops the platform and keeps the version, the number and the state phrase.
    EXPECT_EQ(TestFlightText::latest(build("ios", "1.4", "212", "testing"), plain), "1.4 (212) ready to test");
    EXPECT_EQ(TestFlightText::latest(build("ios", std::nullopt, "7", "missingcompliance"), plain),
              "(7) missing export compliance");
    EXPECT_EQ(TextStyle::forTerminal(TestFlightText::latest(build("ios", "1.4", "212", "testing"), styled)),
              "1.4 \x1b[2m(212)\x1b[22m ready to test");
}

// The waiting phrases differ from the list's ("ready for internal testers" against "internal
// testers only"), and an unknown state is shown as it is.
TEST(TestFlightText, StatesWhileWaiting) {
    EXPECT_EQ(TestFlightText::waiting("testing"), "ready to test");
    EXPECT_EQ(TestFlightText::waiting("internalonly"), "ready for internal testers");
    EXPECT_EQ(TestFlightText::waiting("processing"), "processing");
    EXPECT_EQ(TestFlightText::waiting("somethingnew"), "somethingnew");
}

// Groups are joined with commas and a final "and", and added and removed groups share one
// sentence.
TEST(TestFlightText, ConfirmsDistribution) {
    EXPECT_EQ(TestFlightText::distributed("iOS 1.4 (212)", {"Beta"}, {}), "\u2713 Put iOS 1.4 (212) in \"Beta\".");
    EXPECT_EQ(TestFlightText::distributed("iOS 1.4 (212)", {}, {"QA"}), "\u2713 Took iOS 1.4 (212) out of \"QA\".");
    EXPECT_EQ(TestFlightText::distributed("iOS 1.4 (212)", {"Beta"}, {"QA"}),
              "\u2713 Put iOS 1.4 (212) in \"Beta\" and took it out of \"QA\".");
    EXPECT_EQ(TestFlightText::distributed("macOS (7)", {"A", "B", "C"}, {}),
              "\u2713 Put macOS (7) in \"A\", \"B\" and \"C\".");
}

// Fields are named in a fixed order whatever order they come in, and an unknown field name is left
// out.
TEST(TestFlightText, ConfirmsTestInformation) {
    // Still reachable through the test information's header, where the command that sets it looks.
    EXPECT_EQ(TestFlightText::setTestInfo({"marketingUrl", "description"}, "en-US"),
              "\u2713 Set the test information in en-US: its description and marketing URL.");
    EXPECT_EQ(TestFlightText::setTestInfo({"privacyPolicyUrl", "other", "feedbackEmail", "marketingUrl", "description"}, "de-DE"),
              "\u2713 Set the test information in de-DE: its description, feedback email, marketing URL and privacy "
              "policy URL.");
    // The three flags stand for contact, sign-in and notes, in that order.
    EXPECT_EQ(TestFlightText::setReview(false, true, false), "\u2713 Set what Beta App Review is told: its sign-in.");
    EXPECT_EQ(TestFlightText::setReview(true, false, true),
              "\u2713 Set what Beta App Review is told: its contact and notes.");
}

// Trailing empty cells are dropped, but inner ones keep their width. For the row a,"",c: column 0
// is 4 wide, so "a" gets 3 blanks plus the 2-blank gap. The empty cell is padded to column 1's
// width of 1 plus the gap, giving 8 blanks before c. Widths count visible characters, so the
// dimmed "ab" pads as 2 wide.
TEST(TestFlightText, RowsDropTrailingEmptyCellsAndAlignByVisibleWidth) {
    EXPECT_TRUE(TestFlightText::rows({}).empty());
    EXPECT_EQ(TestFlightText::rows({{"only"}}), (std::vector<std::string>{"only"}));
    EXPECT_EQ(TestFlightText::rows({{"a", "", "c", ""}, {"long", "b"}, {"", ""}, {"x"}}),
              (std::vector<std::string>{"a        c", "long  b", "", "x"}));
    EXPECT_EQ(terminal(TestFlightText::rows({{styled.dim("ab"), "x"}, {"abcd", "y"}})),
              (std::vector<std::string>{"\x1b[2mab\x1b[22m    x", "abcd  y"}));
}

// Plain output shows the same uncoloured dot for every state. Styled output is green for the
// testable states, red for failed, rejected and expired, and amber for all others, unknown states
// included.
TEST(TestFlightText, DotsAreColouredByState) {
    for (const char* state : {"testing", "internalonly", "failed", "rejected", "expired", "processing", "new"})
        EXPECT_EQ(TestFlightText::buildDot(state, plain), "\u25CF") << state;
    for (const char* state : {"testing", "internalonly"})
        EXPECT_EQ(TestFlightText::buildDot(state, styled), styled.green("\u25CF")) << state;
    for (const char* state : {"failed", "rejected", "expired"})
        EXPECT_EQ(TestFlightText::buildDot(state, styled), styled.red("\u25CF")) << state;
    for (const char* state : {"processing", "missingcompliance", "waitingforreview", "inreview", "new"})
        EXPECT_EQ(TestFlightText::buildDot(state, styled), styled.amber("\u25CF")) << state;
}

// Days left are rounded up: 3 hours or exactly 24 give 1, and one millisecond more gives 2. Zero
// or negative time gives "expires today", and thousands are grouped with commas.
TEST(TestFlightText, DaysLeftRoundUp) {
    EXPECT_EQ(TestFlightText::daysLeft(now + 3h, now), "1 day left");
    EXPECT_EQ(TestFlightText::daysLeft(now + 24h, now), "1 day left");
    EXPECT_EQ(TestFlightText::daysLeft(now + 24h + 1ms, now), "2 days left");
    EXPECT_EQ(TestFlightText::daysLeft(now + 24h * 29 + 5h, now), "30 days left");
    EXPECT_EQ(TestFlightText::daysLeft(now + 24h * 90, now), "90 days left");
    EXPECT_EQ(TestFlightText::daysLeft(now + 24h * 1500, now), "1,500 days left");
    EXPECT_EQ(TestFlightText::daysLeft(now, now), "expires today");
    EXPECT_EQ(TestFlightText::daysLeft(now - 24h * 3, now), "expires today");
}

// Counts are right-aligned to the widest formatted count, commas included, and only 1 takes the
// singular noun, so 0 is plural.
TEST(TestFlightText, CountsLineUpWithTheirNouns) {
    EXPECT_TRUE(TestFlightText::lined({}, "tester", "testers").empty());
    EXPECT_EQ(TestFlightText::lined({1, 12}, "tester", "testers"),
              (std::vector<std::string>{" 1 tester", "12 testers"}));
    EXPECT_EQ(TestFlightText::lined({5, 1000, 1, 0}, "session", "sessions"),
              (std::vector<std::string>{"    5 sessions", "1,000 sessions", "    1 session", "    0 sessions"}));
}

// UserZone sets the user's time zone for this test's scope. Days are shown in that zone, and the
// year appears only when it differs from the year of the second argument in the same zone.
TEST(TestFlightText, ShortDaysInTheUsersZone) {
    test::UserZone zone("America/Los_Angeles");
    EXPECT_EQ(TestFlightText::day(at("2026-03-05T20:00:00Z"), now), "Mar 5");
    // Already the next day in UTC, still the 5th in Los Angeles.
    EXPECT_EQ(TestFlightText::day(at("2026-03-06T05:00:00Z"), now), "Mar 5");
    EXPECT_EQ(TestFlightText::day(at("2024-03-05T20:00:00Z"), now), "Mar 5, 2024");
    EXPECT_EQ(TestFlightText::day(at("2027-01-02T20:00:00Z"), now), "Jan 2, 2027");
    // New Year's Eve in Los Angeles while it is already next year in UTC: the user's year counts.
    EXPECT_EQ(TestFlightText::day(at("2026-12-31T20:00:00Z"), at("2027-01-01T02:00:00Z")), "Dec 31");
}

} // namespace morvu::BuildTextTests
