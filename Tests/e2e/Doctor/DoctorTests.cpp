/*
 * Tests the doctor command end to end against a FakeService that serves one canned report of
 * checks. Each test registers the GET answer, runs the CLI through Run with a token, and compares
 * the exit code, standard output, standard error and the recorded requests. Passing checks,
 * failing ones and a webhook check shown as a warning become marks, wrapped fix lines and a
 * closing tally. A terminal width switches on styling, and --output json passes the report through
 * as sent.
 */
#include <gtest/gtest.h>

#include <string>

#include "MorvuCLI/Core/Json.h"
#include "support/FakeService.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace DoctorTests {
namespace {

using morvu::Json;
using morvu::test::FakeService;

using Doctor = morvu::test::ToolTest;

// The app is named by its numeric ID, so this single request is all a run makes; no app lookup
// comes before it.
constexpr const char* doctorPath = "/v1/apps/1234567/doctor";

// A detail with a colon becomes two sentences when printed: the part before the colon ends with a
// full stop, and the part after it is capitalised on a continuation line. A detail without a colon
// prints unchanged.
const std::string report = R"({"checks":[
  {"check":"key","ok":true,"detail":"The App Store Connect key works."},
  {"check":"app_manager","ok":false,"detail":"The key can't manage this app: give it the App Manager role in App Store Connect, under Users and Access, then run morvu doctor again to check."},
  {"check":"webhook","ok":false,"detail":"No webhook is set"},
  {"check":"sales_reports","ok":false,"detail":"Sales reports are off: turn them on"},
  {"check":"morvukit","ok":true,"detail":"MorvuKit checked in 2 hours ago."}]})";

TEST_F(Doctor, ReportForPeople) {
    FakeService service;
    service.on("GET", doctorPath).json(200, report);
    auto result = Run{"doctor", "1234567"}.service(service).token("t").go();
    // Failing checks are the report's news, not the command's failure.
    EXPECT_EQ(result.exit, 0) << result.err;
    // Labels are padded to the widest one, "Sales reports" (13 characters), plus two spaces, so
    // text starts at column 17 after the two-character mark. Continuation lines are indented by
    // the same 17 spaces. The failing webhook check gets the warning mark, so the tally counts two
    // to fix and one warning.
    EXPECT_EQ(result.out, "✓ Key            The App Store Connect key works.\n"
                          "✗ App Manager    The key can't manage this app.\n"
                          "                 Give it the App Manager role in App Store Connect, under Users\n"
                          "                 and Access, then run morvu doctor again to check.\n"
                          "! Webhook        No webhook is set\n"
                          "✗ Sales reports  Sales reports are off.\n"
                          "                 Turn them on\n"
                          "✓ MorvuKit       MorvuKit checked in 2 hours ago.\n"
                          "\n"
                          "✗ 2 checks to fix, and 1 warning.\n");
    EXPECT_EQ(result.err, "");
    ASSERT_EQ(service.requests().size(), 1u) << "an App Store ID needs no app list";
    // The doctor request carries no query parameters.
    EXPECT_EQ(service.requests()[0].rawQuery, "");
}

TEST_F(Doctor, StyledOnATerminal) {
    FakeService service;
    service.on("GET", doctorPath).json(200, report);
    // terminal(100) runs the CLI as if on a terminal 100 columns wide. The marks get colour escape
    // codes, the continuation text is styled, and lines end in \r\n instead of \n.
    auto result = Run{"doctor", "1234567"}.service(service).token("t").terminal(100).go();
    EXPECT_EQ(result.exit, 0);
    EXPECT_NE(result.out.find("\x1b[32m✓\x1b[39m Key            The App Store Connect key works.\r\n"), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("\x1b[33m!\x1b[39m Webhook"), std::string::npos);
    EXPECT_NE(result.out.find("                 \x1b[2mTurn them on\x1b[22m\r\n"), std::string::npos);
    EXPECT_NE(result.out.find("\x1b[31m✗\x1b[39m 2 checks to fix, and 1 warning."), std::string::npos);
}

TEST_F(Doctor, AllSetUpAndNoChecks) {
    FakeService service;
    // A report whose only failure is a webhook check still ends with the set-up line, which names
    // the warning count.
    service.on("GET", doctorPath).json(200, R"({"checks":[{"check":"webhook","ok":false,"detail":"Not set: add one"}]})");
    auto warned = Run{"doctor", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(warned.out, "! Webhook  Not set.\n           Add one\n\n✓ Set up, with 1 warning.\n");
    // The later registration for the same path is the answer this second run gets.
    service.on("GET", doctorPath).json(200, R"({"checks":[]})");
    auto empty = Run{"doctor", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(empty.exit, 0);
    // An empty check list prints only the blank separator line and the summary.
    EXPECT_EQ(empty.out, "\n✓ Set up.\n");
}

TEST_F(Doctor, JsonIsTheReportAsSent) {
    FakeService service;
    service.on("GET", doctorPath).json(200, report);
    auto result = Run{"doctor", "1234567", "--output", "json"}.service(service).token("t").go();
    EXPECT_EQ(result.exit, 0) << result.err;
    // Comparing parsed values ignores key order and spacing. The 29-character prefix then pins the
    // pretty-printing itself: two spaces per level of nesting.
    EXPECT_EQ(Json::parse(result.out), Json::parse(report));
    EXPECT_EQ(result.out.substr(0, 29), "{\n  \"checks\": [\n    {\n      \"");
    // The JSON form adds no next-command hints to the report.
    EXPECT_EQ(result.out.find("\"next\""), std::string::npos);
}

TEST_F(Doctor, RefusedReportPrintsNothing) {
    FakeService service;
    service.on("GET", doctorPath).json(404, R"({"error":"not_found"})");
    auto result = Run{"doctor", "1234567"}.service(service).token("t").go();
    // A 404 from the service ends the run with exit 7 and prints nothing on standard output.
    EXPECT_EQ(result.exit, 7);
    EXPECT_EQ(result.out, "");
}

} // namespace
} // namespace DoctorTests
