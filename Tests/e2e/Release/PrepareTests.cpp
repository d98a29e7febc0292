/*
 * Runs the CLI's release prepare command end to end against a FakeService that answers scripted
 * JSON per method and path, in a temporary folder that plays the repo. Each test scripts the
 * listing, and with then() the listing fetched again after a rename or make, runs prepare with
 * options, then checks exit code, standard output, standard error and the exact ordered requests
 * or bodies. The helpers build version, listing and build JSON in the shapes the service answers
 * with, and sent and body read back what the command sent. The flow the tests pin down is: judge
 * assets, read the listing, rename or make the version, read the listing again, then send only the
 * settings that differ.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "support/Answers.h"
#include "support/FakeService.h"
#include "support/FileBytes.h"
#include "support/Fixtures.h"
#include "support/PauseLog.h"
#include "support/Run.h"

namespace morvu::ReleasePrepareTests {
namespace {

namespace Answers = morvu::test::Answers;

using test::FakeService;
using test::PauseLog;
using test::RunResult;
using test::TempDir;

using ReleasePrepare = test::ToolTest;

constexpr const char* listingPath = "/v1/apps/1234567/listing";
constexpr const char* versionsPath = "/v1/apps/1234567/versions";
constexpr const char* buildsPath = "/v1/apps/1234567/testflight/builds";
// The closing line a successful run prints when it is neither a dry run nor JSON output; tests
// append it to the expected standard output.
const std::string next = "Next: morvu release check 1.2 --app 1234567, then morvu submit 1.2 --app 1234567\n";

using morvu::test::Answers::version;

// Wraps Answers::version as an iOS version in prepareforsubmission, setting editable to true on
// top of whatever extras are passed, so an editable key in more is overwritten.
Json editable(std::string id, std::string number, Json more = Json::object()) {
    more["editable"] = true;
    return version(std::move(id), "ios", std::move(number), "prepareforsubmission", std::move(more));
}

// The infos array is always empty, so these tests exercise only the versions part of the listing
// answer.
std::string listing(std::vector<Json> versions) {
    return Json{{"primaryLocale", "en-US"}, {"infos", Json::array()}, {"versions", versions}}.dump();
}

// For example "v12" gives "/v1/apps/1234567/versions/v12", the path the PATCH handlers are
// registered on.
std::string versionPath(const std::string& id) { return std::string(versionsPath) + "/" + id; }

// `of` is the marketing version the build belongs to and `number` its build number; expiry and
// groups are fixed because no test here varies them.
Json build(std::string id, std::string number, std::string of, std::string state, std::string uploaded,
           std::string platform = "ios") {
    return Json{{"buildId", id},       {"platform", platform},  {"version", of},
                {"number", number},    {"uploadedAt", uploaded}, {"expiresAt", "2027-01-01T00:00:00Z"},
                {"state", state},      {"groupIds", Json::array()}};
}

// The builds answer carries an empty groups array, which these tests don't use.
std::string builds(std::vector<Json> list) { return Json{{"builds", list}, {"groups", Json::array()}}.dump(); }

// One "METHOD path" string per request, in the order sent; the query is appended only when
// non-empty, which is how dry runs show up as "?dryRun=true".
std::vector<std::string> sent(const FakeService& service) {
    std::vector<std::string> out;
    for (const auto& r : service.requests()) out.push_back(r.method + " " + r.path + (r.rawQuery.empty() ? "" : "?" + r.rawQuery));
    return out;
}

// Returns the body of the last matching request, or the marker "(not sent)" so a test can assert
// absence with a plain string comparison.
std::string body(const FakeService& service, const std::string& method, const std::string& path) {
    auto found = service.requests(method, path);
    return found.empty() ? std::string("(not sent)") : found.back().body;
}

// A folder to run in: no listing unless a test writes one.
struct Repo {
    TempDir dir;
    // The path is fixed to version 1.2, the version every prepare call below names.
    void release(const std::string& json) const { dir.write("metadata/releases/1.2/release.json", json); }
};

// Extra options follow the fixed words in their given order, which the phased cases rely on when
// both --phased and --no-phased appear and the later one wins.
RunResult prepare(const FakeService& service, const Repo& repo, std::vector<std::string> more = {}) {
    std::vector<std::string> words{"release", "prepare", "1.2", "--app", "1234567"};
    words.insert(words.end(), more.begin(), more.end());
    return test::Run(words).service(service).token("t").cwd(repo.dir.path()).go();
}

// Options override the version's current settings: the release type is given in mixed case yet
// sent lowercased, and a plain build number goes straight into the PATCH, so both changes share
// one request and no builds lookup happens.
TEST_F(ReleasePrepare, AnEditableVersionIsUsedAndOnlyDifferingSettingsAreSent) {
    FakeService service;
    service.on("GET", listingPath)
        .json(200, listing({editable("v12", "1.2", {{"releaseType", "manual"}, {"build", {{"buildId", "B44"}, {"number", "44"}}}}),
                            version("v11", "ios", "1.1", "readyforsale", {{"live", true}})}));
    service.on("PATCH", versionPath("v12")).json(200, "{}");
    Repo repo;
    auto result = prepare(service, repo, {"--build", "45", "--release-type", "After-Approval"});
    ASSERT_EQ(result.exit, 0) << result.err;
    // One success line names both changes together.
    EXPECT_EQ(result.out, "\u2713 Attached build 45 to iOS 1.2 and set it to go out once approved.\n" + next);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(sent(service), (std::vector<std::string>{"GET /v1/apps/1234567/listing", "PATCH /v1/apps/1234567/versions/v12"}))
        << "the listing isn't fetched again, and no TestFlight lookup for a build number";
    // Only the two keys that differ are in the body; the version's build 44 is replaced by the
    // number, not by a build id.
    EXPECT_EQ(body(service, "PATCH", versionPath("v12")), R"({"releaseType":"afterapproval","build":"45"})");
}

TEST_F(ReleasePrepare, ASettingThatAlreadyMatchesSendsNothing) {
    FakeService service;
    service.on("GET", listingPath)
        .json(200, listing({editable("v12", "1.2",
                                     {{"releaseType", "scheduled"},
                                      {"earliestReleaseDate", "2026-11-02T09:00:00Z"},
                                      {"build", {{"buildId", "B45"}, {"number", "45"}}},
                                      {"phased", {{"state", "complete"}}}})}));
    // Every wanted setting already matches, so the run ends after the single listing read.
    Repo repo;
    // 59 seconds from the version's moment is the same moment; the phased wish matches a phased
    // release in any state.
    repo.release(R"({"releaseType":"scheduled","earliestReleaseDate":"2026-11-02T09:00:59Z","phased":true,"build":"45"})");
    auto result = prepare(service, repo);
    ASSERT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "\u2713 iOS 1.2 already has what the repo says.\n" + next);
    EXPECT_EQ(sent(service), (std::vector<std::string>{"GET /v1/apps/1234567/listing"}));
}

// A live 1.2 is refused with exit 1 even though an editable 1.3 exists; the 1.3 is not renamed,
// and the refusal comes before the --phased wish is acted on.
TEST_F(ReleasePrepare, AVersionPastChangingIsRefusedAndNothingIsRenamed) {
    FakeService service;
    service.on("GET", listingPath)
        .json(200, listing({version("v12", "ios", "1.2", "readyforsale", {{"live", true}}), editable("v13", "1.3")}));
    Repo repo;
    auto result = prepare(service, repo, {"--phased"});
    EXPECT_EQ(result.exit, 1);
    EXPECT_EQ(result.err, "iOS 1.2 is on the App Store, past changing.\n");
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(sent(service), (std::vector<std::string>{"GET /v1/apps/1234567/listing"}));
}

TEST_F(ReleasePrepare, RenamesTheVersionBeingPreparedThenWorksOnTheListingFetchedAgain) {
    FakeService service;
    service.on("GET", listingPath)
        .json(200, listing({version("m11", "macos", "1.1", "prepareforsubmission", {{"editable", true}}),
                            editable("v11", "1.1", {{"copyright", "2025 Quillon Works"}})}))
        .then()
        .json(200, listing({editable("v11", "1.2", {{"copyright", "2025 Quillon Works"}})}));
    service.on("PATCH", versionPath("v11")).json(200, "{}");
    Repo repo;
    repo.dir.write("metadata/app.json", R"({"copyright":"2026 Quillon Works"})");
    repo.release("{}");
    auto result = prepare(service, repo);
    ASSERT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out,
              "\u2713 Renamed iOS 1.1, which was being prepared, to 1.2: Apple allows one version being prepared at a time.\n"
              "\u2713 Set iOS 1.2's copyright.\n" + next);
    EXPECT_EQ(sent(service), (std::vector<std::string>{"GET /v1/apps/1234567/listing", "PATCH /v1/apps/1234567/versions/v11",
                                                       "GET /v1/apps/1234567/listing", "PATCH /v1/apps/1234567/versions/v11"}));
    // The same version id is patched twice because the rename keeps the id; only the bodies tell
    // the two steps apart.
    const auto patches = service.requests("PATCH", versionPath("v11"));
    ASSERT_EQ(patches.size(), 2u);
    EXPECT_EQ(patches[0].body, R"({"version":"1.2"})");
    EXPECT_EQ(patches[1].body, R"({"copyright":"2026 Quillon Works"})");
}

TEST_F(ReleasePrepare, MakesTheVersionWithTheWantedSettingsAndTheRepositorysCopyright) {
    struct Case {
        std::vector<std::string> options;
        std::string release;   // release.json, or none
        std::string copyright; // metadata/app.json's, or none
        std::string body, line;
    };
    const std::vector<Case> cases{
        {{}, "", "", R"({"platform":"ios","version":"1.2"})", "\u2713 Made iOS 1.2.\n"},
        {{"--release-type", "manual"}, "", "2026 Quillon Works",
         R"({"platform":"ios","version":"1.2","releaseType":"manual","copyright":"2026 Quillon Works"})",
         "\u2713 Made iOS 1.2, you release it.\n"},
        // The file's moment goes along whatever the release type.
        {{"--release-type", "manual"}, R"({"releaseType":"scheduled","earliestReleaseDate":"2026-11-02T09:00:00Z"})", "",
         R"({"platform":"ios","version":"1.2","releaseType":"manual","earliestReleaseDate":"2026-11-02T09:00:00Z"})",
         "\u2713 Made iOS 1.2, you release it.\n"},
        {{"--release-type", "afterapproval"}, "", "",
         R"({"platform":"ios","version":"1.2","releaseType":"afterapproval"})", "\u2713 Made iOS 1.2, out once approved.\n"},
    };
    for (const auto& c : cases) {
        FakeService service;
        Json made = editable("v12", "1.2");
        if (!c.copyright.empty()) made["copyright"] = c.copyright;
        const Json asked = Json::parse(c.body);
        if (asked.contains("releaseType")) made["releaseType"] = asked["releaseType"];
        service.on("GET", listingPath)
            .json(200, listing({version("m11", "macos", "1.1", "prepareforsubmission", {{"editable", true}})}))
            .then()
            .json(200, listing({made}));
        service.on("POST", versionsPath).json(200, "{}");
        Repo repo;
        if (!c.release.empty()) repo.release(c.release);
        if (!c.copyright.empty()) {
            repo.dir.write("metadata/app.json", Json{{"copyright", c.copyright}}.dump());
            if (c.release.empty()) repo.release("{}");
        }
        auto result = prepare(service, repo, c.options);
        ASSERT_EQ(result.exit, 0) << result.err;
        EXPECT_EQ(result.out, c.line + next) << c.body;
        EXPECT_EQ(body(service, "POST", versionsPath), c.body);
        EXPECT_EQ(sent(service), (std::vector<std::string>{"GET /v1/apps/1234567/listing", "POST /v1/apps/1234567/versions",
                                                           "GET /v1/apps/1234567/listing"}))
            << "the version made as wanted needs no settings change: " << c.body;
    }
}

// The moment is given with a +01:00 offset and sent as UTC: 10:00+01:00 becomes 09:00Z in the POST
// body.
TEST_F(ReleasePrepare, AScheduledMakeNamesItsMoment) {
    FakeService service;
    service.on("GET", listingPath)
        .json(200, listing({}))
        .then()
        .json(200, listing({editable("v12", "1.2", {{"releaseType", "scheduled"}, {"earliestReleaseDate", "2026-11-02T09:00:00Z"}})}));
    service.on("POST", versionsPath).json(200, "{}");
    Repo repo;
    auto result = prepare(service, repo, {"--release-type", "scheduled", "--earliest", "2026-11-02T10:00:00+01:00"});
    ASSERT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(body(service, "POST", versionsPath),
              R"({"platform":"ios","version":"1.2","releaseType":"scheduled","earliestReleaseDate":"2026-11-02T09:00:00Z"})");
    EXPECT_TRUE(result.out.starts_with("\u2713 Made iOS 1.2, out ")) << result.out;
    // A scheduled make names its moment in the success line rather than using the wording "out on
    // its day".
    EXPECT_EQ(result.out.find("out on its day"), std::string::npos) << result.out;
}

// With --platform visionos, the iOS version being prepared is not renamed; a visionOS version is
// made instead, and the Next line repeats the --platform option.
TEST_F(ReleasePrepare, AnotherPlatformsVersionBeingPreparedIsLeftAlone) {
    FakeService service;
    Json made = version("x12", "visionos", "1.2", "prepareforsubmission", {{"editable", true}});
    service.on("GET", listingPath).json(200, listing({editable("v11", "1.1")})).then().json(200, listing({editable("v11", "1.1"), made}));
    service.on("POST", versionsPath).json(200, "{}");
    Repo repo;
    auto result = prepare(service, repo, {"--platform", "visionos"});
    ASSERT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "\u2713 Made visionOS 1.2.\nNext: morvu release check 1.2 --platform visionos --app 1234567, then "
                          "morvu submit 1.2 --platform visionos --app 1234567\n");
    EXPECT_EQ(body(service, "POST", versionsPath), R"({"platform":"visionos","version":"1.2"})");
    EXPECT_TRUE(service.requests("PATCH", versionPath("v11")).empty());
}

// Only the moment differs, by one minute, so the PATCH carries earliestReleaseDate alone; with the
// 59-second case above this shows a whole minute counts as a change.
TEST_F(ReleasePrepare, ANewMomentAloneMovesTheScheduledRelease) {
    FakeService service;
    service.on("GET", listingPath)
        .json(200, listing({editable("v12", "1.2", {{"releaseType", "scheduled"}, {"earliestReleaseDate", "2026-11-02T09:00:00Z"}})}));
    service.on("PATCH", versionPath("v12")).json(200, "{}");
    Repo repo;
    auto result = prepare(service, repo, {"--earliest", "2026-11-02T09:01:00Z"});
    ASSERT_EQ(result.exit, 0) << result.err;
    EXPECT_TRUE(result.out.starts_with("\u2713 Moved iOS 1.2's release to ")) << result.out;
    EXPECT_EQ(body(service, "PATCH", versionPath("v12")), R"({"earliestReleaseDate":"2026-11-02T09:01:00Z"})");
}

// The rename PATCH is held for approval and answered "denied"; the run then reads the plan path,
// exits 5, and prints no step report even with --json and no check mark on standard error.
TEST_F(ReleasePrepare, ADeniedRenameEndsTheRunWithNothingRecorded) {
    FakeService service;
    service.on("GET", listingPath).json(200, listing({editable("v11", "1.1")}));
    Answers::holdForApproval(service, "PATCH", versionPath("v11"), {"denied"});
    Repo repo;
    PauseLog pauses;
    auto result = test::Run{"release", "prepare", "1.2", "--app", "1234567", "--json", "--phased"}
                      .service(service)
                      .token("t")
                      .cwd(repo.dir.path())
                      .env(pauses.variable(), pauses.file())
                      .go();
    EXPECT_EQ(result.exit, 5) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.find("\u2713"), std::string::npos) << result.err;
    EXPECT_EQ(sent(service), (std::vector<std::string>{"GET /v1/apps/1234567/listing", "PATCH /v1/apps/1234567/versions/v11",
                                                       "GET " + Answers::planPath()}));
}

// A scheduled release type from the option, from the file, or from an upper-case option with a
// file lacking a moment is rejected with exit 2 before any request.
TEST_F(ReleasePrepare, AScheduledReleaseWithoutAMomentIsRefusedBeforeAnyRequest) {
    Repo repo;
    struct Case {
        std::vector<std::string> options;
        std::string release;
    };
    for (const auto& c : std::vector<Case>{{{"--release-type", "scheduled"}, ""},
                                           {{}, R"({"releaseType":"scheduled"})"},
                                           {{"--release-type", "SCHEDULED", "--no-assets"}, R"({"phased":true})"}}) {
        FakeService service;
        // The one Repo is shared by all cases, so each case rewrites release.json, using "{}" when
        // it has none, to keep an earlier case's file out.
        repo.dir.write("metadata/releases/1.2/release.json", c.release.empty() ? "{}" : c.release);
        auto result = prepare(service, repo, c.options);
        EXPECT_EQ(result.exit, 2) << c.release;
        EXPECT_EQ(result.err, "A scheduled release needs --earliest, or earliestReleaseDate in release.json.\n");
        // The streamed front() is only evaluated when the expectation fails, that is when at least
        // one request was sent.
        EXPECT_TRUE(service.requests().empty()) << sent(service).front();
    }
}

// Command-line options override release.json key by key, and a release type written in the file is
// sent as spelled, without the case folding the option gets and without needing a moment.
TEST_F(ReleasePrepare, TheMergedSettingsDecideWhatIsWanted) {
    struct Case {
        std::vector<std::string> options;
        std::string release, body;
    };
    const std::vector<Case> cases{
        // The file's moment serves the command line's scheduled release.
        {{"--release-type", "scheduled"}, R"({"earliestReleaseDate":"2026-11-02T09:00:00Z"})",
         R"({"releaseType":"scheduled","earliestReleaseDate":"2026-11-02T09:00:00Z"})"},
        // A manual release from the command line needs no moment, whatever the file says.
        {{"--release-type", "manual"}, R"({"releaseType":"scheduled"})", R"({"releaseType":"manual"})"},
        // The file's own spelling is sent as written, and asks for no moment.
        {{}, R"({"releaseType":"Scheduled"})", R"({"releaseType":"Scheduled"})"},
        {{"--build", "45"}, R"({"build":"latest"})", R"({"build":"45"})"},
    };
    // Each case gets a fresh service and repo, and no case may reach the builds path: latest in
    // the file is never looked up once --build gives a number.
    for (const auto& c : cases) {
        FakeService service;
        service.on("GET", listingPath).json(200, listing({editable("v12", "1.2")}));
        service.on("PATCH", versionPath("v12")).json(200, "{}");
        Repo repo;
        repo.release(c.release);
        auto result = prepare(service, repo, c.options);
        ASSERT_EQ(result.exit, 0) << c.release << result.err;
        EXPECT_EQ(body(service, "PATCH", versionPath("v12")), c.body) << c.release;
        EXPECT_TRUE(service.requests("GET", buildsPath).empty()) << "--build 45 wins over the file's latest";
    }
}

// On a dry run the rename or make is sent with dryRun=true and the run stops there, leaving the
// file's build, phased and release type unchecked; a "waits" answer adds "after your approval" to
// the line.
TEST_F(ReleasePrepare, ADryRunStopsOnceTheVersionWouldBeRenamedOrMade) {
    struct Case {
        std::vector<Json> listed;
        std::string change, step, line;
        std::string waits; // the dry-run answer
    };
    const std::vector<Case> cases{
        {{editable("v11", "1.1")}, "PATCH /v1/apps/1234567/versions/v11?dryRun=true",
         "rename iOS 1.1, the version being prepared, to 1.2",
         "Dry run: would rename iOS 1.1, the version being prepared, to 1.2.\n", "{}"},
        {{}, "POST /v1/apps/1234567/versions?dryRun=true", "make iOS 1.2",
         "Dry run: would make iOS 1.2, after your approval.\n", R"({"waits":true})"},
    };
    const std::string rest = "The rest is checked once iOS 1.2 exists: morvu metadata validate checks the repo's listing now.\n";
    for (const auto& c : cases) {
        FakeService service;
        service.on("GET", listingPath).json(200, listing(c.listed));
        // Both handlers are registered so the same setup serves either case, whichever request the
        // listing leads to.
        service.on("PATCH", versionPath("v11")).json(200, c.waits);
        service.on("POST", versionsPath).json(200, c.waits);
        Repo repo;
        repo.release(R"({"build":"latest","phased":true,"releaseType":"manual"})");
        auto result = prepare(service, repo, {"--dry-run"});
        ASSERT_EQ(result.exit, 0) << result.err;
        EXPECT_EQ(result.out, c.line + rest) << "no Next: line on a dry run";
        EXPECT_EQ(sent(service), (std::vector<std::string>{"GET /v1/apps/1234567/listing", c.change}))
            << "no builds, no listing again, no settings";

        // In JSON mode the step report with state dryrun goes to standard output and the human
        // lines move to standard error; the request log is not checked again because it now holds
        // both runs.
        auto json = prepare(service, repo, {"--dry-run", "--json"});
        ASSERT_EQ(json.exit, 0) << json.err;
        EXPECT_EQ(Json::parse(json.out), Json::parse(R"({"steps":[{"step":")" + c.step + R"(","state":"dryrun"}]})"))
            << json.out;
        EXPECT_EQ(json.err, c.line + rest);
    }
}

// On an existing version each change is its own dry-run request: the release type by PATCH, phased
// release by PUT, and only the PUT's waiting answer adds "after your approval".
TEST_F(ReleasePrepare, ADryRunOnAnExistingVersionSendsEveryChangeAsADryRun) {
    FakeService service;
    service.on("GET", listingPath).json(200, listing({editable("v12", "1.2")}));
    service.on("PATCH", versionPath("v12")).json(200, "{}");
    service.on("PUT", versionPath("v12") + "/phased").json(200, R"({"waits":true})");
    Repo repo;
    auto result = prepare(service, repo, {"--dry-run", "--release-type", "afterapproval", "--phased"});
    ASSERT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "Dry run: would set iOS 1.2 to go out once approved.\n"
                          "Dry run: would release iOS 1.2 in phases, after your approval.\n");
    EXPECT_EQ(sent(service), (std::vector<std::string>{"GET /v1/apps/1234567/listing",
                                                       "PATCH /v1/apps/1234567/versions/v12?dryRun=true",
                                                       "PUT /v1/apps/1234567/versions/v12/phased?dryRun=true"}));
}

// After the rename the listing is read again: a version still at 1.1 exits 9 as not listed yet,
// and a 1.2 already waiting for review exits 1; either way the rename line stays and no settings
// PATCH follows.
TEST_F(ReleasePrepare, TheListingFetchedAgainMustHoldAnEditableVersion) {
    struct Case {
        std::vector<Json> again;
        int exit;
        std::string message;
    };
    const std::vector<Case> cases{
        {{editable("v11", "1.1")}, 9,
         "iOS 1.2 is made, but App Store Connect doesn't list it yet. Run it again in a minute.\n"},
        {{version("v11", "ios", "1.2", "waitingforreview")}, 1, "iOS 1.2 is waiting for review, past changing.\n"},
    };
    for (const auto& c : cases) {
        FakeService service;
        service.on("GET", listingPath).json(200, listing({editable("v11", "1.1")})).then().json(200, listing(c.again));
        service.on("PATCH", versionPath("v11")).json(200, "{}");
        Repo repo;
        auto result = prepare(service, repo, {"--build", "45"});
        EXPECT_EQ(result.exit, c.exit);
        EXPECT_EQ(result.err, c.message);
        EXPECT_EQ(result.out,
                  "\u2713 Renamed iOS 1.1, which was being prepared, to 1.2: Apple allows one version being prepared at a time.\n")
            << "the rename stays done";
        EXPECT_EQ(service.requests("PATCH", versionPath("v11")).size(), 1u) << "no settings change after";
    }
}

// Latest picks the newest build that is processed, of the exact version and of the platform: b45
// is still processing, b46 is "1.2.0" not "1.2", m47 is macOS, so build 44 wins although it is
// oldest; LATEST matches in any case, with one builds request.
TEST_F(ReleasePrepare, LatestIsTheNewestProcessedBuildOfTheVersion) {
    FakeService service;
    service.on("GET", listingPath).json(200, listing({editable("v12", "1.2")}));
    service.on("GET", buildsPath)
        .json(200, builds({build("b44", "44", "1.2", "testing", "2026-10-01T09:00:00Z"),
                           build("b45", "45", "1.2", "processing", "2026-10-02T09:00:00Z"),
                           build("b46", "46", "1.2.0", "testing", "2026-10-03T09:00:00Z"),
                           build("m47", "47", "1.2", "testing", "2026-10-04T09:00:00Z", "macos")}));
    service.on("PATCH", versionPath("v12")).json(200, "{}");
    Repo repo;
    auto result = prepare(service, repo, {"--build", "LATEST"});
    ASSERT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "\u2713 Attached build 44 to iOS 1.2.\n" + next);
    EXPECT_EQ(body(service, "PATCH", versionPath("v12")), R"({"build":"44"})");
    EXPECT_EQ(service.requests("GET", buildsPath).size(), 1u);
}

// The printed line drops control characters while keeping the printable ones around them, and the
// PATCH body still carries the number unchanged.
TEST_F(ReleasePrepare, TheLatestBuildsNumberReachesTheTerminalWithoutControlCharacters) {
    // ESC ] 0 ; … BEL retitles the terminal, ESC [ 2 J clears it, U+009B is CSI.
    const std::string number = "4\x1b]0;owned\x07\x1b[2J\xc2\x9b" "4";
    FakeService service;
    service.on("GET", listingPath).json(200, listing({editable("v12", "1.2")}));
    service.on("GET", buildsPath).json(200, builds({build("b44", number, "1.2", "testing", "2026-10-01T09:00:00Z")}));
    service.on("PATCH", versionPath("v12")).json(200, "{}");
    Repo repo;
    auto result = prepare(service, repo, {"--build", "latest"});
    ASSERT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "\u2713 Attached build 4]0;owned[2J4 to iOS 1.2.\n" + next);
    EXPECT_EQ(service.requests("PATCH", versionPath("v12")).at(0).json(), (Json{{"build", number}}))
        << "the service gets the number as it sent it";
}

// Failed, expired and processing builds don't count, and "1.2.0" doesn't match 1.2, so latest
// fails with exit 7 before any PATCH, even though the manual release type would otherwise have
// been sent.
TEST_F(ReleasePrepare, LatestWithoutAProcessedBuildIsNotFound) {
    FakeService service;
    service.on("GET", listingPath).json(200, listing({editable("v12", "1.2")}));
    service.on("GET", buildsPath)
        .json(200, builds({build("b44", "44", "1.2", "failed", "2026-10-01T09:00:00Z"),
                           build("b45", "45", "1.2", "expired", "2026-10-02T09:00:00Z"),
                           build("b46", "46", "1.2", "processing", "2026-10-03T09:00:00Z"),
                           build("b47", "47", "1.2.0", "testing", "2026-10-04T09:00:00Z")}));
    Repo repo;
    repo.release(R"({"build":"latest"})");
    auto result = prepare(service, repo, {"--release-type", "manual"});
    EXPECT_EQ(result.exit, 7);
    EXPECT_EQ(result.err, "No build of iOS 1.2 Apple has processed yet: morvu builds lists them.\n");
    EXPECT_EQ(sent(service), (std::vector<std::string>{"GET /v1/apps/1234567/listing", "GET /v1/apps/1234567/testflight/builds"}))
        << "nothing is changed";
}

// Phased release is set by PUT to the phased path: state "inactive" turns it on and null turns it
// off, the later flag wins, a flag overrides the file, and with no wish at all an existing phased
// release is left alone.
TEST_F(ReleasePrepare, ThePhasedReleaseIsSetOnlyWhereItDiffers) {
    struct Case {
        std::vector<std::string> options;
        std::string release;
        bool phasedNow;
        std::string body, line; // empty body: nothing sent
    };
    const std::string put = versionPath("v12") + "/phased";
    const std::vector<Case> cases{
        {{"--phased"}, "", false, R"({"state":"inactive"})", "\u2713 iOS 1.2 releases in phases.\n"},
        {{"--no-phased"}, "", true, R"({"state":null})", "\u2713 iOS 1.2 releases to everyone at once.\n"},
        {{"--phased", "--no-phased"}, "", true, R"({"state":null})", "\u2713 iOS 1.2 releases to everyone at once.\n"},
        {{"--no-phased", "--phased"}, "", false, R"({"state":"inactive"})", "\u2713 iOS 1.2 releases in phases.\n"},
        {{"--no-phased"}, R"({"phased":true})", true, R"({"state":null})", "\u2713 iOS 1.2 releases to everyone at once.\n"},
        {{"--phased"}, R"({"phased":false})", false, R"({"state":"inactive"})", "\u2713 iOS 1.2 releases in phases.\n"},
        {{}, R"({"phased":true})", false, R"({"state":"inactive"})", "\u2713 iOS 1.2 releases in phases.\n"},
        {{"--no-phased"}, "", false, "", "\u2713 iOS 1.2 already has what the repo says.\n"},
        {{}, "", true, "", "\u2713 iOS 1.2 already has what the repo says.\n"},
    };
    for (const auto& c : cases) {
        FakeService service;
        Json more = Json::object();
        // The existing phased release is paused, so any state counts as phased when comparing.
        if (c.phasedNow) more["phased"] = {{"state", "paused"}};
        service.on("GET", listingPath).json(200, listing({editable("v12", "1.2", more)}));
        service.on("PUT", put).json(200, "{}");
        Repo repo;
        if (!c.release.empty()) repo.release(c.release);
        auto result = prepare(service, repo, c.options);
        ASSERT_EQ(result.exit, 0) << result.err;
        EXPECT_EQ(result.out, c.line + next) << c.release;
        EXPECT_EQ(body(service, "PUT", put), c.body.empty() ? "(not sent)" : c.body) << c.release;
    }
}

// The rename is held for approval then applied, and the plan id shows on that step only; the
// release type PATCH gets the then() answer; standard output holds only the step report, while
// waiting and check-mark lines go to standard error with no Next line.
TEST_F(ReleasePrepare, JsonKeepsStandardOutputToTheStepReport) {
    FakeService service;
    service.on("GET", listingPath).json(200, listing({editable("v11", "1.1")})).then().json(200, listing({editable("v11", "1.2")}));
    Answers::holdForApproval(service, "PATCH", versionPath("v11"), {"applied"}).then().json(200, "{}");
    service.on("PUT", versionPath("v11") + "/phased").json(200, "{}");
    Repo repo;
    PauseLog pauses;
    auto result = test::Run{"release", "prepare", "1.2", "--app", "1234567", "--json", "--release-type", "manual", "--phased"}
                      .service(service)
                      .token("t")
                      .cwd(repo.dir.path())
                      .env(pauses.variable(), pauses.file())
                      .go();
    ASSERT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(Json::parse(result.out), Json::parse(R"({"steps":[
        {"step":"rename iOS 1.1, the version being prepared, to 1.2","state":"applied","plan":"6F1D2C3B-4A59-4E8F-9D0C-1B2A3F4E5D6C"},
        {"step":"set iOS 1.2 to wait for you to release it","state":"applied"},
        {"step":"release iOS 1.2 in phases","state":"applied"}]})"));
    EXPECT_TRUE(result.err.starts_with("\u25CF Waiting for your approval in the morvu app to rename iOS 1.1, the version "
                                       "being prepared, to 1.2, until "))
        << result.err;
    EXPECT_TRUE(result.err.ends_with(
        "\u2026\n\u2713 Renamed iOS 1.1, which was being prepared, to 1.2: Apple allows one version being prepared at a time.\n"
        "\u2713 Set iOS 1.2 to wait for you to release it.\n\u2713 iOS 1.2 releases in phases.\n"))
        << "no Next: line with JSON output: " << result.err;
}

// A 403 on the phased PUT ends the run with exit 4; the build already attached stays done and is
// reported on standard error, and no step report reaches standard output despite --json.
TEST_F(ReleasePrepare, ARefusalMidwayKeepsEarlierChangesAndPrintsNoReport) {
    FakeService service;
    service.on("GET", listingPath).json(200, listing({editable("v12", "1.2")}));
    service.on("PATCH", versionPath("v12")).json(200, "{}");
    service.on("PUT", versionPath("v12") + "/phased").json(403, R"({"error":"scope_required","scope":"release"})");
    Repo repo;
    auto result = prepare(service, repo, {"--json", "--build", "45", "--phased"});
    EXPECT_EQ(result.exit, 4);
    EXPECT_EQ(result.out, "") << "the step report is not printed";
    EXPECT_TRUE(result.err.starts_with("\u2713 Attached build 45 to iOS 1.2.\nThis sign-in can't do that.")) << result.err;
    EXPECT_EQ(sent(service), (std::vector<std::string>{"GET /v1/apps/1234567/listing", "PATCH /v1/apps/1234567/versions/v12",
                                                       "PUT /v1/apps/1234567/versions/v12/phased"}));
}

// Screenshots are checked against the sizes catalog before the listing is read, even on a dry run,
// so a screenshot of a size the display doesn't take stops the run with exit 1 and only the sizes
// request.
TEST_F(ReleasePrepare, AnAssetAppleWouldRefuseStopsTheRunBeforeTheVersionIsTouched) {
    FakeService service;
    service.on("GET", listingPath).json(200, listing({editable("v11", "1.1")})).then().json(200, listing({editable("v11", "1.2")}));
    service.on("PATCH", versionPath("v11")).json(200, "{}");
    service.on("GET", "/v1/apps/1234567/assets/sizes")
        .json(200, test::Answers::iphoneScreenshots);
    Repo repo;
    // A PNG's header that says 1320×2000: a screenshot of a size the display doesn't take.
    repo.dir.write("metadata/screenshots/en-US/iPhone 6.9/1.png", test::pngHeader(1320, 2000) + std::string(64, '\0'));

    auto refused = prepare(service, repo, {"--dry-run"});
    EXPECT_EQ(refused.exit, 1);
    EXPECT_TRUE(refused.err.starts_with("Apple wouldn't take these, so nothing was sent:\n")) << refused.err;
    EXPECT_EQ(sent(service), (std::vector<std::string>{"GET /v1/apps/1234567/assets/sizes"}))
        << "the folders are judged before the listing is read";

    // With --no-assets the folders aren't read and the catalog isn't asked for.
    auto skipped = prepare(service, repo, {"--no-assets"});
    ASSERT_EQ(skipped.exit, 0) << skipped.err;
    EXPECT_EQ(sent(service), (std::vector<std::string>{"GET /v1/apps/1234567/assets/sizes", "GET /v1/apps/1234567/listing",
                                                       "PATCH /v1/apps/1234567/versions/v11",
                                                       "GET /v1/apps/1234567/listing"}));
}

// Running release with no subcommand lists the group's commands indented by two spaces, prepare
// first, then check, now and phased, along with prepare's one-line description.
TEST_F(ReleasePrepare, TheGroupListsPrepareFirst) {
    auto result = test::Run{"release"}.go();
    ASSERT_EQ(result.exit, 0) << result.err;
    // Finds a command by its two-space indent; a missing later word gives npos, which is largest,
    // so the ordering checks fail.
    const auto at = [&](const char* word) { return result.out.find(std::string("  ") + word); };
    ASSERT_NE(at("prepare"), std::string::npos) << result.out;
    EXPECT_LT(at("prepare"), at("check"));
    EXPECT_LT(at("check"), at("now"));
    EXPECT_LT(at("now"), at("phased"));
    EXPECT_NE(result.out.find("Get a version ready for App Review from the repo: the version, its build and release, its "
                              "listing and assets."),
              std::string::npos)
        << result.out;
}

} // namespace
} // namespace morvu::ReleasePrepareTests
