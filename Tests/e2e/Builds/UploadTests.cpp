/*
 * End-to-end tests of `builds upload` and `builds wait`. The Upload helper registers on one
 * FakeService the reservation that plans the parts, the upload host that keeps each part's bytes,
 * the commit, and the long-poll wait route, which answers with a cursor and then the given
 * progress in turn. A run reserves the upload, sends every part, takes the wait cursor of "now",
 * commits, and then, when asked, follows the wait from that cursor. The tests check the printed
 * lines, the order of the recorded requests, the bytes the host put together, and that bad files
 * or options stop the run before any request. morvuRun appends --app, a token and a fresh pause
 * log, so waiting runs on manual time.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/PauseLog.h"
#include "support/Run.h"
#include "support/UploadHost.h"
#include "unit/TestFlight/IpaFiles.h"

// Named for the file: end-to-end files are compiled in batches too.
namespace BuildsUploadTests {
namespace {

using namespace std::chrono_literals;
using morvu::Json;
using morvu::test::FakeService;
using morvu::test::RecordedRequest;
using morvu::test::RunResult;
using morvu::test::TempDir;
namespace Ipa = morvu::test::IpaFiles;

using BuildsUpload = morvu::test::ToolTest;

// This app ID is written into every service path below.
constexpr const char* app = "1234567";
constexpr const char* uploadsPath = "/v1/apps/1234567/testflight/uploads";
constexpr const char* commitPath = "/v1/apps/1234567/testflight/uploads/up-1/commit";
constexpr const char* waitPath = "/v1/apps/1234567/testflight/builds/wait";
constexpr const char* partsPrefix = "/apple/upload/";
// The plan is polled under planPath, which spells this ID in lower case.
const std::string planId = "6F1D2C3B-4A59-4E8F-9D0C-1B2A3F4E5D6C";
const std::string planPath = "/v1/plans/6f1d2c3b-4a59-4e8f-9d0c-1b2a3f4e5d6c";

// A long poll holds each ask a little, as the real one holds it until something changes.
constexpr auto held = 150ms;

// An .ipa of about 300 KB whose app says iOS 1.2 (45), with a framework's Info.plist before it.
std::filesystem::path makeIpa(const TempDir& dir, const std::string& name = "App.ipa") {
    // The loop stops once the text reaches 300,000 bytes, so the binary ends up a little over
    // that. The numbers change all the way through, so parts put back together in the wrong order
    // would not match the file.
    std::string binary;
    for (int i = 0; binary.size() < 300'000; ++i) binary += std::to_string(i * 7919) + ":";
    const auto path = dir.path() / name;
    // The framework's Info.plist comes first in the archive and says 9.0 (900). Every expected 1.2
    // (45) therefore shows that the app's own plist is read, not the first one found.
    Ipa::writeZip(path, {{"Payload/App.app/Frameworks/Kit.framework/Info.plist", Ipa::infoPlist("9.0", "900")},
                         {"Payload/App.app/Info.plist", Ipa::infoPlist("1.2", "45", {"iPhoneOS"}, Ipa::Form::binary)},
                         {"Payload/App.app/App", binary, true}});
    return path;
}

// Without builds, the answer is only a cursor, meaning nothing changed. With builds, each pair
// becomes an iOS 1.2 build in the list shape, so waitAnswer("c1", {{"45","processing"}}) gives
// cursor c1 and b45 in the processing state.
std::string waitAnswer(const std::string& cursor, std::optional<std::vector<std::pair<std::string, std::string>>> builds) {
    Json j{{"cursor", cursor}};
    if (builds) {
        Json list = Json::array();
        for (const auto& [number, state] : *builds)
            list.push_back({{"buildId", "b" + number},
                            {"platform", "ios"},
                            {"version", "1.2"},
                            {"number", number},
                            {"uploadedAt", "2026-12-14T10:00:00Z"},
                            {"expiresAt", "2027-03-14T10:00:00Z"},
                            {"state", state},
                            {"groupIds", Json::array()}});
        // The builds are nested under "builds" as a whole list answer, with an empty set of
        // groups.
        j["builds"] = Json{{"builds", list}, {"groups", Json::array()}};
    }
    return j.dump();
}

// The service and Apple's upload host of one upload: the reservation plans `parts` parts over
// the file, Apple's host keeps each part's bytes, the commit applies at once, and the long poll
// gives the cursor of "now" and then `progress` in turn.
class Upload {
public:
    // The part size is the file size divided by the number of parts, rounded up. For 2500 bytes
    // over 3 parts that is (2500+2)/3 = 834, giving parts of 834, 834 and 832. Each part the host
    // plans is encoded into the reservation answer.
    Upload(const std::filesystem::path& file, int parts, std::vector<std::string> progress = {})
        : host(service, std::filesystem::file_size(file)) {
        const auto size = std::filesystem::file_size(file);
        Json planned = Json::array();
        for (const auto& part : host.plan((size + parts - 1) / parts, {{"Content-Type", "application/octet-stream"}}))
            planned.push_back(morvu::Json(morvu::encodeValue(part)));
        service.on("POST", uploadsPath).json(200, Json{{"uploadId", "up-1"}, {"parts", planned}}.dump());
        service.on("POST", commitPath).json(200, R"({"result":{"uploadId":"up-1"}})");
        // The first wait answer (c0, no builds) is what the since=now request receives. Each
        // progress answer after it is given in turn, each held for `held`.
        auto& wait = service.on("GET", waitPath).json(200, waitAnswer("c0", std::nullopt)).delay(held);
        for (const auto& answer : progress) wait.then().json(200, answer).delay(held);
    }

    // The requests to the service and to Apple, each as "METHOD path?query".
    std::vector<std::string> road() const {
        // The host's routes live on the same service, so the PUTs of the parts appear here
        // alongside the service calls.
        std::vector<std::string> all;
        for (const auto& request : service.requests())
            all.push_back(request.method + " " + request.path + (request.rawQuery.empty() ? "" : "?" + request.rawQuery));
        return all;
    }

    // Members are built in the order they are declared, so the service exists before the
    // constructor's host(service, ...) uses it.
    FakeService service;
    morvu::test::UploadHost host;
};

// Each run gets its own pause log.
RunResult morvuRun(const FakeService& service, std::vector<std::string> words) {
    words.insert(words.end(), {"--app", app});
    // On manual time: nothing waits for real intervals, however busy the machine.
    morvu::test::PauseLog pauses;
    return morvu::test::Run(words).service(service).token("t").env(pauses.variable(), pauses.file()).go();
}

// The expected PUT paths, one for each part index from 0 to parts-1.
std::vector<std::string> partsRoad(int parts) {
    std::vector<std::string> road;
    for (int i = 0; i < parts; ++i) road.push_back("PUT " + std::string(partsPrefix) + std::to_string(i));
    return road;
}

TEST_F(BuildsUpload, ReservesSendsTakesTheCursorCommitsAndWaits) {
    TempDir dir;
    const auto ipa = makeIpa(dir);
    // Five wait answers in all: c0 to since=now, then c1 (processing), c2 (no change), c3
    // (processing again) and c4 (45 testing) to the four waits after the commit.
    Upload upload(ipa, 10, {waitAnswer("c1", std::vector<std::pair<std::string, std::string>>{{"45", "processing"}}),
                       waitAnswer("c2", std::nullopt),
                       waitAnswer("c3", std::vector<std::pair<std::string, std::string>>{{"45", "processing"}}),
                       waitAnswer("c4", std::vector<std::pair<std::string, std::string>>{{"44", "testing"}, {"45", "testing"}})});
    // Together with the mostInFlight check below, this pins that four parts are sent at a time.
    upload.host.gather(4);
    auto result = morvuRun(upload.service, {"builds", "upload", ipa.string(), "--wait"});
    ASSERT_EQ(result.exit, 0) << result.err;

    const auto size = std::filesystem::file_size(ipa);
    // The size is rounded to the nearest KB: 300,499 bytes would show 300 KB and 300,500 would
    // show 301. The processing line appears once even though c1 and c3 both report processing.
    EXPECT_EQ(result.out, "Uploading iOS 1.2 (45), " + std::to_string((size + 500) / 1000) + " KB, straight to Apple\u2026\n"
                          "\u2713 Uploaded iOS 1.2 (45). Apple is processing it, usually 5 to 30 minutes.\n"
                          "\u25cf iOS 1.2 (45) is processing\u2026\n"
                          "\u2713 iOS 1.2 (45) is ready to test.\n");
    EXPECT_EQ(result.err, "") << "no progress line off a terminal";

    // Reservation, the parts (in any order), the cursor of now, the commit, then the wait.
    auto road = upload.road();
    // 1 reservation, 10 parts, 1 cursor read, 1 commit and 4 waits. The wait after since=c3
    // receives c4, whose testing state ends it.
    ASSERT_EQ(road.size(), 1u + 10u + 1u + 1u + 4u);
    EXPECT_EQ(road[0], std::string("POST ") + uploadsPath);
    // Parts go out concurrently, so only the set of parts is compared, after sorting.
    std::vector<std::string> parts(road.begin() + 1, road.begin() + 11);
    std::sort(parts.begin(), parts.end());
    auto planned = partsRoad(10);
    std::sort(planned.begin(), planned.end());
    EXPECT_EQ(parts, planned);
    // The cursor is taken after every part and before the commit, so the wait starts from a point
    // before the commit.
    EXPECT_EQ(road[11], std::string("GET ") + waitPath + "?since=now");
    EXPECT_EQ(road[12], std::string("POST ") + commitPath);
    EXPECT_EQ(road[13], std::string("GET ") + waitPath + "?since=c0");
    EXPECT_EQ(road[16], std::string("GET ") + waitPath + "?since=c3");

    EXPECT_EQ(upload.host.bytes(), Ipa::readBytes(ipa)) << "Apple got the file whole";
    EXPECT_EQ(upload.host.problems(), std::vector<std::string>{});
    EXPECT_EQ(upload.host.mostInFlight(), 4) << "four parts at a time";
    const auto sent = upload.service.requests();
    // The reservation carries the file's name and size, while the commit (request 12) carries only
    // the platform, version and build.
    EXPECT_EQ(sent[0].body, R"({"platform":"ios","version":"1.2","build":"45","fileName":"App.ipa","fileSize":)" +
                                std::to_string(size) + "}");
    EXPECT_EQ(sent[12].body, R"({"platform":"ios","version":"1.2","build":"45"})");
    for (const auto& request : sent) {
        if (request.method != "PUT") continue;
        // Only part PUTs go to the upload host, and each must carry the planned content type and
        // no Authorization header.
        EXPECT_FALSE(request.header("Authorization")) << "the token never goes to Apple";
        EXPECT_EQ(request.header("Content-Type"), "application/octet-stream");
    }
}

// Without --wait, the upload ends at the commit and suggests the wait command. JSON adds next
// commands instead.
TEST_F(BuildsUpload, WithoutWaitSuggestsTheWaitAndJsonCarriesTheNextCommands) {
    TempDir dir;
    const auto ipa = makeIpa(dir);
    Upload people(ipa, 10);
    // A timeout of 0 is accepted without --wait, and no cursor is read at all.
    auto text = morvuRun(people.service, {"builds", "upload", ipa.string(), "--timeout", "0"});
    ASSERT_EQ(text.exit, 0) << text.err;
    EXPECT_NE(text.out.find("\u2713 Uploaded iOS 1.2 (45). Apple is processing it, usually 5 to 30 minutes.\n"
                            "Next: morvu builds wait 45\n"),
              std::string::npos)
        << text.out;
    auto road = people.road();
    EXPECT_EQ(std::count(road.begin(), road.end(), std::string("GET ") + waitPath + "?since=now"), 0);
    EXPECT_EQ(road.back(), std::string("POST ") + commitPath);

    Upload scripts(ipa, 10);
    auto json = morvuRun(scripts.service, {"builds", "upload", ipa.string(), "--json"});
    ASSERT_EQ(json.exit, 0) << json.err;
    // The output is the commit's result plus next commands that list builds and submit 45, while
    // the "Uploading" line moves to standard error.
    EXPECT_EQ(Json::parse(json.out),
              (Json{{"result", {{"uploadId", "up-1"}}},
                    {"next", {{"builds", "morvu builds list --app 1234567"}, {"submit", "morvu builds submit 45 --app 1234567"}}}}));
    EXPECT_NE(json.err.find("Uploading iOS 1.2 (45), "), std::string::npos) << json.err;
    EXPECT_EQ(scripts.host.bytes(), Ipa::readBytes(ipa));
}

// A .pkg is treated as macOS and its version and build come from the options. 2500 bytes rounds to
// (2500+500)/1000 = 3 KB.
TEST_F(BuildsUpload, APackageNamesItsPlatformEverywhere) {
    TempDir dir;
    const auto pkg = dir.write("Mac App.pkg", std::string(2500, 'p'));
    Upload upload(pkg, 3);
    auto result = morvuRun(upload.service, {"builds", "upload", pkg.string(), "--version", "2.1", "--build", "300"});
    ASSERT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "Uploading macOS 2.1 (300), 3 KB, straight to Apple\u2026\n"
                          "\u2713 Uploaded macOS 2.1 (300). Apple is processing it, usually 5 to 30 minutes.\n"
                          "Next: morvu builds wait 300 --platform macos\n");
    const auto sent = upload.service.requests();
    EXPECT_EQ(sent.front().json(), (Json{{"platform", "macos"}, {"version", "2.1"}, {"build", "300"},
                                         {"fileName", "Mac App.pkg"}, {"fileSize", 2500}}));
    EXPECT_EQ(upload.host.bytes(), std::string(2500, 'p'));

    // --platform wins over what the file says, in the reservation and the commit.
    TempDir other;
    const auto ipa = makeIpa(other);
    Upload tv(ipa, 2);
    auto json = morvuRun(tv.service, {"builds", "upload", ipa.string(), "-p", "tvos", "--json"});
    ASSERT_EQ(json.exit, 0) << json.err;
    const auto tvSent = tv.service.requests();
    EXPECT_EQ(tvSent.front().json()["platform"], "tvos");
    EXPECT_EQ(tvSent.back().json()["platform"], "tvos");
    EXPECT_EQ(Json::parse(json.out)["next"]["submit"], "morvu builds submit 45 --platform tvos --app 1234567");
}

// A dry run still reads the file, then sends only the reservation with dryRun=true, even with
// --wait. It waits for nothing and sends no parts.
TEST_F(BuildsUpload, ADryRunAsksOnceAndSendsNothing) {
    TempDir dir;
    const auto ipa = makeIpa(dir);
    FakeService service;
    service.on("POST", uploadsPath).json(200, R"({"wouldWait":false,"parts":12})");
    auto text = morvuRun(service, {"builds", "upload", ipa.string(), "--dry-run", "--wait"});
    ASSERT_EQ(text.exit, 0) << text.err;
    EXPECT_EQ(text.out, "Dry run: iOS 1.2 (45) would upload. Nothing sent.\n");
    auto json = morvuRun(service, {"builds", "upload", ipa.string(), "--dry-run", "--json"});
    ASSERT_EQ(json.exit, 0) << json.err;
    EXPECT_EQ(Json::parse(json.out), (Json{{"wouldWait", false}, {"parts", 12}}));
    // The service's answer is printed with its keys sorted and indented by two spaces.
    EXPECT_EQ(json.out, "{\n  \"parts\": 12,\n  \"wouldWait\": false\n}\n");

    const auto sent = service.requests();
    ASSERT_EQ(sent.size(), 2u);
    for (const auto& request : sent) {
        EXPECT_EQ(request.method + " " + request.path + "?" + request.rawQuery, std::string("POST ") + uploadsPath + "?dryRun=true");
        EXPECT_EQ(request.json()["fileName"], "App.ipa");
    }

    // A refused dry run ends with the service's refusal.
    FakeService refusing;
    // A refusal status of 403 gives exit 4 with the service's message.
    refusing.on("POST", uploadsPath).json(403, R"({"message":"This sign-in can't upload builds."})");
    auto refused = morvuRun(refusing, {"builds", "upload", ipa.string(), "--dry-run"});
    EXPECT_EQ(refused.exit, 4);
    EXPECT_EQ(refused.err, "This sign-in can't upload builds.\n");
}

// Every kind of unreadable or missing file must fail before any request, alternating between dry
// run and --wait.
TEST_F(BuildsUpload, RefusesABadFileBeforeAnyRequest) {
    TempDir dir;
    dir.write("NotAZip.ipa", "this is no archive");
    // The only Info.plist is inside an extension, not in the app itself.
    Ipa::writeZip(dir.path() / "NoApp.ipa", {{"Payload/App.app/PlugIns/X.appex/Info.plist", Ipa::infoPlist("1", "1")}});
    std::string bomb = Ipa::infoPlist("1.0", "1");
    // 24 << 20 is 25,165,824 spaces of padding, which the archive's entry then claims is 100 bytes
    // long.
    bomb.insert(bomb.find("<dict>"), std::string(std::size_t{24} << 20, ' '));
    Ipa::writeZip(dir.path() / "Bomb.ipa", {{"Payload/App.app/Info.plist", bomb}});
    Ipa::declareSize(dir.path() / "Bomb.ipa", "Payload/App.app/Info.plist", 100);
    // Here the entry's stated size of 50 does not match what it holds.
    Ipa::writeZip(dir.path() / "Lies.ipa", {{"Payload/App.app/Info.plist", Ipa::infoPlist("1.0", "1"), true}});
    Ipa::declareSize(dir.path() / "Lies.ipa", "Payload/App.app/Info.plist", 50);
    // A few KB of archive inflating to 250,000 arrays one inside the other, and a binary plist of
    // 900 KB nesting 100,000 deep: enough to overflow a parser's stack.
    Ipa::writeZip(dir.path() / "Deep.ipa", {{"Payload/App.app/Info.plist", Ipa::nestedXml(250'000)}});
    Ipa::writeZip(dir.path() / "DeepBinary.ipa", {{"Payload/App.app/Info.plist", Ipa::nestedBinary(100'000)}});
    // An empty file gets the same "No file at" message and exit 7 as a path that doesn't exist.
    dir.write("Empty.ipa", "");
    dir.write("App.zip", "PK");

    struct Case {
        std::string file;
        int exit;
        std::string message;
    };
    const std::vector<Case> cases{
        {"NotAZip.ipa", 1, "Couldn't read the version and build number from NotAZip.ipa: give --version and --build."},
        {"NoApp.ipa", 1, "Couldn't read the version and build number from NoApp.ipa: give --version and --build."},
        {"Bomb.ipa", 1, "Couldn't read the version and build number from Bomb.ipa: give --version and --build."},
        {"Lies.ipa", 1, "Couldn't read the version and build number from Lies.ipa: give --version and --build."},
        {"Deep.ipa", 1, "Couldn't read the version and build number from Deep.ipa: give --version and --build."},
        {"DeepBinary.ipa", 1, "Couldn't read the version and build number from DeepBinary.ipa: give --version and --build."},
        {"Empty.ipa", 7, "No file at Empty.ipa."},
        {"Gone/App.ipa", 7, "No file at Gone/App.ipa."},
        {"App.zip", 1, "App.zip isn't an .ipa or a .pkg."},
    };
    FakeService service;
    bool dryRun = false;
    for (const auto& c : cases) {
        // A dry run reads the file first as well.
        dryRun = !dryRun;
        morvu::test::Run run{"builds", "upload", c.file, dryRun ? "--dry-run" : "--wait", "--app", app};
        // Running in the folder lets each case name its file by a relative path, and the message
        // repeats that path.
        auto result = run.service(service).token("t").cwd(dir.path()).go();
        EXPECT_EQ(result.exit, c.exit) << c.file;
        EXPECT_EQ(result.err, c.message + "\n") << c.file;
        EXPECT_EQ(result.out, "") << c.file;
    }
    EXPECT_TRUE(service.requests().empty());
    // Only the files written above remain in the folder.
    EXPECT_EQ(morvu::test::entryNames(dir.path()),
              (std::vector<std::string>{"App.zip", "Bomb.ipa", "Deep.ipa", "DeepBinary.ipa", "Empty.ipa", "Lies.ipa",
                                        "NoApp.ipa", "NotAZip.ipa"}))
        << "nothing was unpacked";
}

// The commit is held for approval. The plan answers waiting and then denied, so the run exits 5
// without a done line.
TEST_F(BuildsUpload, ACommitDeniedInTheAppLeavesTheUploadUnfinished) {
    TempDir dir;
    const auto ipa = makeIpa(dir);
    Upload upload(ipa, 4);
    const Json plan{{"id", planId}, {"state", "waiting"}, {"expiresAt", "2100-01-01T00:00:00Z"}};
    upload.service.on("POST", commitPath).json(200, Json{{"plan", plan}, {"waits", true}}.dump());
    Json denied = plan;
    denied["state"] = "denied";
    upload.service.on("GET", planPath).json(200, plan.dump()).then().json(200, denied.dump());
    auto result = morvuRun(upload.service, {"builds", "upload", ipa.string(), "--wait"});
    EXPECT_EQ(result.exit, 5);
    EXPECT_EQ(result.err, "Denied in the morvu app. Nothing changed.\n");
    EXPECT_NE(result.out.find("\u25cf Waiting for your approval in the morvu app\u2026\n"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("\u2713"), std::string::npos) << result.out;
    // All the parts reached the host before the commit was held, so the host has the whole file
    // even though nothing was committed.
    EXPECT_EQ(upload.host.bytes(), Ipa::readBytes(ipa)) << "every part was sent before";
    auto road = upload.road();
    // The run ends on the plan poll: the cursor of now was read once, and no wait followed.
    EXPECT_EQ(road.back(), "GET " + planPath);
    EXPECT_EQ(std::count(road.begin(), road.end(), std::string("GET ") + waitPath + "?since=now"), 1);
}

// Once the plan is approved, the run goes on to follow the wait as usual.
TEST_F(BuildsUpload, AnApprovedCommitGoesOnToTheWait) {
    TempDir dir;
    const auto ipa = makeIpa(dir);
    // A single progress answer of missingcompliance is enough to end the wait with exit 0.
    Upload upload(ipa, 2, {waitAnswer("c1", std::vector<std::pair<std::string, std::string>>{{"45", "missingcompliance"}})});
    const Json plan{{"id", planId}, {"state", "waiting"}, {"expiresAt", "2100-01-01T00:00:00Z"}};
    upload.service.on("POST", commitPath).json(200, Json{{"plan", plan}, {"waits", true}}.dump());
    Json applied = plan;
    applied["state"] = "applied";
    upload.service.on("GET", planPath).json(200, applied.dump());
    auto result = morvuRun(upload.service, {"builds", "upload", ipa.string(), "--wait", "--json"});
    ASSERT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(Json::parse(result.out), Json::parse(waitAnswer("c1", std::vector<std::pair<std::string, std::string>>{
                                                                        {"45", "missingcompliance"}})))
        << "the last answer of the wait, without next commands";
    // With --json, the approval line and the upload line go to standard error, and standard output
    // holds only the wait's last answer.
    EXPECT_NE(result.err.find("\u25cf Waiting for your approval in the morvu app\u2026\n"
                              "\u2713 Uploaded iOS 1.2 (45). Apple is processing it, usually 5 to 30 minutes.\n"),
              std::string::npos)
        << result.err;
}

// The host refuses part 2 with 403. The run exits 9 naming the file and status, and sends neither
// the commit nor any wait request, not even the cursor read.
TEST_F(BuildsUpload, APartAppleRefusesEndsTheUploadUncommitted) {
    TempDir dir;
    const auto ipa = makeIpa(dir);
    Upload upload(ipa, 6);
    upload.host.script(2, {403});
    auto result = morvuRun(upload.service, {"builds", "upload", ipa.string(), "--wait"});
    EXPECT_EQ(result.exit, 9);
    EXPECT_EQ(result.err, "Apple took no part of App.ipa (403).\n");
    for (const auto& step : upload.road()) {
        EXPECT_NE(step, std::string("POST ") + commitPath);
        EXPECT_EQ(step.find(std::string("GET ") + waitPath), std::string::npos);
    }
}

// On a terminal 100 columns wide, a counter of parts sent is rewritten in place using a carriage
// return and the escape that erases the line.
TEST_F(BuildsUpload, CountsThePartsOnATerminal) {
    TempDir dir;
    const auto ipa = makeIpa(dir);
    Upload upload(ipa, 5);
    morvu::test::PauseLog pauses;
    auto result = morvu::test::Run{"builds", "upload", ipa.string(), "--app", app}
                      .service(upload.service)
                      .token("t")
                      .env(pauses.variable(), pauses.file())
                      .terminal(100)
                      .go();
    ASSERT_EQ(result.exit, 0) << result.out;
    EXPECT_NE(result.out.find("\r\x1b[2K  1 of 5 parts sent"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\r\x1b[2K  5 of 5 parts sent"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Next: morvu builds wait 45"), std::string::npos) << result.out;
}

// 153,722,867,280,912,931 minutes times 60 is 9,223,372,036,854,775,860 seconds, which is 53 past
// the signed 64-bit maximum. The negative value fails the same way.
TEST_F(BuildsUpload, RefusesATimeoutThatOverflowsBeforeAnything) {
    FakeService service;
    // Minutes whose seconds don't fit 64 bits, either way, with --wait or without.
    for (std::vector<std::string> words :
         {std::vector<std::string>{"builds", "upload", "App.ipa", "--wait", "--timeout", "153722867280912931"},
          std::vector<std::string>{"builds", "upload", "App.ipa", "--timeout", "-153722867280912931"},
          std::vector<std::string>{"builds", "wait", "45", "--timeout", "153722867280912931"}}) {
        // App.ipa doesn't exist, yet the exit is 2 rather than 7, because the timeout is checked
        // before the file.
        auto result = morvuRun(service, words);
        EXPECT_EQ(result.exit, 2) << words.back();
        EXPECT_NE(result.err.find("--timeout can't be"), std::string::npos) << result.err;
    }
    EXPECT_TRUE(service.requests().empty());
}

// A wait with a named build and no cursor asks once with no query, reports the state, and exits 10
// when the timeout of 0 is reached.
TEST_F(BuildsUpload, WaitFollowsANamedBuildUntilTheTimeIsUp) {
    FakeService service;
    service.on("GET", waitPath)
        .json(200, waitAnswer("c1", std::vector<std::pair<std::string, std::string>>{{"45", "processing"}}))
        .delay(held);
    auto result = morvuRun(service, {"builds", "wait", "1.2 (45)", "--timeout", "0"});
    EXPECT_EQ(result.exit, 10);
    EXPECT_EQ(result.out, "\u25cf iOS 1.2 (45) is processing\u2026\n");
    EXPECT_EQ(result.err, "The time ran out with it still on its way. Run it again to keep waiting.\n");
    ASSERT_EQ(service.requests().size(), 1u);
    EXPECT_EQ(service.requests()[0].rawQuery, "") << "a wait from now";

    FakeService ready;
    ready.on("GET", waitPath)
        .json(200, waitAnswer("c1", std::vector<std::pair<std::string, std::string>>{{"45", "processing"}}))
        .delay(held)
        .then()
        .json(200, waitAnswer("c2", std::vector<std::pair<std::string, std::string>>{{"45", "internalonly"}}))
        .delay(10ms);
    // With --testable, "ready for internal testers" is printed but does not end the wait, so the
    // run ends when the time runs out (exit 10).
    auto testable = morvuRun(ready, {"builds", "wait", "--testable", "--timeout", "1"});
    EXPECT_EQ(testable.exit, 10);
    EXPECT_EQ(testable.out, "\u25cf iOS 1.2 (45) is processing\u2026\n\u25cf iOS 1.2 (45) is ready for internal testers\u2026\n");
}

} // namespace
} // namespace BuildsUploadTests
