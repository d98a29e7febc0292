/*
 * Tests for AssetPush::assets, which takes a version's asset sets through a plan request to the
 * morvu service, uploads of the planned files to fake upload hosts, an "uploaded" notice and a
 * commit. Each test builds sets from files in a TempDir, scripts the plan answer through
 * Pushing::answer before calling Pushing::run, and uses UploadHost objects whose part plans are
 * embedded in the plan's uploads. After the push the tests check the requests in order, the bytes
 * each host received, the pauses taken between retries, the lines printed to standard error and
 * the Steps report. Other tests cover summaries for unchanged displays, plans that don't fit the
 * sets, and failures that must leave nothing committed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "MorvuCLI/Assets/AssetPush.h"
#include "MorvuCLI/Assets/PushSelection.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Versions/VersionAddress.h"
#include "support/Answers.h"
#include "support/FakeService.h"
#include "support/FileBytes.h"
#include "support/Fixtures.h"
#include "support/Pipes.h"
#include "support/UploadHost.h"

namespace morvu::AssetPushTests {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Lines = std::vector<std::string>;
using test::FakeService;
using test::md5sum;
using test::TempDir;
using test::UploadHost;
using test::Answers::upload;

// The three service routes; the app id and version id in them must match the ones run() builds, or
// the fake service has no answer for the push's requests.
constexpr const char* planPath = "/v1/apps/1234567/versions/v2/assets";
constexpr const char* commitPath = "/v1/apps/1234567/versions/v2/assets/commit";
constexpr const char* uploadedPath = "/v1/apps/1234567/assets/uploaded";

struct FakeOutput : Output {
    bool json() const override { return true; } // lines on standard error, where the test reads them
};

// The editable iOS version whose versionId "v2" appears in every route above.
StoreVersion version() {
    StoreVersion v;
    v.versionId = "v2";
    v.platform = "ios";
    v.version = "2.0";
    v.editable = true;
    return v;
}

// Size comes from the file on disk, but the digest is whatever the caller passes, so tests can use
// short fake digests such as "aa" that the plan's uploads then name.
AssetFile fileAt(const fs::path& path, std::string md5, bool video = false, std::optional<std::string> frame = {}) {
    AssetFile file;
    file.name = path.filename().string();
    file.size = static_cast<std::int64_t>(fs::file_size(path));
    file.url = path;
    file.md5 = std::move(md5);
    file.isVideo = video;
    file.frame = std::move(frame);
    return file;
}

// One set per locale, kind and display group; the display name is what the printed summary lines
// show.
AssetSet setOf(std::string locale, AssetKind kind, std::string group, std::string name, std::vector<AssetFile> files) {
    AssetSet set;
    set.locale = std::move(locale);
    set.kind = kind;
    set.display.group = std::move(group);
    set.display.name = std::move(name);
    set.files = std::move(files);
    return set;
}

// A planned display as JSON.
Json display(AssetKind kind, std::string group, std::vector<std::string> ids, bool unchanged = false, int added = 0) {
    // The "unchanged" and "added" keys are written only when they differ from false and 0, so a
    // default display carries neither.
    Json d{{"kind", std::string(AssetKinds::wire(kind))}, {"group", std::move(group)}, {"assets", std::move(ids)}};
    if (unchanged) d["unchanged"] = true;
    if (added) d["added"] = added;
    return d;
}

// The morvu service of one push, with a plan to answer and the step's report and lines.
struct Pushing {
    FakeService service;
    TempDir dir;
    FakeOutput output;

    // Must be called before run(): the plan route returns the given JSON, and the notice and
    // commit routes return an empty object with status 200.
    void answer(const Json& plan) {
        service.on("POST", planPath).json(200, plan.dump());
        service.on("POST", uploadedPath).json(200, "{}");
        service.on("POST", commitPath).json(200, "{}");
    }
    // Runs the step; gives what it said.
    std::string run(const std::vector<AssetSet>& sets, Steps& steps) {
        // Token "t" and app 1234567 together with version() make the push address the routes
        // declared at the top.
        VersionAddress push{Client{std::string("t"), service.url()}, 1234567, version()};
        // Returns what was written to standard error during the push; a CLIError thrown by the
        // push passes out through this call, which refusal() relies on.
        return test::consoleError([&] { AssetPush::assets(push, sets, steps); });
    }
    // The paths the service was asked for, in order.
    Lines asked() const {
        Lines out;
        // Each entry is method and path only, so a dry run's query string is checked separately
        // and never shows here.
        for (const auto& request : service.requests()) out.push_back(request.method + " " + request.path);
        return out;
    }
};

// Runs body and returns the CLIError it throws; if nothing is thrown it records a test failure and
// returns a placeholder usage error, so the caller's later checks still run against it.
CLIError refusal(const std::function<void()>& body) {
    try {
        body();
    } catch (const CLIError& error) {
        return error;
    }
    ADD_FAILURE() << "expected a CLIError";
    return CLIError(CLIError::Kind::usage, "none");
}

// A screenshot PNG header followed by bytes enough for several parts.
std::string screenshot(unsigned seed, std::size_t size) { return test::pngHeader(1320, 2868) + test::noise(size, seed); }

// Reads the five facts the test videos hold as text; if any is missing or malformed the file
// counts as unreadable, and only an audio value of exactly 1 counts as sound.
std::optional<VideoFacts> textProbe(const fs::path& file) {
    std::istringstream in(test::readFile(file));
    VideoFacts facts;
    int audio = 0;
    if (!(in >> facts.width >> facts.height >> facts.seconds >> facts.fps >> audio)) return std::nullopt;
    facts.audio = audio == 1;
    return facts;
}

TEST(AssetPush, SelectsPlansSendsEveryFileStraightToAppleAnnouncesAndCommits) {
    Clock::ManualTime clock;
    Pushing p;
    // The sizes catalog that PushSelection fetches, which is why this GET is the first request the
    // service sees.
    p.service.on("GET", "/v1/apps/1234567/assets/sizes").json(200, R"({
        "screenshots": [{"group": "IPHONE_69", "name": "iPhone 6.9\"", "device": "iphone", "platform": "ios", "max": 10,
                         "images": [{"minWidth": 1320, "maxWidth": 1320, "minHeight": 2868, "maxHeight": 2868}]}],
        "previews": [{"group": "IPHONE_69", "name": "iPhone 6.9", "device": "iphone", "platform": "ios", "max": 3,
                      "videos": [{"minWidth": 886, "maxWidth": 886, "minHeight": 1920, "maxHeight": 1920,
                                  "fps": [{"min": 30, "max": 30}], "minSeconds": 15, "maxSeconds": 30, "audio": true}]}]})");
    // Large enough to split into several 128 KiB parts.
    auto shot = p.dir.write("metadata/screenshots/en-US/iPhone 6.9/1.png", screenshot(1, 700 * 1024 + 17));
    // A de-DE copy with identical bytes, so both locales share one digest: the plan asks for a
    // single upload, S1, and shotHost receives one file's bytes.
    auto same = p.dir.write("metadata/screenshots/de-DE/iPhone 6.9/1.png", test::readFile(shot));
    // The leading text gives the probe 886 × 1920, 20 s, 30 fps with sound, which fits the preview
    // display; the probe reads only five values, so the noise after them is ignored.
    auto movie = p.dir.write("metadata/previews/en-US/IPHONE_69/1.mov", "886 1920 20 30 1\n" + test::noise(1200 * 1024, 2));
    // Keys are locale/folder/file within the previews folder; the value is the poster frame that
    // must reach both the plan request and the commit.
    p.dir.write("metadata/previews/frames.json", R"({"en-US/IPHONE_69/1.mov": "00:00:05:00"})");

    // Selects screenshots and previews for iOS, which gives three sets: de-DE and en-US
    // screenshots and en-US previews.
    auto selection = PushSelection::of(Client{std::string("t"), p.service.url()}, 1234567, p.dir.path(), "ios",
                                       {AssetKind::screenshots, AssetKind::previews}, {}, {}, textProbe);
    ASSERT_EQ(selection.sets.size(), 3u);

    // Apple's hosts, one per file; one part of the video is refused once and dropped once.
    FakeService appleShot, appleMovie;
    // Each host is told the exact size of the one file it should receive.
    UploadHost shotHost(appleShot, fs::file_size(shot));
    UploadHost movieHost(appleMovie, fs::file_size(movie));
    // plan() splits the file into parts of the given size and returns them for the plan's uploads;
    // the headers are the ones the push must send with each part.
    auto shotParts = shotHost.plan(128 * 1024, {{"Content-Type", "image/png"}});
    auto movieParts = movieHost.plan(100 * 1024, {{"Content-Type", "video/quicktime"}, {"x-amz-acl", "private"}});
    // The movie is over 1200 KiB and the parts are 100 KiB, so there are enough parts for part 3
    // to be retried while others are still being sent.
    ASSERT_GT(movieParts.size(), 8u);
    // Part 3 is first answered with a 503 and then dropped, so it succeeds only on its third
    // request.
    movieHost.script(3, {503, UploadHost::dropped});
    movieHost.gather(4);

    const std::string shotMd5 = md5sum(shot), movieMd5 = md5sum(movie);
    // de-DE comes first and en-US second, so in the plan request en-US is languages[1].
    p.answer(Json{{"languages", Json::array({
                      Json{{"locale", "de-DE"}, {"displays", Json::array({display(AssetKind::screenshots, "IPHONE_69", {"S1"}, false, 1)})}},
                      Json{{"locale", "en-US"},
                           {"displays", Json::array({display(AssetKind::screenshots, "IPHONE_69", {"S1"}, false, 1),
                                                     display(AssetKind::previews, "IPHONE_69", {"V1"}, false, 1)})}}})},
                  {"uploads", Json::array({upload("S1", shotMd5, shotParts), upload("V1", movieMd5, movieParts)})}});

    // false makes this a real push, not a dry run.
    Steps steps(p.output, false);
    auto said = p.run(selection.sets, steps);

    // The plan request named each file by its digest, as md5sum has it.
    auto planned = p.service.requests("POST", planPath).at(0).json();
    EXPECT_EQ(planned["languages"][1]["displays"][0]["files"][0]["md5"], shotMd5);
    EXPECT_EQ(planned["languages"][1]["displays"][1]["files"][0]["md5"], movieMd5);
    EXPECT_EQ(planned["languages"][1]["displays"][1]["files"][0]["frame"], "00:00:05:00");

    // Apple has both files, byte for byte, sent as planned.
    EXPECT_EQ(shotHost.problems(), Lines{});
    EXPECT_EQ(movieHost.problems(), Lines{});
    EXPECT_EQ(shotHost.bytes(), test::readFile(shot));
    EXPECT_EQ(movieHost.bytes(), test::readFile(movie));
    EXPECT_EQ(movieHost.mostInFlight(), 4) << "four parts of one file at a time";
    EXPECT_EQ(movieHost.requestsFor(3), 3) << "a 503 and a dropped connection are tried again";
    // ManualTime records pauses instead of sleeping: 3 s before part 3's second try, then 6 s
    // before its third.
    EXPECT_EQ(clock.pauses(), (std::vector<std::chrono::milliseconds>{3s, 6s}));

    // Then the notice, then the commit, each once.
    EXPECT_EQ(p.asked(), (Lines{"GET /v1/apps/1234567/assets/sizes", std::string("POST ") + planPath,
                                std::string("POST ") + uploadedPath, std::string("POST ") + commitPath}));
    // Each upload is announced once, by asset id, even though S1 serves two locales.
    EXPECT_EQ(p.service.requests("POST", uploadedPath).at(0).json(), (Json{{"assets", {"S1", "V1"}}}));
    // Poster frames are committed by asset id, not by file path.
    EXPECT_EQ(p.service.requests("POST", commitPath).at(0).json(), JsonText::parse(R"({
        "languages": [
            {"locale": "de-DE", "displays": [{"kind": "screenshots", "group": "IPHONE_69", "assets": ["S1"]}]},
            {"locale": "en-US", "displays": [{"kind": "screenshots", "group": "IPHONE_69", "assets": ["S1"]},
                                             {"kind": "previews", "group": "IPHONE_69", "assets": ["V1"]}]}],
        "frames": {"V1": "00:00:05:00"}})"));

    // "2 files uploaded" counts the distinct uploads S1 and V1, not the three files in the sets;
    // the previews kind is printed as "app previews", and columns are padded to the widest display
    // name.
    EXPECT_EQ(said, "\u2713 Set de-DE and en-US's assets, 2 files uploaded:\n"
                    "  de-DE  iPhone 6.9\"  screenshots   1 added\n"
                    "  en-US  iPhone 6.9\"  screenshots   1 added\n"
                    "  en-US  iPhone 6.9   app previews  1 added\n");
    EXPECT_EQ(steps.report, (std::vector<Steps::Step>{{"set de-DE and en-US's assets", "applied", std::nullopt}}));
    (void)same;
}

// A file of the repository with a fake digest, for plans that upload nothing.
struct Unchanging : Pushing {
    // Tiny files whose fake digests ("aa", "bb", "cc") are never uploaded, because every plan
    // built on this fixture has empty uploads.
    fs::path a = dir.write("a.png", "a");
    fs::path b = dir.write("b.png", "b");
    fs::path c = dir.write("c.png", "c");
    const std::vector<AssetSet> sets{
        setOf("de-DE", AssetKind::screenshots, "IPHONE_69", "iPhone 6.9", {fileAt(a, "aa")}),
        setOf("en-US", AssetKind::screenshots, "IPHONE_69", "iPhone 6.9", {fileAt(b, "bb")}),
        setOf("en-US", AssetKind::screenshots, "IPAD_13", "iPad 13", {fileAt(c, "cc")}),
    };
};

TEST(AssetPush, WhatStaysUnchangedIsSaidAtTheWidestLevelThatHolds) {
    struct Case {
        const char* name;
        bool deUnchanged, iphoneUnchanged, ipadUnchanged;
        bool dryRun;
        std::string said;
        std::vector<Steps::Step> report;
        // Expected requests after the plan request: the commit, or nothing for an all-unchanged
        // plan or a dry run.
        Lines asked; // after the plan request
        Json commit;
    };
    const std::string plan = std::string("POST ") + planPath, commit = std::string("POST ") + commitPath;
    // Each case marks the de-DE display, the en-US iPhone display and the en-US iPad display
    // unchanged or not; when a whole language or all languages are unchanged, the summary names
    // them instead of each display.
    const std::vector<Case> cases{
        {"all unchanged", true, true, true, false, "\u00B7 de-DE and en-US's screenshots: unchanged.\n",
         {{"de-DE and en-US's screenshots", "unchanged", std::nullopt}}, {plan}, nullptr},
        {"all unchanged on a dry run", true, true, true, true, "\u00B7 de-DE and en-US's screenshots: unchanged.\n",
         {{"de-DE and en-US's screenshots", "unchanged", std::nullopt}}, {plan}, nullptr},
        {"one language unchanged", true, false, false, false,
         "\u00B7 de-DE's screenshots: unchanged.\n"
         "\u2713 Set en-US's screenshots, nothing uploaded:\n  en-US  iPhone 6.9  1 added\n  en-US  iPad 13     1 added\n",
         {{"de-DE's screenshots", "unchanged", std::nullopt}, {"set en-US's screenshots", "applied", std::nullopt}},
         {plan, commit},
         JsonText::parse(R"({"languages": [{"locale": "en-US", "displays": [
             {"kind": "screenshots", "group": "IPHONE_69", "assets": ["B"]},
             {"kind": "screenshots", "group": "IPAD_13", "assets": ["C"]}]}]})")},
        {"one display of a changed language unchanged", false, false, true, false,
         "\u00B7 en-US's iPad 13 screenshots: unchanged.\n"
         "\u2713 Set de-DE and en-US's screenshots, nothing uploaded:\n  de-DE  iPhone 6.9  1 added\n"
         "  en-US  iPhone 6.9  1 added\n",
         {{"en-US's iPad 13 screenshots", "unchanged", std::nullopt},
          {"set de-DE and en-US's screenshots", "applied", std::nullopt}},
         {plan, commit},
         JsonText::parse(R"({"languages": [
             {"locale": "de-DE", "displays": [{"kind": "screenshots", "group": "IPHONE_69", "assets": ["A"]}]},
             {"locale": "en-US", "displays": [{"kind": "screenshots", "group": "IPHONE_69", "assets": ["B"]}]}]})")},
        {"a dry run of a change", false, false, true, true,
         "\u00B7 en-US's iPad 13 screenshots: unchanged.\n"
         "Dry run: would set de-DE and en-US's screenshots, nothing to upload:\n  de-DE  iPhone 6.9  1 added\n"
         "  en-US  iPhone 6.9  1 added\n",
         {{"en-US's iPad 13 screenshots", "unchanged", std::nullopt},
          {"set de-DE and en-US's screenshots, nothing to upload", "dryrun", std::nullopt}},
         {plan}, nullptr},
    };
    // A fresh fixture for each case, so requests and files from earlier cases don't carry over.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Unchanging p;
        p.answer(Json{{"languages",
                       Json::array({Json{{"locale", "de-DE"}, {"displays", Json::array({display(AssetKind::screenshots, "IPHONE_69", {"A"}, c.deUnchanged, 1)})}},
                                    Json{{"locale", "en-US"},
                                         {"displays", Json::array({display(AssetKind::screenshots, "IPHONE_69", {"B"}, c.iphoneUnchanged, 1),
                                                                   display(AssetKind::screenshots, "IPAD_13", {"C"}, c.ipadUnchanged, 1)})}}})},
                      {"uploads", Json::array()}});
        Steps steps(p.output, c.dryRun);
        EXPECT_EQ(p.run(p.sets, steps), c.said);
        EXPECT_EQ(steps.report, c.report);
        // The plan has no uploads, so no "uploaded" notice may follow it.
        EXPECT_EQ(p.asked(), c.asked) << "no notice without uploads";
        // Only a dry run adds dryRun=true to the plan request, and a dry run never commits.
        EXPECT_EQ(p.service.requests("POST", planPath).at(0).query("dryRun"),
                  c.dryRun ? std::optional<std::string>("true") : std::nullopt);
        // The expected commit lists only the displays that changed; cases with no commit leave it
        // null.
        if (!c.commit.is_null()) {
            EXPECT_EQ(p.service.requests("POST", commitPath).at(0).json(), c.commit);
            EXPECT_EQ(p.service.requests("POST", commitPath).at(0).rawQuery, "");
        }
    }
}

// Five languages: above some count the summary gives a number instead of naming each locale.
TEST(AssetPush, TheCountOfLanguagesAndTheServicesSendingCountNameTheStep) {
    Pushing p;
    auto file = p.dir.write("1.png", "x");
    std::vector<AssetSet> sets;
    Json languages = Json::array();
    for (const char* locale : {"fr-FR", "de-DE", "en-US", "it", "ja"}) {
        sets.push_back(setOf(locale, AssetKind::screenshots, "IPHONE_69", "iPhone 6.9", {fileAt(file, "11")}));
        languages.push_back(Json{{"locale", locale}, {"displays", Json::array({display(AssetKind::screenshots, "IPHONE_69", {"X"})})}});
    }
    // "sending" is 7 while the uploads list is empty, so the "7 files to upload" in the output can
    // only come from the service's count.
    p.answer(Json{{"languages", languages}, {"uploads", Json::array()}, {"sending", 7}});
    Steps steps(p.output, true);
    auto said = p.run(sets, steps);
    EXPECT_EQ(said.substr(0, said.find('\n')), "Dry run: would set 5 languages' screenshots, 7 files to upload:");
    EXPECT_EQ(steps.report.at(0).step, "set 5 languages' screenshots, 7 files to upload");
}

// Each plan here breaks the match with the three Unchanging sets, or names a digest that no file
// has, and the push must stop before any upload or commit.
TEST(AssetPush, APlanThatDoesntFitTheSetsOrNamesAnUnknownFileStopsBeforeAnythingIsSent) {
    const std::string unexpected =
        "morvu's answer for the screenshots wasn't what this version of the CLI expects. Update the CLI, or try again.";
    const std::string unknownFile = "morvu asked for a file the repo doesn't have. Update the CLI, or try again.";
    struct Case {
        const char* name;
        Json enUS;
        Json uploads;
        std::string message;
    };
    FakeService apple;
    // A one-byte host that exists only to build part plans for the uploads; taken() later confirms
    // it received nothing.
    UploadHost host(apple, 1);
    auto parts = host.plan(1);
    // The cases are, in turn: en-US missing its IPAD_13 display, a previews display where
    // screenshots were sent, two ids for a display holding one file, and an upload whose digest
    // matches no local file.
    const std::vector<Case> cases{
        {"a display missing", Json::array({display(AssetKind::screenshots, "IPHONE_69", {"B"})}), Json::array(), unexpected},
        {"another kind", Json::array({display(AssetKind::screenshots, "IPHONE_69", {"B"}), display(AssetKind::previews, "IPAD_13", {"C"})}),
         Json::array(), unexpected},
        {"too many ids", Json::array({display(AssetKind::screenshots, "IPHONE_69", {"B"}), display(AssetKind::screenshots, "IPAD_13", {"C", "D"})}),
         Json::array(), unexpected},
        {"an unknown digest",
         Json::array({display(AssetKind::screenshots, "IPHONE_69", {"B"}), display(AssetKind::screenshots, "IPAD_13", {"C"})}),
         Json::array({upload("B", "bb", parts), upload("Z", "0123456789abcdef0123456789abcdef", parts)}), unknownFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Unchanging p;
        p.answer(Json{{"languages", Json::array({Json{{"locale", "de-DE"}, {"displays", Json::array({display(AssetKind::screenshots, "IPHONE_69", {"A"})})}},
                                                 Json{{"locale", "en-US"}, {"displays", c.enUS}}})},
                      {"uploads", c.uploads}});
        Steps steps(p.output, false);
        std::string said;
        auto error = refusal([&] { said = p.run(p.sets, steps); });
        EXPECT_EQ(error.kind(), CLIError::Kind::unavailable);
        EXPECT_EQ(error.description(), c.message);
        // Only the plan request was made, so nothing was sent, announced or committed.
        EXPECT_EQ(p.asked(), Lines{std::string("POST ") + planPath});
        EXPECT_EQ(host.taken(), 0);
    }
}

// Both files are given digest "77" so that one upload has to choose between them.
TEST(AssetPush, OfTwoFilesWithOneDigestTheFirstIsSent) {
    Pushing p;
    auto first = p.dir.write("first.png", "FIRST");
    auto second = p.dir.write("second.png", "OTHER");
    FakeService apple;
    // Five bytes, the length of either file, so the host accepts whichever one is sent and bytes()
    // shows which it was.
    UploadHost host(apple, 5);
    auto parts = host.plan(5);
    const std::vector<AssetSet> sets{
        setOf("de-DE", AssetKind::screenshots, "IPHONE_69", "iPhone 6.9", {fileAt(second, "77")}),
        setOf("de-DE", AssetKind::screenshots, "IPAD_13", "iPad 13", {fileAt(first, "77")}),
    };
    // The IPHONE_69 display, which holds second.png, is marked unchanged, yet its file still comes
    // first.
    p.answer(Json{{"languages", Json::array({Json{{"locale", "de-DE"},
                                                  {"displays", Json::array({display(AssetKind::screenshots, "IPHONE_69", {"A"}, true),
                                                                            display(AssetKind::screenshots, "IPAD_13", {"A"})})}}})},
                  {"uploads", Json::array({upload("A", "77", parts)})}});
    Steps steps(p.output, false);
    p.run(sets, steps);
    EXPECT_EQ(host.bytes(), "OTHER") << "the first file in set order, even of an unchanged display";
}

TEST(AssetPush, AFailedUploadOrARefusedNoticeCommitsNothing) {
    // Runs twice: once with a part refused by the upload host, once with every part taken and the
    // notice refused by the service.
    for (bool noticeRefused : {false, true}) {
        SCOPED_TRACE(noticeRefused ? "notice refused" : "upload refused");
        Pushing p;
        auto file = p.dir.write("1.png", std::string(10, 'x'));
        FakeService apple;
        UploadHost host(apple, 10);
        // Ten bytes in parts of four.
        auto parts = host.plan(4);
        // Part 1 is refused with 403. Unlike the 503 in the first test, this ends the push with an
        // error.
        if (!noticeRefused) host.script(1, {403});
        const std::vector<AssetSet> sets{setOf("en-US", AssetKind::screenshots, "IPHONE_69", "iPhone 6.9", {fileAt(file, "11")})};
        p.answer(Json{{"languages", Json::array({Json{{"locale", "en-US"},
                                                      {"displays", Json::array({display(AssetKind::screenshots, "IPHONE_69", {"A"})})}}})},
                      {"uploads", Json::array({upload("A", "11", parts)})}});
        // Registered after answer(), so the notice gets this 403 instead of the empty 200 that
        // answer() set up.
        if (noticeRefused) p.service.on("POST", uploadedPath).json(403, R"({"error":"forbidden","message":"No."})");
        Steps steps(p.output, false);
        auto error = refusal([&] { p.run(sets, steps); });
        if (noticeRefused) {
            // The error must read exactly as Client::error words this status and body.
            EXPECT_EQ(error.description(), Client::error(403, R"({"error":"forbidden","message":"No."})").description());
            // The plan request and the refused notice, with no commit after them.
            EXPECT_EQ(p.asked().size(), 2u);
        } else {
            EXPECT_EQ(error.kind(), CLIError::Kind::unavailable);
            EXPECT_EQ(error.description(), "Apple took no part of 1.png (403).");
            EXPECT_EQ(p.asked(), Lines{std::string("POST ") + planPath}) << "no notice after a failed upload";
        }
        EXPECT_TRUE(p.service.requests("POST", commitPath).empty());
        // A failed push adds no step to the report.
        EXPECT_TRUE(steps.report.empty());
    }
}

} // namespace
} // namespace morvu::AssetPushTests
