/*
 * Exercises morvu versions end to end: listing, creating and deleting app versions against a
 * FakeService answering at /v1/apps/1234567/versions. Most tests serve threeVersions, run a
 * command with a token through Run, and compare its exit code and streams with expected text,
 * golden files or the parsed JSON answer. Many also check what the service received, such as the
 * query string or body. Delete tests go through the approval plan from Answers and record waits in
 * a PauseLog. The last tests put control characters and NULs in service text and check the
 * terminal drops them, JSON keeps them, and no suggested command names them.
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
namespace VersionsTests {
namespace {

namespace Answers = morvu::test::Answers;

using morvu::Json;
using morvu::test::FakeService;

using Versions = morvu::test::ToolTest;

// Every test passes --app 1234567, so the tool asks at this path.
constexpr const char* versionsPath = "/v1/apps/1234567/versions";

// Three platforms in three states: being prepared, out in a phased release, waiting for review.
const std::string threeVersions = R"({"primaryLocale":"en-US","versions":[
  {"versionId":"v-ios-13","platform":"ios","version":"1.3","state":"prepareforsubmission","releaseType":"afterapproval",
   "build":{"buildId":"b45","number":"45"},"phased":{"state":"inactive"},"editable":true,"deletable":true,"texts":[]},
  {"versionId":"v-mac-12","platform":"macos","version":"1.2","state":"readyforsale","build":{"buildId":"b9"},
   "phased":{"state":"active"},"live":true,"texts":[]},
  {"versionId":"v-tv-11","platform":"tvos","version":"1.1","state":"waitingforreview","releaseType":"scheduled",
   "earliestReleaseDate":"2026-11-02T09:00:00Z","inReview":true,"texts":[]}
]})";

// Reads the expected output from the source tree; the comparison is byte for byte.
std::string golden(const std::string& name) {
    return morvu::test::readFile(std::string(MORVU_SOURCE_DIR) + "/Tests/e2e/Versions/golden/" + name);
}

TEST_F(Versions, ListRowsMatchTheGoldenFiles) {
    FakeService service;
    service.on("GET", versionsPath).json(200, threeVersions);
    // One route answers both runs.
    auto csv = Run{"versions", "list", "--app", "1234567", "--output", "csv"}.service(service).token("t").go();
    EXPECT_EQ(csv.exit, 0) << csv.err;
    EXPECT_EQ(csv.out, golden("versions-list.csv"));
    auto md = Run{"versions", "list", "--app", "1234567", "--output", "md"}.service(service).token("t").go();
    EXPECT_EQ(md.exit, 0) << md.err;
    EXPECT_EQ(md.out, golden("versions-list.md"));
    // Listing asks with an empty query string.
    EXPECT_EQ(service.requests()[0].rawQuery, "");
}

TEST_F(Versions, AloneListsForPeople) {
    FakeService service;
    service.on("GET", versionsPath).json(200, threeVersions);
    // versions with no subcommand lists for people, as text.
    auto result = Run{"versions", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(result.exit, 0) << result.err;
    // Pins every row before tvOS exactly. The macOS build has no number and shows as (?).
    EXPECT_EQ(result.out.substr(0, result.out.find("\u25CF tvOS")),
              "\u25CB iOS    1.3  (45)  being prepared      out once approved, in phases\n"
              "\u25CF macOS  1.2  (?)   on the App Store    phased release under way\n");
    // Only the tvOS row's start is pinned, up to "out ", where its scheduled release follows.
    EXPECT_NE(result.out.find("\u25CF tvOS   1.1        waiting for review  out "), std::string::npos) << result.out;
}

TEST_F(Versions, JsonIsTheServicesAnswerWithNextPerVersion) {
    FakeService service;
    service.on("GET", versionsPath).json(200, threeVersions);
    auto result = Run{"versions", "list", "--app", "1234567", "--platform", "tvos", "--json"}.service(service).token("t").go();
    ASSERT_EQ(result.exit, 0) << result.err;
    auto answer = Json::parse(result.out);
    // --json gives all three versions even with --platform tvos.
    ASSERT_EQ(answer["versions"].size(), 3u) << "--platform does not narrow the service's answer";
    EXPECT_EQ(answer["primaryLocale"], "en-US");
    // next holds the follow-up commands suggested for each version, and they follow its state. The
    // version being prepared can be submitted or deleted, the phased one paused or completed, and
    // the one in review cancelled. The iOS commands carry no --platform; the others do.
    EXPECT_EQ(answer["versions"][0]["next"]["submit"], "morvu submit send 1.3 --app 1234567");
    EXPECT_EQ(answer["versions"][0]["next"]["delete"], "morvu versions delete 1.3 --app 1234567");
    EXPECT_EQ(answer["versions"][1]["next"],
              (Json{{"pause", "morvu release phased pause --platform macos --app 1234567"},
                    {"complete", "morvu release phased complete --platform macos --app 1234567"}}));
    EXPECT_EQ(answer["versions"][2]["next"]["cancel"], "morvu submit cancel 1.1 --platform tvos --app 1234567");
    EXPECT_EQ(result.err, "");
}

TEST_F(Versions, APlatformWithoutVersions) {
    FakeService service;
    service.on("GET", versionsPath).json(200, threeVersions);
    auto text = Run{"versions", "list", "--app", "1234567", "--platform", "visionos"}.service(service).token("t").go();
    EXPECT_EQ(text.exit, 0);
    EXPECT_EQ(text.out, "No versions yet.\n");
    auto csv = Run{"versions", "list", "--app", "1234567", "--platform", "visionos", "--output", "csv"}.service(service).token("t").go();
    // CSV still prints its header row when there are no rows.
    EXPECT_EQ(csv.out, "Platform,Version,State,Build,Release,Earliest Release,Phased,Version ID\n");
}

TEST_F(Versions, CreateSendsOnlyWhatWasGiven) {
    FakeService service;
    service.on("POST", versionsPath).json(201, R"({"result":{"id":"v-new"}})");
    auto result = Run{"versions", "create", "1.3", "--platform", "macos", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "\u2713 Made macOS 1.3, being prepared.\nNext: morvu release prepare 1.3 --platform macos --app 1234567\n");
    ASSERT_EQ(service.requests().size(), 1u);
    EXPECT_EQ(service.requests()[0].rawQuery, "");
    // Only platform and version are sent: options that weren't given are absent from the body.
    EXPECT_EQ(service.requests()[0].json(), (Json{{"platform", "macos"}, {"version", "1.3"}}));
}

TEST_F(Versions, CreateWithEveryOptionAnswersJsonWithNext) {
    FakeService service;
    service.on("POST", versionsPath).json(201, R"({"result":{"id":"v-new"}})");
    // No --platform is given, and the body shows ios. "After-Approval" is sent as afterapproval.
    auto result = Run{"versions", "create", "1.3.0", "--release-type", "After-Approval", "--earliest", "2026-11-02T11:00:00+02:00",
                      "--copyright", "2026 Quillon Works", "--app", "1234567", "--json"}
                      .service(service)
                      .token("t")
                      .go();
    ASSERT_EQ(result.exit, 0) << result.err;
    // The whole body is compared as a string, which pins key order too. 11:00 at +02:00 is sent in
    // UTC as 09:00Z.
    EXPECT_EQ(service.requests()[0].body,
              R"({"platform":"ios","version":"1.3.0","releaseType":"afterapproval",)"
              R"("earliestReleaseDate":"2026-11-02T09:00:00Z","copyright":"2026 Quillon Works"})");
    auto answer = Json::parse(result.out);
    EXPECT_EQ(answer["result"]["id"], "v-new");
    // A created version is suggested prepare and delete.
    EXPECT_EQ(answer["next"], (Json{{"prepare", "morvu release prepare 1.3.0 --app 1234567"},
                                    {"delete", "morvu versions delete 1.3.0 --app 1234567"}}));
}

TEST_F(Versions, CreateDryRunMakesNothing) {
    FakeService service;
    // The service answers waits:true, which the tool reports as a wait for approval.
    service.on("POST", versionsPath).json(200, R"({"waits":true})");
    auto result = Run{"versions", "create", "1.3", "--app", "1234567", "--dry-run"}.service(service).token("t").go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "Dry run: this would wait for your approval in the morvu app. Nothing changed.\n");
    ASSERT_EQ(service.requests().size(), 1u);
    // A dry run adds only dryRun=true to the query.
    EXPECT_EQ(service.requests()[0].rawQuery, "dryRun=true");
}

TEST_F(Versions, CreateRefusesWhatCannotBeSent) {
    FakeService service;
    struct Case {
        std::vector<std::string> words;
        std::string message;
    } cases[] = {
        {{"--release-type", "scheduled"}, "A scheduled release needs --earliest."},
        {{"--release-type", "after approval"}, "--release-type"},
        {{"--release-type", "manual", "--earliest", "2026-11-02"}, "--earliest"},
        // Moments whose year in UTC has no four-digit ISO 8601 form.
        {{"--earliest", "9999-12-31T23:30:00-01:00"}, "--earliest: a moment as 2026-11-02T09:00:00Z, not 9999-12-31T23:30:00-01:00"},
        {{"--earliest", "0001-01-01T00:30:00+01:00"}, "--earliest: a moment as 2026-11-02T09:00:00Z, not 0001-01-01T00:30:00+01:00"},
        {{"--earliest", "0000-06-01T00:00:00Z"}, "--earliest: a moment as 2026-11-02T09:00:00Z, not 0000-06-01T00:00:00Z"},
    };
    // Each case must fail with usage exit 2, and the loop's check afterwards shows no request was
    // sent. In UTC, 23:30 at -01:00 on 9999-12-31 is 00:30 on 1 January of year 10000. 00:30 at
    // +01:00 on 0001-01-01 is 23:30 on 31 December of year 0.
    for (const auto& c : cases) {
        std::vector<std::string> words{"versions", "create", "1.3", "--app", "1234567"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        // Run is built from the word list because each case adds different options.
        auto result = Run(words).service(service).token("t").go();
        EXPECT_EQ(result.exit, 2) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(Versions, DeleteNeedsAVersionNamed) {
    FakeService service;
    auto result = Run{"versions", "delete", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(result.exit, 2);
    // The hint gives 1.2 as an example version to name.
    EXPECT_NE(result.err.find("Name the version to delete: morvu versions delete 1.2."), std::string::npos) << result.err;
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(Versions, DeleteWaitsForApprovalThenSaysItIsDone) {
    FakeService service;
    service.on("GET", versionsPath).json(200, threeVersions);
    // The DELETE is held for approval; each look at the plan gets the next state, first waiting
    // and then applied.
    Answers::holdForApproval(service, "DELETE", std::string(versionsPath) + "/v-mac-12", {"waiting", "applied"});
    morvu::test::PauseLog pauses;
    auto result = Run{"versions", "delete", "1.2", "--platform", "macos", "--app", "1234567"}
                      .service(service)
                      .token("t")
                      .env(pauses.variable(), pauses.file())
                      .go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_TRUE(result.out.starts_with("\u25CF Waiting for your approval in the morvu app, until ")) << result.out;
    EXPECT_TRUE(result.out.ends_with("\u2026\n\u2713 Deleted macOS 1.2.\n")) << result.out;
    // Two looks at the plan, one for each state.
    EXPECT_EQ(service.requests("GET", Answers::planPath()).size(), 2u);
    using std::chrono::milliseconds;
    // The waits are read from the PauseLog file that the tool finds through its variable.
    EXPECT_EQ(pauses.taken(), (std::vector<milliseconds>{milliseconds(5000), milliseconds(5000)}))
        << "five seconds before each look at the plan";
}

TEST_F(Versions, DeleteFindsTheVersionOnTheNamedPlatformOnly) {
    FakeService service;
    service.on("GET", versionsPath).json(200, threeVersions);
    service.on("DELETE", std::string(versionsPath) + "/v-ios-13").json(200, R"({"waits":false})");
    // Without --platform the lookup is on iOS, where threeVersions has only 1.3, so 1.2 is not
    // found and the run exits 7.
    auto elsewhere = Run{"versions", "delete", "1.2", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(elsewhere.exit, 7);
    EXPECT_EQ(elsewhere.err, "App Store Connect has no iOS 1.2. morvu release prepare 1.2 makes it.\n");

    auto dry = Run{"versions", "delete", "1.3", "--app", "1234567", "--dry-run", "--json"}.service(service).token("t").go();
    EXPECT_EQ(dry.exit, 0) << dry.err;
    // With --dry-run and --json, standard output is exactly the service's answer.
    EXPECT_EQ(Json::parse(dry.out), (Json{{"waits", false}})) << "standard output holds only the service's answer";
    auto deletes = service.requests("DELETE", std::string(versionsPath) + "/v-ios-13");
    ASSERT_EQ(deletes.size(), 1u);
    // The earlier miss sent no DELETE, so the one DELETE is the dry run's, and it carries
    // dryRun=true.
    EXPECT_EQ(deletes[0].rawQuery, "dryRun=true");
}

// What a hostile answer might hold, as JSON escapes: retitle the terminal, clear it, and a C1
// control sequence introducer.
const std::string probe = R"(\u001b]0;owned\u0007\u001b[2J\u009b1mzz)";
// probe after JSON decoding: U+009B becomes the UTF-8 bytes C2 9B. The literal is split because a
// \x escape would otherwise swallow the hex digit '1'.
const std::string probeSent = "\x1b]0;owned\x07\x1b[2J\xc2\x9b" "1mzz";
// What the terminal keeps of probe: each control character removed, the printable rest left in
// order.
const std::string probeShown = "]0;owned[2J1mzz";

// True when neither stream holds a control character other than a newline.
bool clean(const morvu::test::RunResult& result) {
    return !morvu::Unicode::hasControls(result.out, "\n") && !morvu::Unicode::hasControls(result.err, "\n");
}

TEST_F(Versions, ServiceWordsReachTheTableWithoutControlCharacters) {
    FakeService service;
    // probe goes into the first row's platform, state and phased state, and into the second row's
    // state.
    service.on("GET", versionsPath)
        .json(200, R"({"versions":[{"versionId":"v1","platform":")" + probe + R"(","version":"2.0","state":")" + probe +
                       R"(","live":true,"phased":{"state":")" + probe + R"("},"texts":[]},
                       {"versionId":"v2","platform":"ios","version":"2.1","state":")" + probe +
                       R"(","editable":true,"texts":[]}]})");
    auto result = Run{"versions", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_TRUE(clean(result)) << result.out << result.err;
    // The platform of the first row, its phased release, and the state of the second.
    const auto second = result.out.find("2.1");
    ASSERT_NE(second, std::string::npos) << result.out;
    EXPECT_LT(result.out.find(probeShown), second) << result.out;
    EXPECT_LT(result.out.find("phased release " + probeShown), second) << result.out;
    EXPECT_NE(result.out.find(probeShown, second), std::string::npos) << result.out;

    auto json = Run{"versions", "list", "--app", "1234567", "--json"}.service(service).token("t").go();
    EXPECT_EQ(json.exit, 0) << json.err;
    auto answer = Json::parse(json.out);
    // JSON output carries the decoded texts, controls included.
    EXPECT_EQ(answer["versions"][0]["platform"], probeSent) << "JSON keeps the texts as sent";
    EXPECT_EQ(answer["versions"][0]["phased"]["state"], probeSent);
}

TEST_F(Versions, RefusalsPlanErrorsAndPlanDetailsReachTheTerminalWithoutControlCharacters) {
    const std::string deletePath = std::string(versionsPath) + "/v-mac-12";
    // The plan's expiry is an hour ahead, so it hasn't run out while the tool looks at it.
    const std::string expires = Answers::inAnHour();
    std::vector<std::string> delete12{"versions", "delete", "1.2", "--platform", "macos", "--app", "1234567"};
    morvu::test::PauseLog pauses;

    // The plan fails with a reason the tool doesn't know.
    FakeService failing;
    failing.on("GET", versionsPath).json(200, threeVersions);
    failing.on("DELETE", deletePath).json(200, Answers::heldForApproval(expires));
    // Every look at the plan finds it failed, with probe as its error.
    failing.on("GET", Answers::planPath())
        .json(200, R"({"id":")" + std::string(Answers::planId) + R"(","state":"failed","error":")" + probe +
                       R"(","expiresAt":")" + expires + R"("})");
    auto failed = Run(delete12).service(failing).token("t").env(pauses.variable(), pauses.file()).go();
    EXPECT_EQ(failed.exit, 1);
    // The failure reason is shown with its controls removed, and the run exits 1.
    EXPECT_EQ(failed.err, "morvu couldn't apply it (" + probeShown + "). Nothing changed.\n");
    EXPECT_TRUE(clean(failed)) << failed.out << failed.err;

    // The service refuses in its own words.
    FakeService refusing;
    refusing.on("GET", versionsPath).json(200, threeVersions);
    // The 409 answer's message is shown in place of the tool's own, with its controls removed.
    refusing.on("DELETE", deletePath).json(409, R"({"error":"in_use","message":"Not now)" + probe + R"(."})");
    auto refused = Run(delete12).service(refusing).token("t").go();
    EXPECT_EQ(refused.exit, 1);
    EXPECT_EQ(refused.err, "Not now" + probeShown + ".\n");

    // A dry run tells what the change would do.
    FakeService dry;
    dry.on("GET", versionsPath).json(200, threeVersions);
    // probe sits in several details fields of the dry run's answer.
    dry.on("DELETE", deletePath)
        .json(200, R"({"waits":false,"details":{"product":"p","productName":")" + probe + R"(","storefront":")" + probe +
                       R"(","startsOn":"2031-05-01","changes":[{"storefront":")" + probe + R"(","to":"1.99","currency":")" +
                       probe + R"(","how":")" + probe + R"("}]}})");
    auto told = Run{"versions", "delete", "1.2", "--platform", "macos", "--app", "1234567", "--dry-run"}
                    .service(dry)
                    .token("t")
                    .go();
    EXPECT_EQ(told.exit, 0) << told.err;
    EXPECT_TRUE(clean(told)) << told.out << told.err;
    // The details reach standard output with their controls removed.
    EXPECT_NE(told.out.find(probeShown), std::string::npos) << told.out;
}

// No shell word holds a NUL: bash ends the word there, so `versions delete $'2.4\000x'` reached
// version 2.4. A version goes by its version string alone, so one holding a NUL gets no command
// that names it; a command without the version word stays, unless the platform holds one.
TEST_F(Versions, AVersionOrPlatformHoldingANulIsInNoCommand) {
    FakeService service;
    service.on("GET", versionsPath).json(200, R"({"versions":[
      {"versionId":"v1","platform":"ios","version":"2.4","state":"prepareforsubmission","editable":true,"deletable":true,"texts":[]},
      {"versionId":"v2","platform":"ios","version":"2.4\u0000x","state":"prepareforsubmission","editable":true,
       "deletable":true,"inReview":true,"texts":[]},
      {"versionId":"v3","platform":"macos","version":"1.2\u0000y","state":"pendingdeveloperrelease","texts":[]},
      {"versionId":"v4","platform":"mac\u0000os","version":"1.2","state":"pendingdeveloperrelease","texts":[]}]})");
    auto result = Run{"versions", "--app", "1234567", "--json"}.service(service).token("t").go();
    ASSERT_EQ(result.exit, 0) << result.err;
    const auto answer = Json::parse(result.out);
    // Plain 2.4 keeps its delete command.
    EXPECT_EQ(answer["versions"][0]["next"]["delete"], "morvu versions delete 2.4 --app 1234567");
    EXPECT_FALSE(answer["versions"][1].contains("next")) << answer["versions"][1].dump();
    EXPECT_EQ(answer["versions"][2]["next"], (Json{{"release", "morvu release now --platform macos --app 1234567"}}));
    // A platform holding a NUL removes every command, even those without the version word.
    EXPECT_FALSE(answer["versions"][3].contains("next")) << answer["versions"][3].dump();
}

} // namespace
} // namespace VersionsTests
