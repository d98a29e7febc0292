/*
 * End-to-end tests for four TestFlight commands that share the ToolTest fixture: groups, which
 * lists groups from the testers endpoint; auto-distribute (alias auto), which finds a group by
 * name or ID and switches it with a PUT or DELETE; sessions, which shows daily usage per build;
 * and crash-log, which prints one log. Each test registers canned answers on a FakeService, runs
 * the CLI with a token, and checks the forms for people, CSV, markdown and JSON, the exit codes
 * and the recorded requests. Answers supplies the approval-plan bodies and paths used when a
 * change is held for approval.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Core/Unicode.h"
#include "support/Answers.h"
#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/PauseLog.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace morvu::TestFlightGroupsTests {
namespace {

namespace Answers = morvu::test::Answers;

using morvu::Json;
using morvu::test::FakeService;
using morvu::test::RunResult;

using TestFlightGroups = morvu::test::ToolTest;
using TestFlightSessions = morvu::test::ToolTest;
using TestFlightCrashLog = morvu::test::ToolTest;

// The groups command reads its list from the testers endpoint; the groups endpoint below serves
// auto-distribute's lookup.
constexpr const char* testersPath = "/v1/apps/1234567/testflight/testers";
constexpr const char* groupsPath = "/v1/apps/1234567/testflight/groups";
constexpr const char* usagePath = "/v1/apps/1234567/testflight/usage";
// The plan ID that ties the held answer to the plan path the CLI then polls.
constexpr const char* planId = "6f1c1c52-5a52-4f7b-8d7e-1b1a0c2d3e4f";

// The second group has no name, so its ID stands in for one; it is internal, marked as the CLI's
// own group, and has a null publicLink. Only the first group has "auto". "next" and "total" are
// present, but the command still reads one page.
const std::string testersPart = R"({
  "filter": "all",
  "groups": [
    {"groupId": "g-1", "name": "Beta", "testers": 1234, "publicLink": true, "auto": {"since": "2026-03-05T12:00:00Z"}},
    {"groupId": "g-2", "internal": true, "morvu": true, "testers": 1, "publicLink": null}],
  "testers": [{"testerId": "t1", "email": "ada@example.com", "groupIds": ["g-1"]}],
  "next": "cursor-2",
  "total": 40})";

// One answer, four output forms, each from a separate run.
TEST_F(TestFlightGroups, ListsTheGroupsInEveryForm) {
    FakeService service;
    service.on("GET", testersPath).json(200, testersPart);

    auto people = Run{"testflight", "groups", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(people.exit, 0) << people.err;
    // the day of "since" is shown with its year unless it is this year's
    const auto lines = people.out;
    EXPECT_TRUE(lines.starts_with("Beta  external  1,234 testers  public link \u00B7 each new build since Mar 5"))
        << lines;
    // g-2 is padded to the width of "Beta", the count is right-aligned to the width of "1,234",
    // and "tester" is singular for 1.
    EXPECT_NE(lines.find("\ng-2   internal      1 tester   morvu's group\n"), std::string::npos) << lines;

    auto csv = Run{"testflight", "groups", "--output", "csv", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(csv.exit, 0) << csv.err;
    // CSV gives raw counts without separators and yes/no flags; "Gets New Builds" is yes only for
    // the group that has "auto".
    EXPECT_EQ(csv.out, "Group,Kind,Testers,Public Link,Gets New Builds,Group ID\n"
                       "Beta,external,1234,yes,yes,g-1\n"
                       "g-2,internal,1,no,no,g-2\n");

    auto md = Run{"testflight", "groups", "--output", "md", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(md.exit, 0) << md.err;
    EXPECT_NE(md.out.find("| Beta | external | 1234 | yes | yes | g-1 |"), std::string::npos) << md.out;

    auto json = Run{"testflight", "groups", "--json", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(json.exit, 0) << json.err;
    EXPECT_EQ(Json::parse(json.out), Json::parse(testersPart)) << "the answer as it came, its cursor and testers too";
    // The JSON is re-serialized with its keys sorted, so "filter" comes before "groups".
    EXPECT_TRUE(json.out.find("\"filter\"") < json.out.find("\"groups\"")) << "keys sorted";

    const auto requests = service.requests();
    ASSERT_EQ(requests.size(), 4u) << "one request a run: no second page";
    for (const auto& request : requests) {
        EXPECT_EQ(request.path, testersPath);
        // Every run asks for filter=all.
        EXPECT_EQ(request.rawQuery, "filter=all");
    }
}

// Without groups, people get a sentence and CSV only its header.
TEST_F(TestFlightGroups, WithoutGroups) {
    FakeService service;
    service.on("GET", testersPath).json(200, R"({"groups": [], "testers": [], "total": 0})");
    auto people = Run{"testflight", "groups", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(people.exit, 0);
    EXPECT_EQ(people.out, "No groups yet.\n");
    auto csv = Run{"testflight", "groups", "-o", "csv", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(csv.out, "Group,Kind,Testers,Public Link,Gets New Builds,Group ID\n");
}

// Usage and sign-in checks come before any request, and answers of the wrong shape give exit 9
// with nothing on stdout.
TEST_F(TestFlightGroups, RefusalsAndAnswersThatDoNotDecode) {
    FakeService service;
    // Without a token the run exits 3.
    auto signedOut = Run{"testflight", "groups", "--app", "1234567"}.service(service).go();
    EXPECT_EQ(signedOut.exit, 3);
    EXPECT_EQ(signedOut.err, "Not signed in. Run morvu login.\n");
    auto both = Run{"testflight", "groups", "--json", "-o", "csv", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(both.exit, 2);
    EXPECT_NE(both.err.find("--json is --output json: one or the other."), std::string::npos) << both.err;
    EXPECT_TRUE(service.requests().empty());

    // These answers fail to decode: a group without groupId, a tester count as a string, and a
    // missing "total".
    for (const std::string body : {R"({"groups": [{"name": "Beta", "testers": 1}], "testers": [], "total": 1})",
                                   R"({"groups": [{"groupId": "g", "testers": "1"}], "testers": [], "total": 1})",
                                   R"({"groups": [], "testers": []})"}) {
        service.on("GET", testersPath).json(200, body);
        auto result = Run{"testflight", "groups", "--app", "1234567"}.service(service).token("t").go();
        EXPECT_EQ(result.exit, 9) << body;
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("morvu's answer wasn't what this version of the CLI expects."), std::string::npos);
    }
}

// One internal group, one external group, and one group whose only identity is its ID.
const std::string groupList = R"({"groups": [
    {"groupId": "g-int", "name": "Team", "internal": true},
    {"groupId": "g-beta", "name": "Beta"},
    {"groupId": "g-unnamed"}]})";

// A group is found by its name, matched here regardless of case, or by its ID; on is a PUT and off
// is a DELETE on that group's auto path.
TEST_F(TestFlightGroups, AutoDistributeSwitchesTheNamedGroup) {
    FakeService service;
    service.on("GET", groupsPath).json(200, groupList);
    service.on("PUT", std::string(groupsPath) + "/g-beta/auto").json(200, R"({"waits": false, "result": {"on": true}})");
    service.on("DELETE", std::string(groupsPath) + "/g-unnamed/auto").json(200, R"({"waits": false})");

    // "bETA" still matches the group named "Beta" and is sent as g-beta.
    auto on = Run{"testflight", "auto-distribute", "bETA", "on", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(on.exit, 0) << on.err;
    EXPECT_EQ(on.out, "\u2713 Beta now gets each new build, sent to Beta App Review for it.\n");

    // "auto" works as an alias, and a group without a name is found by its ID.
    auto off = Run{"testflight", "auto", "g-unnamed", "off", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(off.exit, 0) << off.err;
    EXPECT_EQ(off.out, "\u2713 g-unnamed no longer gets each new build.\n");

    auto json = Run{"testflight", "auto", "Beta", "on", "--json", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(json.exit, 0) << json.err;
    EXPECT_EQ(Json::parse(json.out), Json::parse(R"({"waits": false, "result": {"on": true}})"));

    // A dry run sends the same PUT with dryRun=true and changes nothing.
    auto dry = Run{"testflight", "auto", "Beta", "on", "--dry-run", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(dry.exit, 0) << dry.err;
    EXPECT_EQ(dry.out, "Dry run: morvu would apply this at once. Nothing changed.\n");

    const auto puts = service.requests("PUT", std::string(groupsPath) + "/g-beta/auto");
    // The on, JSON and dry runs each sent one PUT; the off run used DELETE.
    ASSERT_EQ(puts.size(), 3u);
    EXPECT_EQ(puts[0].rawQuery, "");
    EXPECT_EQ(puts[0].body, "") << "the switch has no body";
    EXPECT_EQ(puts[2].rawQuery, "dryRun=true");
    EXPECT_EQ(service.requests("DELETE", std::string(groupsPath) + "/g-unnamed/auto").size(), 1u);
}

TEST_F(TestFlightGroups, AutoDistributeWaitsForApprovalAndRefusesUnknownGroupsAndStates) {
    FakeService service;
    service.on("GET", groupsPath).json(200, groupList);
    // The plan expires 30 hours from the current time, so it is still valid whenever the test
    // runs.
    const std::string expires = morvu::IsoDate::format(
        std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now()) +
        std::chrono::hours(30));
    // The PUT answer holds the change for approval and names the plan, and the plan reads as
    // denied.
    service.on("PUT", std::string(groupsPath) + "/g-beta/auto")
        .json(200, Answers::heldForApproval(expires, planId));
    service.on("GET", Answers::planPath(planId))
        .json(200, Answers::plan("denied", expires, planId));
    morvu::test::PauseLog pauses;
    auto denied = Run{"testflight", "auto-distribute", "Beta", "on", "--json", "--app", "1234567"}
                      .service(service)
                      .token("t")
                      .env(pauses.variable(), pauses.file())
                      .go();
    // A denial exits 5. Even with --json stdout stays empty, and the waiting and denial messages
    // go to stderr.
    EXPECT_EQ(denied.exit, 5);
    EXPECT_EQ(denied.out, "");
    EXPECT_NE(denied.err.find("\u25CF Waiting for your approval in the morvu app\u2026\n"), std::string::npos)
        << denied.err;
    EXPECT_NE(denied.err.find("Denied in the morvu app. Nothing changed."), std::string::npos) << denied.err;

    auto unknown = Run{"testflight", "auto", "Gamma", "on", "--app", "1234567"}.service(service).token("t").go();
    // A name that matches no group exits 7; a state other than on or off is a usage error, exit 2.
    EXPECT_EQ(unknown.exit, 7);
    auto badState = Run{"testflight", "auto", "Beta", "maybe", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(badState.exit, 2);
    // Only the denied run's PUT was sent.
    EXPECT_EQ(service.requests("PUT", std::string(groupsPath) + "/g-beta/auto").size(), 1u)
        << "nothing more sent for the unknown group or the bad state";
}

// Each day lists builds by their index into "builds". Index 2 has no entry, and the macOS build
// has no version, so those CSV fields are empty.
const std::string usage = R"({
  "days": [{"day": "2026-03-01", "builds": [{"build": 0, "sessions": 3, "crashes": 0},
                                            {"build": 1, "sessions": 1000, "crashes": 1}]},
           {"day": "2026-03-02", "builds": [{"build": 2, "sessions": 1, "crashes": 0}]}],
  "builds": [{"platform": "ios", "version": "1.2", "number": "45"}, {"platform": "macos", "number": "46"}]})";

TEST_F(TestFlightSessions, ADayALineForPeopleADayAndBuildARowForTables) {
    FakeService service;
    service.on("GET", usagePath).json(200, usage);
    auto people = Run{"testflight", "sessions", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(people.exit, 0) << people.err;
    // the years show only when they are not this one
    EXPECT_TRUE(people.out.starts_with("Mar 1")) << people.out;
    // A day's line totals its builds: 3 + 1000 = 1,003 sessions and 0 + 1 = 1 crash, singular.
    EXPECT_NE(people.out.find("1,003 sessions  1 crash\n"), std::string::npos) << people.out;
    // A day with no crashes shows no crash count at all.
    EXPECT_NE(people.out.find("    1 session\n"), std::string::npos) << people.out;
    EXPECT_TRUE(people.out.ends_with("\nUTC days, read once a day: today's shows tomorrow.\n")) << people.out;

    auto csv = Run{"testflight", "sessions", "-o", "csv", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(csv.exit, 0) << csv.err;
    // Tables give one row per day and build, with the platform shown as "iOS" and "macOS".
    EXPECT_EQ(csv.out, "Day,Platform,Version,Build,Sessions,Crashes\n"
                       "2026-03-01,iOS,1.2,45,3,0\n"
                       "2026-03-01,macOS,,46,1000,1\n"
                       "2026-03-02,,,,1,0\n");
    // When there are days, CSV leaves stderr empty.
    EXPECT_EQ(csv.err, "");

    auto json = Run{"testflight", "sessions", "--output", "json", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(Json::parse(json.out), Json::parse(usage));
    EXPECT_EQ(service.requests().at(0).rawQuery, "") << "no date range is sent";
}

// The empty-state sentence is on stdout for people, but on stderr for CSV and JSON, so their
// stdout stays machine-readable.
TEST_F(TestFlightSessions, NoDaysYetSaysSoWhereItBelongs) {
    FakeService service;
    service.on("GET", usagePath).json(200, R"({"days": [], "builds": []})");
    const std::string none = "No sessions read yet: morvu reads them once a day.\n";
    auto people = Run{"testflight", "sessions", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(people.exit, 0);
    EXPECT_EQ(people.out, none);
    auto csv = Run{"testflight", "sessions", "-o", "csv", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(csv.exit, 0);
    EXPECT_EQ(csv.out, "Day,Platform,Version,Build,Sessions,Crashes\n");
    EXPECT_EQ(csv.err, none);
    auto json = Run{"testflight", "sessions", "--json", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(json.exit, 0);
    EXPECT_EQ(Json::parse(json.out), Json::parse(R"({"days": [], "builds": []})"));
    EXPECT_EQ(json.err, none);
}

TEST_F(TestFlightCrashLog, PrintsTheLogByteForByte) {
    FakeService service;
    const std::string path = "/v1/apps/1234567/testflight/feedback/0aa1c3e9/crash-log";
    // Each run gets the next chained answer in turn: a log ending in a line feed, one without, and
    // an empty one.
    service.on("GET", path).json(200, R"({"text": "Exception Type: EXC_CRASH\n\tThread 0\n"})").then().json(
        200, R"({"text": "no final line feed"})").then().json(200, R"({"text": ""})");
    auto ends = Run{"testflight", "crash-log", "0aa1c3e9", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(ends.exit, 0) << ends.err;
    EXPECT_EQ(ends.out, "Exception Type: EXC_CRASH\n\tThread 0\n");
    auto open = Run{"testflight", "crash-log", "0aa1c3e9", "--app", "1234567"}.service(service).token("t").go();
    // A line feed is added only when the log lacks one, and an empty log prints a single line
    // feed.
    EXPECT_EQ(open.out, "no final line feed\n");
    auto empty = Run{"testflight", "crash-log", "0aa1c3e9", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(empty.exit, 0);
    EXPECT_EQ(empty.out, "\n");
    auto styled = Run{"testflight", "crash-log", "0aa1c3e9", "--app", "1234567"}
                      .service(service)
                      .token("t")
                      .outputTerminal(100)
                      .go();
    EXPECT_EQ(styled.exit, 0);
    EXPECT_EQ(styled.out.find('\x1b'), std::string::npos) << "no styling on a terminal either";
}

TEST_F(TestFlightCrashLog, ASavedLogKeepsItsBytesAndATerminalGetsNoEscapes) {
    // The log is the tester's text: ESC ] 0 ; … BEL retitles the terminal, ESC [ 2 J clears it,
    // U+009B is CSI, NUL and DEL, and a carriage return lets a line hide what came before it.
    // Saved by the shell (a file or a pipe) it is the log as it came; on a terminal, of the
    // controls only line feeds and tabs stay.
    FakeService service;
    service.on("GET", "/v1/apps/1234567/testflight/feedback/c1/crash-log")
        .json(200, R"({"text": "Thread 0\r\n\tframe \u001b]0;owned\u0007\u001b[2J\u009b1m\u0000\u007f end\rcover"})");
    // The NUL is appended as a char because a literal would end there, and the literal is split
    // after the CSI bytes so "1m" is not read as more hex digits.
    const std::string log =
        std::string("Thread 0\r\n\tframe \x1b]0;owned\x07\x1b[2J\xc2\x9b" "1m") + '\0' + "\x7f end\rcover";

    auto piped = Run{"testflight", "crash-log", "c1", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(piped.exit, 0) << piped.err;
    // A pipe gets the log byte for byte, plus the final line feed.
    EXPECT_EQ(piped.out, log + "\n");

    test::TempDir dir;
    const auto saved = dir.path() / "c1.crash";
    auto toFile = Run{"testflight", "crash-log", "c1", "--app", "1234567"}.service(service).token("t").outputFile(saved).go();
    EXPECT_EQ(toFile.exit, 0) << toFile.err;
    EXPECT_EQ(test::readFile(saved), log + "\n");

    auto seen = Run{"testflight", "crash-log", "c1", "--app", "1234567"}.service(service).token("t").outputTerminal(100).go();
    EXPECT_EQ(seen.exit, 0) << seen.err;
    // The terminal itself turns each line feed into CR LF; no other carriage return may reach it.
    std::string screen = seen.out;
    // After each erase, at points at the '\n' that stayed, so the next search starts past the pair
    // just handled.
    for (auto at = screen.find("\r\n"); at != std::string::npos; at = screen.find("\r\n", at)) screen.erase(at, 1);
    // NUL, DEL, ESC, BEL, the CSI bytes and the lone carriage return are gone; "end\rcover"
    // becomes "endcover", and the tab stays.
    EXPECT_EQ(screen, "Thread 0\n\tframe ]0;owned[2J1m endcover\n");
    EXPECT_FALSE(Unicode::hasControls(screen, "\n\t")) << seen.out;

    auto json = Run{"testflight", "crash-log", "c1", "--app", "1234567", "--json"}.service(service).token("t").go();
    EXPECT_EQ(json.exit, 0) << json.err;
    EXPECT_EQ(Json::parse(json.out)["text"], log) << "JSON keeps the log as sent";
}

TEST_F(TestFlightCrashLog, NoLogIsNotFoundInEveryForm) {
    FakeService service;
    service.on("GET", "/v1/apps/1234567/testflight/feedback/c1/crash-log").json(200, R"({"text": null})");
    service.on("GET", "/v1/apps/1234567/testflight/feedback/c2/crash-log").json(200, R"({"text": "log", "more": 1})");
    // "--app" stands for the plain form, since the words already hold --app; only the JSON pass
    // adds a word.
    for (const char* form : {"--app", "--json"}) {
        std::vector<std::string> words{"testflight", "crash-log", "c1", "--app", "1234567"};
        if (std::string(form) == "--json") words.push_back("--json");
        auto result = Run(words).service(service).token("t").go();
        EXPECT_EQ(result.exit, 7) << form;
        EXPECT_EQ(result.out, "") << form;
        EXPECT_EQ(result.err, "Apple has no log for that crash.\n") << form;
    }
    // A log with extra fields prints as pretty JSON with two-space indentation and sorted keys,
    // the extra field kept.
    auto json = Run{"testflight", "crash-log", "c2", "--json", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(json.exit, 0);
    EXPECT_EQ(json.out, "{\n  \"more\": 1,\n  \"text\": \"log\"\n}\n");
}

TEST_F(TestFlightCrashLog, TheIdStaysOneSegmentOfThePath) {
    FakeService service;
    // The prefix route answers any path, so the test can read exactly which path the CLI built.
    service.onPrefix("GET", "/").json(200, R"({"text": "log"})");
    auto slashes = Run{"testflight", "crash-log", "../../me?x=1", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(slashes.exit, 0) << slashes.err;
    ASSERT_EQ(service.requests().size(), 1u);
    // Slash, '?' and '=' are all encoded, so the ID cannot leave its segment or add a query.
    EXPECT_EQ(service.requests()[0].path, "/v1/apps/1234567/testflight/feedback/..%2F..%2Fme%3Fx%3D1/crash-log");
    EXPECT_EQ(service.requests()[0].rawQuery, "");
    // ".." even as one segment would point at another address, so the run fails with exit 1 before
    // sending.
    auto dots = Run{"testflight", "crash-log", "..", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(dots.exit, 1);
    EXPECT_EQ(service.requests().size(), 1u) << "nothing sent for a name of another address";
}

} // namespace
} // namespace morvu::TestFlightGroupsTests
