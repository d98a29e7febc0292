/*
 * End-to-end tests of the `builds` subcommands (list, latest, next-number, expire, compliance,
 * submit, distribute, test-notes, remove). Each test first registers canned answers on a
 * FakeService, then runs a command line against it with a token, and checks the exit code,
 * standard output, standard error and the exact requests the service recorded. Most tests serve
 * the shared `list` fixture, or a copy of it extended with extra builds, so every command resolves
 * build names against the same four builds, three groups and primary locale. The `builds` helper
 * appends `--app` and the token, and `onlyReads` proves that a change which was refused sent no
 * write.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "support/Answers.h"
#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/Pasted.h"
#include "support/PauseLog.h"
#include "support/Run.h"

// Named for the file: end-to-end files are compiled in batches too.
namespace BuildsTests {
namespace {

namespace Answers = morvu::test::Answers;

using morvu::Json;
using morvu::test::FakeService;
using morvu::test::RunResult;
using namespace std::chrono_literals;

using Builds = morvu::test::ToolTest;

// The same ID is written into buildsPath and uploadsPath, so changing it means changing both paths
// too.
constexpr const char* appId = "1234567";
constexpr const char* buildsPath = "/v1/apps/1234567/testflight/builds";
constexpr const char* uploadsPath = "/v1/apps/1234567/testflight/uploads";

// Times are taken relative to the moment the fixture is built, so relative phrases such as
// "uploaded 2 hours ago" come out the same on every run. They are cut to milliseconds before
// formatting, and CSV output repeats these exact strings. A negative offset gives a past time:
// iso(-2h) is two hours before now.
std::string iso(std::chrono::system_clock::duration fromNow) {
    return morvu::IsoDate::format(
        std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now() + fromNow));
}

// Every build gets an upload time two hours ago, an expiry one hour short of 27 days ahead (647
// hours, which the list still shows as "27 days left"), and no groups, unless `more` says
// otherwise.
Json build(std::string id, std::string platform, std::string number, std::string state, Json more = Json::object()) {
    Json b{{"buildId", id},       {"platform", platform},     {"number", number}, {"state", state},
           {"uploadedAt", iso(-2h)}, {"expiresAt", iso(24h * 27 - 1h)}, {"groupIds", Json::array()}};
    // Keys in `more` replace the base values whole rather than merging with them. For example,
    // {"groupIds", {"g1"}} replaces the empty array, and {"uploadedAt", iso(-1h)} replaces the
    // two-hour default.
    for (auto it = more.begin(); it != more.end(); ++it) b[it.key()] = it.value();
    return b;
}

// iOS 1.2 (45) ready to test in Beta Crew and QA; macOS 2.0 (300) processing; iOS 1.1 (44) missing
// compliance, which may be declared and submitted.
const Json groups = Json::array({{{"groupId", "g1"}, {"name", "Beta Crew"}, {"internal", true}},
                                 {{"groupId", "g2"}, {"name", "QA"}},
                                 {{"groupId", "g3"}}});
// b45 also names a group "gone" that is not in `groups`, and it is dropped from the CSV Groups
// column. g3 has no name, so b7's group is shown by its ID. b44 is the only build with canSubmit
// and canDeclareExempt, so it is the only one offered compliance and submit commands.
const Json list = Json{
    {"builds",
     {build("b45", "ios", "45", "testing", {{"version", "1.2"}, {"groupIds", {"g1", "g2", "gone"}}}),
      build("b300", "macos", "300", "processing", {{"version", "2.0"}, {"uploadedAt", iso(-1h)}}),
      build("b44", "ios", "44", "missingcompliance",
            {{"version", "1.1"}, {"uploadedAt", iso(-24h * 3)}, {"canSubmit", true}, {"canDeclareExempt", true}}),
      build("b7", "visionos", "7", "testing", {{"version", "1.0"}, {"groupIds", {"g3"}}})}},
    {"groups", groups},
    {"primaryLocale", "en-GB"}};

// A single GET route answers every read of the list, so several runs against one service each see
// the same builds.
void serveList(FakeService& service, const Json& answer = list) { service.on("GET", buildsPath).json(200, answer.dump()); }

// The words follow "builds" and come before the appended `--app 1234567`, so builds(s, {"list"})
// runs `builds list --app 1234567` signed in with token "t".
RunResult builds(FakeService& service, std::vector<std::string> words) {
    std::vector<std::string> all{"builds"};
    all.insert(all.end(), words.begin(), words.end());
    all.insert(all.end(), {"--app", appId});
    return morvu::test::Run(all).service(service).token("t").go();
}

// A change that needs nothing sent, or was refused before anything was: no request but the reads.
bool onlyReads(const FakeService& service) {
    // Any method other than GET counts as a change. A service that recorded no requests at all
    // also passes.
    for (const auto& request : service.requests())
        if (request.method != "GET") return false;
    return true;
}

// Output for people puts one row per build, with plain-language states and relative times.
TEST_F(Builds, ListsForPeople) {
    FakeService service;
    serveList(service);
    auto result = builds(service, {"list"});
    ASSERT_EQ(result.exit, 0) << result.err;
    // Each column is padded to its widest cell among the rows shown: "visionOS" sets the platform
    // width and "missing export compliance" sets the state width.
    EXPECT_EQ(result.out,
              "\u25CF iOS       1.2  (45)   ready to test              uploaded 2 hours ago  27 days left\n"
              "\u25CF macOS     2.0  (300)  processing                 uploaded 1 hour ago   27 days left\n"
              "\u25CF iOS       1.1  (44)   missing export compliance  uploaded 3 days ago   27 days left\n"
              "\u25CF visionOS  1.0  (7)    ready to test              uploaded 2 hours ago  27 days left\n");
    EXPECT_EQ(result.err, "");

    // `builds` alone lists, and takes the list's options.
    auto alone = morvu::test::Run{"builds", "--app", appId, "--platform", "macos"}.service(service).token("t").go();
    EXPECT_EQ(alone.exit, 0) << alone.err;
    // With only the macOS row left, the padding shrinks to fit that row, so the widths are
    // recomputed for each output rather than fixed.
    EXPECT_EQ(alone.out, "\u25CF macOS  2.0  (300)  processing  uploaded 1 hour ago  27 days left\n");

    // An empty result is not an error here: exit 0 with a message on standard output. Compare
    // `latest`, which exits 7 when it finds nothing.
    auto none = builds(service, {"list", "--platform", "tvos"});
    EXPECT_EQ(none.exit, 0);
    EXPECT_EQ(none.out, "No builds yet.\n");
}

// Rows for scripts use the service's own words (ios, testing, raw ISO times) instead of the
// wording shown to people.
TEST_F(Builds, ListsAsRowsWithTheServiceWords) {
    FakeService service;
    serveList(service);
    auto csv = builds(service, {"list", "--output", "csv", "-p", "ios"});
    ASSERT_EQ(csv.exit, 0) << csv.err;
    // The expected timestamps come from the fixture itself, so they match to the millisecond the
    // values that were served.
    const Json b45 = list["builds"][0];
    const Json b44 = list["builds"][2];
    // The groups cell is quoted because it contains a comma. Its unknown "gone" ID is left out,
    // and b44, which has no groups, gets an empty field.
    EXPECT_EQ(csv.out, "Platform,Version,Build,State,Uploaded,Expires,Groups,Build ID\n"
                       "ios,1.2,45,testing," + b45["uploadedAt"].get<std::string>() + "," +
                           b45["expiresAt"].get<std::string>() + ",\"Beta Crew, QA\",b45\n"
                       "ios,1.1,44,missingcompliance," + b44["uploadedAt"].get<std::string>() + "," +
                           b44["expiresAt"].get<std::string>() + ",,b44\n");

    auto md = builds(service, {"list", "--output", "md", "-p", "visionos"});
    ASSERT_EQ(md.exit, 0) << md.err;
    EXPECT_NE(md.out.find("| Platform | Version | Build | State |"), std::string::npos) << md.out;
    // An unnamed group is shown by its ID.
    EXPECT_NE(md.out.find("| visionos | 1.0 | 7 | testing |"), std::string::npos) << md.out;
    EXPECT_NE(md.out.find("| g3 | b7 |"), std::string::npos) << md.out;

    // The count is taken before the conflicting options are given: asking for --json together with
    // --output csv is a usage error (exit 2) and must be refused before the list is fetched.
    const auto asked = service.requests().size();
    auto refused = builds(service, {"list", "--json", "--output", "csv"});
    EXPECT_EQ(refused.exit, 2);
    EXPECT_EQ(service.requests().size(), asked) << "refused before anything is asked";
}

// JSON output carries the service's builds plus a `next` map of ready-to-paste commands for each
// build.
TEST_F(Builds, ListsAsJsonWithWhatEachBuildOffers) {
    FakeService service;
    serveList(service);
    // --platform doesn't narrow the JSON answer.
    auto result = builds(service, {"list", "--json", "--platform", "tvos"});
    ASSERT_EQ(result.exit, 0) << result.err;
    auto answer = Json::parse(result.out);
    // All four builds come back even though tvOS has none, and the primary locale is passed
    // through too.
    ASSERT_EQ(answer["builds"].size(), 4u);
    EXPECT_EQ(answer["primaryLocale"], "en-GB");
    // A build ready to test is offered distribute, what-to-test and expire. iOS builds carry no
    // --platform in these commands.
    EXPECT_EQ(answer["builds"][0]["next"],
              (Json{{"distribute", "morvu builds distribute 45 --add <group> --app 1234567"},
                    {"whatToTest", "morvu builds test-notes 45 <text> --app 1234567"},
                    {"expire", "morvu builds expire 45 --app 1234567"}}));
    EXPECT_FALSE(answer["builds"][1].contains("next")) << "a processing build offers nothing";
    // The state missingcompliance together with the two can-flags gives compliance and submit,
    // still with expire, but no distribute or what-to-test.
    EXPECT_EQ(answer["builds"][2]["next"],
              (Json{{"compliance", "morvu builds compliance 44 --app 1234567"},
                    {"submit", "morvu builds submit 44 --app 1234567"},
                    {"expire", "morvu builds expire 44 --app 1234567"}}));
    // The visionOS build's command names its platform, even though its number 7 belongs to no
    // other build.
    EXPECT_EQ(answer["builds"][3]["next"]["expire"], "morvu builds expire 7 --platform visionos --app 1234567");
}

// `latest` picks by upload time within a platform, and iOS is used when no platform is given.
TEST_F(Builds, LatestNamesTheNewestOnAPlatform) {
    FakeService service;
    Json answer = list;
    // The unfinished upload "bu" has build number 46, no version, and an upload time one minute
    // ago, which makes it the newest iOS entry.
    answer["builds"].push_back(build("bu", "ios", "46", "processing", {{"upload", true}, {"uploadedAt", iso(-1min)}}));
    serveList(service, answer);
    auto text = builds(service, {"latest"});
    EXPECT_EQ(text.exit, 0) << text.err;
    // With no version to show, the line is just the number and state.
    EXPECT_EQ(text.out, "(46) processing\n") << "an unfinished upload newer than every build counts";

    auto json = builds(service, {"latest", "-p", "macos", "--json"});
    EXPECT_EQ(json.exit, 0) << json.err;
    EXPECT_EQ(Json::parse(json.out), (Json{{"buildId", "b300"}, {"number", "300"}, {"state", "processing"}, {"version", "2.0"}}));

    // The JSON drops the version key when the build has none, rather than sending null.
    auto unversioned = builds(service, {"latest", "--json"});
    EXPECT_EQ(Json::parse(unversioned.out), (Json{{"buildId", "bu"}, {"number", "46"}, {"state", "processing"}}));

    // Finding nothing exits 7, with the message on standard error and nothing on standard output.
    auto none = builds(service, {"latest", "--platform", "tvos"});
    EXPECT_EQ(none.exit, 7);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "No tvOS builds yet.\n");
}

// The count goes on from the highest number on the platform, counting expired builds and
// unfinished uploads as well.
TEST_F(Builds, NextNumberCountsOnFromTheHighest) {
    FakeService service;
    Json answer = list;
    answer["builds"].push_back(build("b9", "ios", "9", "expired", {{"version", "1.0"}}));
    answer["builds"].push_back(build("bu", "ios", "3", "processing", {{"version", "1.3"}, {"upload", true}}));
    serveList(service, answer);
    // iOS numbers here are 45, 44, 9 and 3, so the next is 46. macOS has only 300, giving 301.
    // tvOS has none, giving 1.
    EXPECT_EQ(builds(service, {"next-number"}).out, "46\n");
    EXPECT_EQ(builds(service, {"next-number", "-p", "macos"}).out, "301\n");
    EXPECT_EQ(builds(service, {"next-number", "-p", "tvos"}).out, "1\n");
    // Only the unfinished upload bu (3) has version 1.3, so the next number is 4, which shows that
    // uploads count.
    EXPECT_EQ(builds(service, {"next-number", "--version", "1.3"}).out, "4\n");
    // "1.2.0" doesn't equal "1.2" as text, so no build matches and counting starts again at 1.
    // `remove` below does accept "1.2.0 (45)" as 1.2.
    EXPECT_EQ(builds(service, {"next-number", "--version", "1.2.0"}).out, "1\n") << "versions match as text here";
    auto json = builds(service, {"next-number", "--json"});
    EXPECT_EQ(json.exit, 0) << json.err;
    // The number is a JSON string, not an integer.
    EXPECT_EQ(json.out, "{\n  \"number\": \"46\"\n}\n");
}

// The only build's number is the largest signed 64-bit value, so adding one would overflow. The
// command must fail with exit 1 and name that number instead of printing anything.
TEST_F(Builds, NextNumberRefusesToCountPastTheLargest) {
    FakeService service;
    serveList(service, Json{{"builds", {build("b", "ios", "9223372036854775807", "testing")}}, {"groups", Json::array()}});
    auto result = builds(service, {"next-number"});
    EXPECT_EQ(result.exit, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("9223372036854775807"), std::string::npos) << result.err;
}

// The three one-build changes: what they send and say when the service applies them at once.
TEST_F(Builds, ActionsApplyAtOnce) {
    // Each case gives the words after "builds", the suffix of the POST path that follows
    // buildsPath, and the exact text expected on standard output.
    struct Case {
        std::vector<std::string> words;
        std::string path;
        std::string out;
    };
    // A build can be named by its number alone, by "version (number)", or by number with
    // --platform. `submit` posts to /review, and each done line suggests the next step.
    const std::vector<Case> cases = {
        {{"expire", "45"}, "/b45/expire", "\u2713 Expired iOS 1.2 (45). Testers can't install or open it any more.\n"},
        {{"compliance", "1.1 (44)"}, "/b44/compliance",
         "\u2713 Answered export compliance for iOS 1.1 (44): no encryption to document.\nNext: morvu builds submit 44\n"},
        {{"compliance", "300", "--platform", "macos"}, "/b300/compliance",
         "\u2713 Answered export compliance for macOS 2.0 (300): no encryption to document.\n"
         "Next: morvu builds submit 300 --platform macos\n"},
        {{"submit", "7"}, "/b7/review",
         "\u2713 Submitted visionOS 1.0 (7) to Beta App Review.\nNext: morvu builds wait 7 --platform visionos --testable\n"},
    };
    // Each case gets a fresh service so that the count of two requests starts from zero.
    for (const auto& c : cases) {
        FakeService service;
        serveList(service);
        // An answer with waits false means the service applied the change at once, so no approval
        // is waited on.
        service.on("POST", std::string(buildsPath) + c.path).json(200, R"({"waits":false})");
        auto result = builds(service, c.words);
        EXPECT_EQ(result.exit, 0) << c.path << result.err;
        EXPECT_EQ(result.out, c.out);
        auto sent = service.requests("POST", std::string(buildsPath) + c.path);
        ASSERT_EQ(sent.size(), 1u) << c.path;
        EXPECT_EQ(sent[0].body, "") << "no body";
        EXPECT_EQ(sent[0].rawQuery, "");
        // Exactly two requests: the list read that resolves the name, then the one POST.
        EXPECT_EQ(service.requests().size(), 2u) << "the list, then the change";
    }
}

// When the service holds a change for approval, the command polls the plan. An applied plan prints
// the done line; a denied one exits 5.
TEST_F(Builds, ActionsWaitForApprovalAndStopWhenDenied) {
    const std::string expirePath = std::string(buildsPath) + "/b45/expire";
    // The pause log is handed to each run through its environment, on manual time, so polling
    // doesn't wait for real intervals.
    morvu::test::PauseLog pauses;

    FakeService approving;
    serveList(approving);
    Answers::holdForApproval(approving, "POST", expirePath, {"applied"});
    // "1.2/45" is one more accepted way to write version and number.
    auto approved = morvu::test::Run{"builds", "expire", "1.2/45", "--app", appId}
                        .service(approving).token("t").env(pauses.variable(), pauses.file()).go();
    EXPECT_EQ(approved.exit, 0) << approved.err;
    // For people, the waiting line goes to standard output ahead of the done line.
    EXPECT_TRUE(approved.out.starts_with("\u25CF Waiting for your approval in the morvu app, until ")) << approved.out;
    EXPECT_TRUE(approved.out.ends_with("\u2026\n\u2713 Expired iOS 1.2 (45). Testers can't install or open it any more.\n"))
        << approved.out;
    // The plan is read once, because its first answer is already applied.
    EXPECT_EQ(approving.requests("GET", Answers::planPath()).size(), 1u);

    FakeService denying;
    serveList(denying);
    Answers::holdForApproval(denying, "POST", std::string(buildsPath) + "/b44/review", {"denied"});
    auto denied = morvu::test::Run{"builds", "submit", "44", "--app", appId, "--json"}
                      .service(denying).token("t").env(pauses.variable(), pauses.file()).go();
    // With --json, standard output is kept for the answer alone, so the waiting line and the
    // denial both go to standard error.
    EXPECT_EQ(denied.exit, 5);
    EXPECT_EQ(denied.out, "") << "nothing on standard output but an answer";
    EXPECT_TRUE(denied.err.starts_with("\u25CF Waiting for your approval in the morvu app")) << denied.err;
    EXPECT_TRUE(denied.err.ends_with("Denied in the morvu app. Nothing changed.\n")) << denied.err;
}

// A dry run is still sent to the service, as the same POST with dryRun=true. The service's waits
// flag chooses which message is printed.
TEST_F(Builds, ActionsDryRunAndJson) {
    FakeService service;
    serveList(service);
    const std::string path = std::string(buildsPath) + "/b45/expire";
    service.on("POST", path).json(200, R"({"waits":true})");
    auto dry = builds(service, {"expire", "45", "--dry-run"});
    EXPECT_EQ(dry.exit, 0) << dry.err;
    EXPECT_EQ(dry.out, "Dry run: this would wait for your approval in the morvu app. Nothing changed.\n");
    // Nothing else asked for this path before, so the dry run made exactly one POST.
    ASSERT_EQ(service.requests("POST", path).size(), 1u);
    EXPECT_EQ(service.requests("POST", path)[0].rawQuery, "dryRun=true");

    // The --json run that follows receives this later answer, and prints it as the service sent
    // it.
    service.on("POST", path).json(200, R"({"waits":false,"result":{"state":"expired"}})");
    auto json = builds(service, {"expire", "45", "--json"});
    EXPECT_EQ(json.exit, 0) << json.err;
    EXPECT_EQ(Json::parse(json.out), (Json{{"waits", false}, {"result", {{"state", "expired"}}}}));
}

// Each of these names fails to resolve against the list and must exit 7 with nothing written.
TEST_F(Builds, ActionsSendNothingForABuildTheyCannotName) {
    struct Case {
        std::vector<std::string> words;
        int exit;
        std::string err;
    };
    // 99 matches no build, and the parenthesised "(45)" alone finds none either. 45 exists only on
    // iOS, not macOS. Group names must match a whole name, so "Beta" isn't "Beta Crew", and the
    // groups listed are only the named ones (g3 is left out). With a good --add but a bad
    // --remove, nothing is sent. "newest 4" is the count of builds served.
    const std::vector<Case> cases = {
        {{"expire", "99"}, 7, "No build 99 among the app's newest 4. morvu builds lists them.\n"},
        {{"submit", "(45)"}, 7, "No build (45) among the app's newest 4. morvu builds lists them.\n"},
        {{"compliance", "45", "-p", "macos"}, 7, "No build 45 among the app's newest 4. morvu builds lists them.\n"},
        {{"distribute", "45", "--add", "Beta"}, 7, "No group \"Beta\". The app's groups: \"Beta Crew\", \"QA\".\n"},
        {{"distribute", "45", "--add", "QA", "--remove", "Nope"}, 7,
         "No group \"Nope\". The app's groups: \"Beta Crew\", \"QA\".\n"},
        {{"test-notes", "45", "text", "--locale", "en-US", "--platform", "tvos"}, 7,
         "No build 45 among the app's newest 4. morvu builds lists them.\n"},
    };
    // Adding a tvOS build numbered 45 makes a bare "45" ambiguous. It is used after the loop.
    Json twice = list;
    twice["builds"].push_back(build("b45-tv", "tvos", "45", "testing"));
    for (const auto& c : cases) {
        FakeService service;
        serveList(service);
        // Write routes are answered so that a stray write would succeed and be recorded, which
        // `onlyReads` then catches.
        service.onPrefix("POST", buildsPath).json(200, "{}");
        service.onPrefix("PUT", buildsPath).json(200, "{}");
        auto result = builds(service, c.words);
        EXPECT_EQ(result.exit, c.exit) << c.words[0] << " " << c.words[1];
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.out, "");
        EXPECT_TRUE(onlyReads(service)) << c.words[0];
    }

    FakeService several;
    serveList(several, twice);
    several.onPrefix("POST", buildsPath).json(200, "{}");
    // An ambiguous name exits 1 and suggests both ways to narrow it. Adding -p tvos then resolves
    // it.
    auto ambiguous = builds(several, {"expire", "45"});
    EXPECT_EQ(ambiguous.exit, 1);
    EXPECT_EQ(ambiguous.err, "Several builds are 45: name its version too (\"1.2 (45)\"), or --platform.\n");
    EXPECT_TRUE(onlyReads(several));
    EXPECT_EQ(builds(several, {"expire", "45", "-p", "tvos"}).exit, 0);

    // Without a sign-in nothing at all is asked.
    FakeService signedOut;
    // With no token given, the run exits 3 before even the list is read.
    auto nobody = morvu::test::Run{"builds", "expire", "45", "--app", appId}.service(signedOut).go();
    EXPECT_EQ(nobody.exit, 3);
    EXPECT_TRUE(signedOut.requests().empty());
}

// Groups may be named case-insensitively by name or by ID. The request carries IDs only, while the
// message shows names, or the ID for an unnamed group.
TEST_F(Builds, DistributeSendsGroupIdsAndSaysNames) {
    const std::string path = std::string(buildsPath) + "/b45/groups";
    FakeService service;
    serveList(service);
    service.on("PUT", path).json(200, R"({"waits":false})");

    // "beta crew" resolves to g1, "g3" stays g3, and "qa" resolves to g2, giving the add and
    // remove arrays checked below.
    auto added = builds(service, {"distribute", "45", "--add", "beta crew", "--add", "g3", "--remove", "qa"});
    EXPECT_EQ(added.exit, 0) << added.err;
    EXPECT_EQ(added.out, "\u2713 Put iOS 1.2 (45) in \"Beta Crew\" and \"g3\" and took it out of \"QA\".\n");
    auto sent = service.requests("PUT", path);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, R"({"add":["g1","g3"],"remove":["g2"]})");

    auto removed = builds(service, {"distribute", "45", "--remove", "g2"});
    EXPECT_EQ(removed.out, "\u2713 Took iOS 1.2 (45) out of \"QA\".\n");
    // An empty add list is still sent as an empty array, not left out.
    EXPECT_EQ(service.requests("PUT", path).back().json(), (Json{{"add", Json::array()}, {"remove", {"g2"}}}));

    // The PUT answers waits false, so the dry-run message says the change would apply at once.
    auto dry = builds(service, {"distribute", "45", "--add", "QA", "--dry-run"});
    EXPECT_EQ(dry.out, "Dry run: morvu would apply this at once. Nothing changed.\n");
    EXPECT_EQ(service.requests("PUT", path).back().rawQuery, "dryRun=true");

    const auto before = service.requests().size();
    // Naming no group is a usage error (exit 2) caught before any request, not even the list read.
    auto nothing = builds(service, {"distribute", "45"});
    EXPECT_EQ(nothing.exit, 2);
    EXPECT_NE(nothing.err.find("Name a group with --add or --remove."), std::string::npos) << nothing.err;
    EXPECT_EQ(service.requests().size(), before);
}

// The same approval flow applies to group changes.
TEST_F(Builds, DistributeWaitsForApproval) {
    const std::string path = std::string(buildsPath) + "/b7/groups";
    morvu::test::PauseLog pauses;
    FakeService service;
    serveList(service);
    Answers::holdForApproval(service, "PUT", path, {"applied"});
    auto result = morvu::test::Run{"builds", "distribute", "7", "--add", "g3", "--app", appId, "--json"}
                      .service(service).token("t").env(pauses.variable(), pauses.file()).go();
    EXPECT_EQ(result.exit, 0) << result.err;
    // With --json, the output is the plan's final answer and the waiting line goes to standard
    // error.
    EXPECT_EQ(Json::parse(result.out)["state"], "applied") << "the plan's last answer";
    EXPECT_TRUE(result.err.starts_with("\u25CF Waiting for your approval")) << result.err;

    FakeService denying;
    serveList(denying);
    Answers::holdForApproval(denying, "PUT", path, {"denied"});
    auto denied = morvu::test::Run{"builds", "distribute", "7", "--remove", "g3", "--app", appId}
                      .service(denying).token("t").env(pauses.variable(), pauses.file()).go();
    EXPECT_EQ(denied.exit, 5);
    // Without --json, the waiting line goes to standard output, so standard error holds only the
    // denial.
    EXPECT_EQ(denied.err, "Denied in the morvu app. Nothing changed.\n");
}

// Text is trimmed only at its ends, the language defaults to the app's primary locale, and bad
// input stops before anything is sent.
TEST_F(Builds, TestNotesSendTheTrimmedTextInALanguage) {
    const std::string path = std::string(buildsPath) + "/b45/what-to-test";
    morvu::test::TempDir folder;
    const auto notes = folder.path() / "notes.txt";
    // The leading blank lines, the first line's indent and the trailing newlines are removed,
    // while the blank line and the indent inside the text stay, as the request below shows.
    std::ofstream(notes) << "\n\n  Try the new sign-in.\n\n  And the map.\n\n";
    const auto latin1 = folder.path() / "latin1.txt";
    // This byte is not valid UTF-8, and the file holding it is rejected with exit 1 further down.
    std::ofstream(latin1) << "caf\xe9";

    FakeService service;
    serveList(service);
    service.on("PUT", path).json(200, R"({"waits":false})");
    auto fromFile = builds(service, {"test-notes", "45", "--file", notes.string()});
    EXPECT_EQ(fromFile.exit, 0) << fromFile.err;
    // With no --locale given, the primary locale en-GB from the list answer is used.
    EXPECT_EQ(fromFile.out, "\u2713 Set What to Test for iOS 1.2 (45), in en-GB.\n") << "the app's primary language";
    EXPECT_EQ(service.requests("PUT", path).back().json(),
              (Json{{"locale", "en-GB"}, {"text", "Try the new sign-in.\n\n  And the map."}}));

    // An editor's byte-order mark is no part of what testers read.
    const auto marked = folder.path() / "marked.txt";
    // The two literals are kept apart so that the byte-order mark and the text read as separate
    // pieces. The mark is stripped before sending.
    std::ofstream(marked) << "\xEF\xBB\xBF" "Fix the login.\n";
    auto fromMarked = builds(service, {"test-notes", "45", "--file", marked.string()});
    EXPECT_EQ(fromMarked.exit, 0) << fromMarked.err;
    EXPECT_EQ(service.requests("PUT", path).back().json(), (Json{{"locale", "en-GB"}, {"text", "Fix the login."}}));

    // Whitespace-only text trims to an empty string and is still sent, here as a dry run with the
    // given locale.
    auto spaces = builds(service, {"test-notes", "45", " \n ", "--locale", "de-DE", "--dry-run"});
    EXPECT_EQ(spaces.exit, 0) << spaces.err;
    EXPECT_EQ(spaces.out, "Dry run: morvu would apply this at once. Nothing changed.\n");
    EXPECT_EQ(service.requests("PUT", path).back().json(), (Json{{"locale", "de-DE"}, {"text", ""}}));
    EXPECT_EQ(service.requests("PUT", path).back().rawQuery, "dryRun=true");

    const auto sent = service.requests().size();
    // Giving both text and --file is refused as usage (exit 2) before the file is checked, even
    // though this file doesn't exist.
    auto both = builds(service, {"test-notes", "45", "text", "--file", (folder.path() / "none").string()});
    EXPECT_EQ(both.exit, 2);
    EXPECT_NE(both.err.find("Give the text, or --file, but not both."), std::string::npos) << both.err;
    // Neither text nor file is a usage error too, and the Latin-1 file fails with exit 1. None of
    // these three runs sends a request.
    EXPECT_EQ(builds(service, {"test-notes", "45"}).exit, 2);
    EXPECT_EQ(builds(service, {"test-notes", "45", "--file", latin1.string()}).exit, 1);
    EXPECT_EQ(service.requests().size(), sent) << "nothing asked";

    // A missing file fails before the sign-in is looked at.
    auto missing = morvu::test::Run{"builds", "test-notes", "45", "--file", (folder.path() / "none").string(), "--app", appId}
                       .service(service).go();
    EXPECT_EQ(missing.exit, 1);
    EXPECT_NE(missing.err.find("none"), std::string::npos) << missing.err;

    // Without a primary locale in the answer, a language must be named. The list is read first,
    // and then nothing is written.
    Json noLocale = list;
    noLocale.erase("primaryLocale");
    FakeService bare;
    serveList(bare, noLocale);
    bare.on("PUT", path).json(200, "{}");
    auto unnamed = builds(bare, {"test-notes", "45", "Try it"});
    EXPECT_EQ(unnamed.exit, 2);
    EXPECT_EQ(unnamed.err, "Name its language with --locale (en-US).\n");
    EXPECT_TRUE(onlyReads(bare));
}

// Both outcomes of an approval run with the same words, each against a fresh service.
TEST_F(Builds, TestNotesWaitForApprovalOrStopWhenDenied) {
    const std::string path = std::string(buildsPath) + "/b44/what-to-test";
    morvu::test::PauseLog pauses;
    for (const std::string decision : {"applied", "denied"}) {
        FakeService service;
        serveList(service);
        Answers::holdForApproval(service, "PUT", path, {decision});
        auto result = morvu::test::Run{"builds", "test-notes", "44", "Try it", "--locale", "fr-FR", "--app", appId}
                          .service(service).token("t").env(pauses.variable(), pauses.file()).go();
        if (decision == "applied") {
            EXPECT_EQ(result.exit, 0) << result.err;
            EXPECT_TRUE(result.out.ends_with("\u2713 Set What to Test for iOS 1.1 (44), in fr-FR.\n")) << result.out;
        } else {
            EXPECT_EQ(result.exit, 5);
            EXPECT_EQ(result.err, "Denied in the morvu app. Nothing changed.\n");
        }
    }
}

// A record of an unfinished upload. A null version leaves the key out, which stands for an upload
// whose version isn't reported.
Json unfinished(std::string id, std::string platform, Json version, std::string build) {
    Json u{{"uploadId", id}, {"platform", platform}, {"build", build}, {"createdAt", iso(-3h)}};
    if (!version.is_null()) u["version"] = version;
    return u;
}

// `remove` finds unfinished uploads by build number, narrows them by version and platform, and
// posts to that upload's remove route.
TEST_F(Builds, RemoveTakesTheOneUnfinishedUpload) {
    const std::string removePath = std::string(uploadsPath) + "/u1/remove";
    morvu::test::PauseLog pauses;
    FakeService service;
    service.on("GET", uploadsPath)
        .json(200, Json{{"uploads", {unfinished("u1", "ios", "1.2", "45"), unfinished("u2", "macos", "1.2", "45")}}}.dump());
    Answers::holdForApproval(service, "POST", removePath, {"applied"});

    // "1.2.0" matches the upload's version "1.2" here, and -p ios sets aside the macOS upload of
    // the same number.
    auto result = morvu::test::Run{"builds", "remove", "1.2.0 (45)", "-p", "ios", "--app", appId}
                      .service(service).token("t").env(pauses.variable(), pauses.file()).go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_TRUE(result.out.ends_with("\u2713 Removed the unfinished upload of iOS 1.2 (45).\n")) << result.out;
    auto asked = service.requests("GET", uploadsPath);
    ASSERT_EQ(asked.size(), 1u);
    // Only the number goes in the query, so matching the version and platform is done by the
    // command on the answer.
    EXPECT_EQ(asked[0].rawQuery, "build=45") << "only the number is sent";
    auto removed = service.requests("POST", removePath);
    ASSERT_EQ(removed.size(), 1u);
    // The body repeats the upload's own version "1.2", not the "1.2.0" that was typed.
    EXPECT_EQ(removed[0].json(), (Json{{"platform", "ios"}, {"version", "1.2"}, {"build", "45"}}));

    FakeService denying;
    denying.on("GET", uploadsPath).json(200, Json{{"uploads", {unfinished("u1", "ios", "1.2", "45")}}}.dump());
    Answers::holdForApproval(denying, "POST", removePath, {"denied"});
    // With a single upload of 45, the bare number is enough.
    auto denied = morvu::test::Run{"builds", "remove", "45", "--app", appId}
                      .service(denying).token("t").env(pauses.variable(), pauses.file()).go();
    EXPECT_EQ(denied.exit, 5);
    EXPECT_EQ(denied.err, "Denied in the morvu app. Nothing changed.\n");
}

// The dry-run message comes from the service's waits flag, as it does for builds.
TEST_F(Builds, RemoveAppliesAtOnceOrSaysWhatItWouldDo) {
    const std::string removePath = std::string(uploadsPath) + "/u1/remove";
    FakeService service;
    service.on("GET", uploadsPath).json(200, Json{{"uploads", {unfinished("u1", "ios", "1.2", "45")}}}.dump());
    service.on("POST", removePath).json(200, R"({"waits":true})");
    auto dry = builds(service, {"remove", "45", "--dry-run"});
    EXPECT_EQ(dry.exit, 0) << dry.err;
    EXPECT_EQ(dry.out, "Dry run: this would wait for your approval in the morvu app. Nothing changed.\n");
    EXPECT_EQ(service.requests("POST", removePath).at(0).rawQuery, "dryRun=true");

    // Both runs below get this answer: JSON prints it as sent, and text prints the done line.
    service.on("POST", removePath).json(200, R"({"waits":false})");
    auto json = builds(service, {"remove", "45", "--json"});
    EXPECT_EQ(json.exit, 0) << json.err;
    EXPECT_EQ(Json::parse(json.out), (Json{{"waits", false}}));
    auto text = builds(service, {"remove", "45"});
    EXPECT_EQ(text.out, "\u2713 Removed the unfinished upload of iOS 1.2 (45).\n");
}

// Two unfinished uploads share 45, and the macOS one reports no version.
TEST_F(Builds, RemoveSendsNothingUntilItKnowsWhichUpload) {
    FakeService service;
    service.on("GET", uploadsPath)
        .json(200, Json{{"uploads", {unfinished("u1", "ios", "1.2", "45"), unfinished("u2", "macos", nullptr, "45")}}}.dump());
    service.onPrefix("POST", uploadsPath).json(200, "{}");
    struct Case {
        std::vector<std::string> words;
        int exit;
        std::string err;
    };
    // A bare 45 matches both, so the command lists them and exits 1, with u2 shown without a
    // version. A version no upload has exits 7, and so does an --upload ID that doesn't match the
    // platform. Picking u2 by platform or by ID fails with exit 1, because its missing version
    // can't be named in the remove request.
    const std::vector<Case> cases = {
        {{"remove", "45"}, 1,
         "2 unfinished uploads of 45. Name one with --upload:\n  u1  iOS 1.2 (45), begun 3 hours ago\n"
         "  u2  macOS (45), begun 3 hours ago\n"},
        {{"remove", "1.3 (45)"}, 7, "No upload of 1.3 (45) is unfinished.\n"},
        {{"remove", "45", "--upload", "u2", "-p", "ios"}, 7, "u2 isn't an unfinished upload of 45.\n"},
        {{"remove", "45", "-p", "macos"}, 1,
         "Apple doesn't say which version upload u2 is of, so morvu can't name it to remove.\n"},
        {{"remove", "45", "--upload", "u2", "--json"}, 1,
         "Apple doesn't say which version upload u2 is of, so morvu can't name it to remove.\n"},
    };
    for (const auto& c : cases) {
        auto result = builds(service, c.words);
        EXPECT_EQ(result.exit, c.exit) << c.words[1];
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.out, "");
    }
    // Checked once after all cases: the service saw only list reads.
    EXPECT_TRUE(onlyReads(service));

    // Apple's build ID is no build number: refused before anything is asked.
    FakeService untouched;
    // "b45" is an ID and not a number, so it is refused as usage (exit 2) with no request at all.
    auto byId = builds(untouched, {"remove", "b45"});
    EXPECT_EQ(byId.exit, 2);
    EXPECT_NE(byId.err.find("Name the build by its number (45), or version and number (\"1.2 (45)\")."), std::string::npos)
        << byId.err;
    EXPECT_TRUE(untouched.requests().empty());

    // A single dotted number is a build number.
    FakeService dotted;
    dotted.on("GET", uploadsPath).json(200, R"({"uploads":[]})");
    // "1.2" is read as a build number and sent as build=1.2. The empty answer then gives exit 7.
    auto one = builds(dotted, {"remove", "1.2"});
    EXPECT_EQ(one.exit, 7);
    EXPECT_EQ(one.err, "No upload of 1.2 is unfinished.\n");
    EXPECT_EQ(dotted.requests("GET", uploadsPath).at(0).rawQuery, "build=1.2");
}

// No shell word holds a NUL: bash ends the word there, and `builds expire $'4\0005'` reached
// build 4. A build whose number holds one is named by Apple's ID of it, in JSON and for people,
// and pasted as printed reaches that build; one whose platform holds one gets no command.
TEST_F(Builds, ABuildNumberOrPlatformHoldingANulIsNeverInACommand) {
    // The literal is split as "4\0" "5" so the 5 stays its own character instead of joining the
    // escape, and the length 3 is given because a char pointer would end at the NUL. The platform
    // string is built the same way, with length 6.
    const Json nul{{"builds",
                    {build("b4", "ios", "4", "testing", {{"version", "1.2"}}),
                     build("b45x", "ios", std::string("4\0" "5", 3), "testing",
                           {{"version", "1.2"}, {"canSubmit", true}, {"canDeclareExempt", true}}),
                     build("b9", std::string("mac\0os", 6), "9", "testing", {{"canSubmit", true}})}},
                   {"groups", groups}};
    FakeService service;
    serveList(service, nul);
    auto result = builds(service, {"list", "--json"});
    ASSERT_EQ(result.exit, 0) << result.err;
    const auto answer = Json::parse(result.out);
    // The NUL in the number makes every command name this build by its ID b45x. Its state and
    // flags offer all five commands, with no --platform because it is iOS.
    EXPECT_EQ(answer["builds"][1]["next"],
              (Json{{"compliance", "morvu builds compliance b45x --app 1234567"},
                    {"submit", "morvu builds submit b45x --app 1234567"},
                    {"distribute", "morvu builds distribute b45x --add <group> --app 1234567"},
                    {"whatToTest", "morvu builds test-notes b45x <text> --app 1234567"},
                    {"expire", "morvu builds expire b45x --app 1234567"}}));
    // A platform holding a NUL gets no `next` at all.
    EXPECT_FALSE(answer["builds"][2].contains("next")) << answer["builds"][2].dump();

    // The printed command is taken whole and split as the shell would split it, so it must reach
    // b45x and never b4.
    const std::string line = answer["builds"][1]["next"]["expire"];
    FakeService pastedInto;
    serveList(pastedInto, nul);
    pastedInto.on("POST", std::string(buildsPath) + "/b45x/expire").json(200, R"({"waits":false})");
    auto expired = morvu::test::Run(morvu::test::pasted(line)).service(pastedInto).token("t").go();
    EXPECT_EQ(expired.exit, 0) << line << "\n" << expired.err;
    EXPECT_EQ(pastedInto.requests("POST", std::string(buildsPath) + "/b45x/expire").size(), 1u) << line;
    EXPECT_EQ(pastedInto.requests("POST", std::string(buildsPath) + "/b4/expire").size(), 0u) << line;

    // for people: the done line's next command names it the same way
    FakeService declared;
    serveList(declared, nul);
    declared.on("POST", std::string(buildsPath) + "/b45x/compliance").json(200, R"({"waits":false})");
    // Named by its ID, the build's done line also suggests submit by that ID.
    auto people = builds(declared, {"compliance", "b45x"});
    EXPECT_EQ(people.exit, 0) << people.err;
    EXPECT_NE(people.out.find("\nNext: morvu builds submit b45x\n"), std::string::npos) << people.out;
    FakeService onMac;
    serveList(onMac, nul);
    onMac.on("POST", std::string(buildsPath) + "/b9/compliance").json(200, R"({"waits":false})");
    // The build whose platform holds a NUL gets no Next line when its compliance is answered.
    auto mac = builds(onMac, {"compliance", "b9"});
    EXPECT_EQ(mac.exit, 0) << mac.err;
    EXPECT_EQ(mac.out.find("Next:"), std::string::npos) << mac.out;
}

} // namespace
} // namespace BuildsTests
