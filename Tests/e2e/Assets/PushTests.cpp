/*
 * End-to-end tests of `assets push`: each test builds a temporary repository, runs the tool
 * against a FakeService, and checks exit codes, stdout, stderr and the exact requests sent. A push
 * reads the versions and display sizes first, then posts an upload plan, sends the parts the
 * plan's answer lists to an UploadHost, and then posts the uploaded asset ids and the commit.
 * Refusals must come before anything is posted. Names from disk or from the plan must reach the
 * terminal as valid UTF-8 with no control characters.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Core/Unicode.h"
#include "support/Answers.h"
#include "support/FakeService.h"
#include "support/FileBytes.h"
#include "support/Fixtures.h"
#include "support/Run.h"
#include "support/UploadHost.h"

namespace morvu::AssetsPushTests {
namespace {

namespace fs = std::filesystem;
using test::FakeService;
using test::RunResult;
using test::TempDir;
using test::UploadHost;
using Lines = std::vector<std::string>;

using AssetsPush = test::ToolTest;

// The routes the fake answers and the tests look up afterwards; all of them use app 1234567, and
// the plan and commit paths also use version v-ios-20.
constexpr const char* versionsPath = "/v1/apps/1234567/versions";
constexpr const char* sizesPath = "/v1/apps/1234567/assets/sizes";
constexpr const char* planPath = "/v1/apps/1234567/versions/v-ios-20/assets";
constexpr const char* uploadedPath = "/v1/apps/1234567/assets/uploaded";
constexpr const char* commitPath = "/v1/apps/1234567/versions/v-ios-20/assets/commit";

// A 1320×2868 PNG's first bytes, then noise enough for several parts.
std::string screenshot(std::size_t size) { return test::pngHeader(1320, 2868) + test::noise(size, 5); }

// Creating an empty .git folder makes the temporary directory look like a Git repository; push
// runs the tool with this directory as its working directory.
struct Repo {
    TempDir dir;
    Repo() { fs::create_directories(dir.path() / ".git"); }
};

// Registers the two GETs that a push reads before any plan, and returns the same service so calls
// can be chained.
FakeService& serviceWithVersions(FakeService& service) {
    service.on("GET", versionsPath).json(200, test::Answers::preparedAndLive);
    service.on("GET", sizesPath).json(200, test::Answers::iphoneScreenshots);
    return service;
}

// Puts "assets" before the given words and runs the tool with token "t" against this service, from
// inside the repository.
RunResult push(const FakeService& service, const Repo& repo, std::vector<std::string> more) {
    std::vector<std::string> words{"assets"};
    words.insert(words.end(), more.begin(), more.end());
    return test::Run(words).service(service).token("t").cwd(repo.dir.path()).go();
}

// Lists each request as "METHOD path", in the order sent. Paths that start with /apple/ are left
// out (rfind at position 0 only matches a prefix), so part uploads to the host don't appear in the
// request-order checks.
Lines asked(const FakeService& service) {
    Lines out;
    for (const auto& request : service.requests())
        if (request.path.rfind("/apple/", 0) != 0) out.push_back(request.method + " " + request.path);
    return out;
}

// Tests a full push: a 600 KiB screenshot split into 128 KiB parts. The second part first answers
// 429, which must be retried, and the run ends with a commit.
TEST_F(AssetsPush, SendsTheFilesBytesToAppleAndCommitsWithAJsonStepReport) {
    Repo repo;
    auto file = repo.dir.write("metadata/screenshots/en-US/iPhone 6.9/1.png", screenshot(600 * 1024));
    const auto md5 = test::md5sum(file);

    FakeService service;
    serviceWithVersions(service);
    UploadHost host(service, fs::file_size(file));
    auto parts = host.plan(128 * 1024);
    host.script(2, {429});
    // The plan's answer names the file by its md5 and lists the host's parts, so the tool uploads
    // to the host and reports asset S1.
    service.on("POST", planPath).json(200, test::Answers::oneScreenshotAdded(md5, parts));
    service.on("POST", uploadedPath).json(200, "{}");
    service.on("POST", commitPath).json(200, "{}");

    auto result = push(service, repo, {"screenshots", "push", "--app", "1234567", "--json"});
    ASSERT_EQ(result.exit, 0) << result.err;
    // With --json, stdout holds only the step report; the human-readable summary still goes to
    // stderr, as the next check shows.
    EXPECT_EQ(result.out, "{\n  \"steps\": [\n    {\n      \"state\": \"applied\",\n      \"step\": \"set en-US's "
                          "screenshots\"\n    }\n  ]\n}\n");
    EXPECT_NE(result.err.find("\u2713 Set en-US's screenshots, 1 file uploaded:\n  en-US  iPhone 6.9\"  1 added\n"),
              std::string::npos)
        << result.err;

    // Apple has the file, byte for byte; the plan named it by md5sum's digest.
    EXPECT_EQ(host.problems(), Lines{});
    // Writes out the bytes the host put back together and compares them with `cmp -s`, which exits
    // 0 only if the two files are identical.
    auto copy = repo.dir.write("uploaded.bin", host.bytes());
    auto same = test::Run{"-s", file.string(), copy.string()}.program("cmp").go();
    EXPECT_EQ(same.exit, 0);
    EXPECT_EQ(host.requestsFor(2), 2) << "a 429 is tried again";
    // The folder "iPhone 6.9" is sent as group IPHONE_69, and each file goes with its name, byte
    // size and md5 digest.
    EXPECT_EQ(service.requests("POST", planPath).at(0).body,
              R"({"languages":[{"locale":"en-US","displays":[{"kind":"screenshots","group":"IPHONE_69","files":[)"
              R"({"name":"1.png","size":)" + std::to_string(fs::file_size(file)) + R"(,"md5":")" + md5 + R"("}]}]}]})");
    // The id from the plan's answer goes to the uploaded endpoint, and then into the commit under
    // the same locale and group.
    EXPECT_EQ(service.requests("POST", uploadedPath).at(0).body, R"({"assets":["S1"]})");
    EXPECT_EQ(service.requests("POST", commitPath).at(0).body,
              R"({"languages":[{"locale":"en-US","displays":[{"kind":"screenshots","group":"IPHONE_69","assets":["S1"]}]}]})");
    // Checks the order: both GETs, then plan, uploaded and commit, each sent once.
    EXPECT_EQ(asked(service), (Lines{std::string("GET ") + versionsPath, std::string("GET ") + sizesPath,
                                     std::string("POST ") + planPath, std::string("POST ") + uploadedPath,
                                     std::string("POST ") + commitPath}));
}

// Four locale folders exist, but only three are named, so the "it" folder must be left out of
// every plan.
TEST_F(AssetsPush, LanguagesComeFromEveryLocaleFlagAndADryRunSendsNothing) {
    Repo repo;
    for (const char* locale : {"en-US", "de-DE", "fr-FR", "it"})
        repo.dir.write(std::string("metadata/screenshots/") + locale + "/iPhone 6.9/1.png", screenshot(10));
    FakeService service;
    serviceWithVersions(service);
    Json languages = Json::array();
    for (const char* locale : {"de-DE", "en-US", "fr-FR"})
        languages.push_back(Json{{"locale", locale},
                                 {"displays", Json::array({Json{{"kind", "screenshots"}, {"group", "IPHONE_69"},
                                                                {"assets", Json::array({"A"})}, {"unchanged", true}}})}});
    // Every display in the answer is marked unchanged with no uploads, so the run only reports and
    // never commits.
    service.on("POST", planPath).json(200, Json{{"languages", languages}, {"uploads", Json::array()}}.dump());
    // Two ways to write the same set: repeated --locale flags holding comma lists, spaces and an
    // entry that is blank after trimming (" , " adds nothing), and a single --locale= value.
    // Either way the result is de-DE, en-US and fr-FR, in sorted order.
    for (const auto& flags : std::vector<Lines>{{"--locale", "fr-FR, de-DE", "--locale", " , ", "--locale", "en-US"},
                                                {"--locale=fr-FR,en-US,de-DE"}}) {
        auto words = Lines{"push", "--app", "1234567", "--dry-run"};
        words.insert(words.end(), flags.begin(), flags.end());
        auto result = push(service, repo, words);
        ASSERT_EQ(result.exit, 0) << result.err;
        // One report line names all three locales in sorted order; in a dry run without --json it
        // goes to stdout.
        EXPECT_EQ(result.out, "\u00B7 de-DE, en-US and fr-FR's screenshots: unchanged.\n");
    }
    // One plan is posted per run, so the two runs give two plans, each sent with query
    // dryRun=true.
    auto plans = service.requests("POST", planPath);
    ASSERT_EQ(plans.size(), 2u);
    for (const auto& plan : plans) {
        EXPECT_EQ(plan.query("dryRun"), "true");
        Lines locales;
        const auto body = plan.json();
        for (const auto& language : body["languages"]) locales.push_back(language["locale"].get<std::string>());
        EXPECT_EQ(locales, (Lines{"de-DE", "en-US", "fr-FR"}));
    }
    EXPECT_TRUE(service.requests("POST", commitPath).empty());
}

// Version 1.0 is refused with exit 1 because it is live. An empty repository gives exit 7, and its
// message names only the folders for the asset kind that was asked for.
TEST_F(AssetsPush, RefusesAVersionThatCantChangeAndARepoWithoutAssets) {
    struct Case {
        Lines words;
        bool files;
        int exit;
        std::string err;
    };
    const std::vector<Case> cases{
        {{"push", "1.0"}, true, 1, "iOS 1.0 is on the App Store: its assets can't change.\n"},
        {{"previews", "push", "1.0"}, true, 1, "iOS 1.0 is on the App Store: its app previews can't change.\n"},
        {{"screenshots", "push"}, false, 7,
         "No iOS screenshots in the repo: morvu keeps them in metadata/screenshots/<locale>/<display>/.\n"},
        {{"push"}, false, 7,
         "No iOS assets in the repo: morvu keeps them in metadata/screenshots/, previews/, header/ and "
         "search-results/, each <locale>/<display>/.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words.front() + " " + c.words.back());
        Repo repo;
        if (c.files) repo.dir.write("metadata/screenshots/en-US/iPhone 6.9/1.png", screenshot(10));
        FakeService service;
        serviceWithVersions(service);
        auto words = c.words;
        words.insert(words.end(), {"--app", "1234567"});
        auto result = push(service, repo, words);
        EXPECT_EQ(result.exit, c.exit);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
        // In every case the versions answer is the only thing read: the display sizes aren't
        // fetched and nothing is posted.
        EXPECT_EQ(asked(service), Lines{std::string("GET ") + versionsPath}) << "nothing read or sent after the refusal";
    }
}

// A crafted MP4 on which the video reader loops without end: the push stops waiting for it at the
// probe's time limit (shortened for tests), reads it as no video and sends nothing.
TEST_F(AssetsPush, AVideoTheReaderNeverFinishesIsRefusedAtTheTimeLimit) {
    Repo repo;
    // A file from the fuzz corpus that never lets the video reader finish.
    const fs::path endless =
        fs::path(MORVU_SOURCE_DIR) / "Tests/fuzz/corpus/VideoProbe/mediainfo-23.04-endless-mdat.mp4";
    repo.dir.write("metadata/previews/en-US/iPhone 6.9/01.mp4", test::readFile(endless));
    FakeService service;
    service.on("GET", versionsPath).json(200, test::Answers::preparedAndLive);
    // The display takes previews only, and its limits are on size, frame rate, length and audio.
    service.on("GET", sizesPath).json(200, R"({"previews": [
        {"group": "IPHONE_69", "name": "iPhone 6.9", "device": "iphone", "platform": "ios", "max": 3,
         "videos": [{"minWidth": 886, "maxWidth": 886, "minHeight": 1920, "maxHeight": 1920,
                     "fps": [{"min": 23.976, "max": 30}], "minSeconds": 15, "maxSeconds": 30, "audio": true}]}]})");
    const auto start = std::chrono::steady_clock::now();
    auto result = test::Run({"assets", "previews", "push", "--app", "1234567"})
                      .service(service)
                      .token("t")
                      .cwd(repo.dir.path())
                      .env("MORVU_TEST_VIDEO_PROBE_SECONDS", "1")
                      .go();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_EQ(result.exit, 1) << result.err;
    EXPECT_NE(result.err.find("metadata/previews/en-US/iPhone 6.9/01.mp4 isn't a video morvu can read."),
              std::string::npos)
        << result.err;
    // Only GETs may have happened: the unreadable video stops the push before the plan.
    for (const auto& request : service.requests())
        EXPECT_EQ(request.method, "GET") << request.path << ": nothing sent";
}

TEST_F(AssetsPush, APostersKeyFindsItsVideoInEitherUnicodeForm) {
    // "Intro é.mov" with é as one character, and as e with a combining acute accent, the form in
    // which names copied from a Mac often come.
    const std::string composed = "Intro \xC3\xA9.mov";
    const std::string decomposed = "Intro e\xCC\x81.mov";
    const std::string video =
        test::readFile(fs::path(MORVU_SOURCE_DIR) / "Tests/fixtures/video/portrait-30fps-sound.mov");
    struct Case {
        std::string onDisk;
        std::string keyed;
    };
    // Three cases: the key in the other form, the reverse, and both the same. SCOPED_TRACE labels
    // cases only by the form on disk, so two cases share the label "composed on disk".
    for (const auto& c : {Case{decomposed, composed}, Case{composed, decomposed}, Case{composed, composed}}) {
        SCOPED_TRACE(c.onDisk == composed ? "composed on disk" : "decomposed on disk");
        Repo repo;
        repo.dir.write("metadata/previews/en-US/iPhone 6.9/" + c.onDisk, video);
        // frames.json maps "locale/display/file" to a poster timecode; the key must match the file
        // whatever its Unicode form.
        repo.dir.write("metadata/previews/frames.json",
                       Json{{"en-US/iPhone 6.9/" + c.keyed, "00:00:05:00"}}.dump());
        FakeService service;
        service.on("GET", versionsPath).json(200, test::Answers::preparedAndLive);
        service.on("GET", sizesPath).json(200, R"({"previews": [
            {"group": "IPHONE_69", "name": "iPhone 6.9", "device": "iphone", "platform": "ios", "max": 3,
             "videos": [{"minWidth": 886, "maxWidth": 1080, "minHeight": 1920, "maxHeight": 1920,
                         "fps": [{"min": 23.98, "max": 30}], "minSeconds": 1, "maxSeconds": 30}]}]})");
        service.on("POST", planPath).json(200, R"({"languages":[{"locale":"en-US","displays":[
            {"kind":"previews","group":"IPHONE_69","assets":["P1"],"unchanged":true}]}],"uploads":[]})");
        auto result = push(service, repo, {"previews", "push", "--app", "1234567", "--dry-run"});
        EXPECT_EQ(result.exit, 0) << result.err;
        const auto plans = service.requests("POST", planPath);
        ASSERT_EQ(plans.size(), 1u) << result.err;
        const Json file = plans.at(0).json()["languages"][0]["displays"][0]["files"][0];
        // The plan carries the name exactly as stored on disk, not changed to the key's form.
        EXPECT_EQ(file["name"], c.onDisk) << "the name goes as it is on disk";
        // value() falls back to "" when "frame" is missing, so a match that failed shows up as a
        // mismatch together with the file's JSON.
        EXPECT_EQ(file.value("frame", ""), "00:00:05:00") << file.dump();
    }
}

TEST_F(AssetsPush, AFileNameThatIsntUtf8IsNamedAndNothingIsSent) {
    // "Café.png" saved by a system that writes names in Latin-1.
    Repo repo;
    // A lone byte E9 isn't valid UTF-8, so the name can't be printed or sent as it is.
    repo.dir.write("metadata/screenshots/en-US/iPhone 6.9/Caf\xE9.png", screenshot(10));
    FakeService service;
    serviceWithVersions(service);
    // Both a real push and a dry run must refuse before posting anything.
    for (const auto& words : std::vector<Lines>{{"screenshots", "push", "--app", "1234567"},
                                                {"screenshots", "push", "--app", "1234567", "--dry-run"}}) {
        auto result = push(service, repo, words);
        EXPECT_EQ(result.exit, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("metadata/screenshots/en-US/iPhone 6.9/Caf\uFFFD.png has a name that isn't UTF-8 "
                                  "text: rename it."),
                  std::string::npos)
            << result.err;
        EXPECT_TRUE(Unicode::isValidUtf8(result.err)) << result.err;
    }
    for (const auto& request : service.requests()) EXPECT_EQ(request.method, "GET") << request.path << ": nothing sent";

    // The folder check names it the same way, in text and in JSON.
    auto validate = test::Run{"metadata", "validate", "--app", "1234567", "--json"}
                        .service(service)
                        .token("t")
                        .cwd(repo.dir.path())
                        .go();
    EXPECT_NE(validate.out.find("Caf\uFFFD.png has a name that isn't UTF-8 text"), std::string::npos)
        << validate.out << validate.err;
}

TEST_F(AssetsPush, FileNamesAndThePlansWordsReachTheTerminalWithoutControlCharacters) {
    // ESC ] 0 ; … BEL retitles the terminal, ESC [ 2 J clears it, U+009B is CSI.
    const std::string probe = "\x1b]0;owned\x07\x1b[2J\xc2\x9b";
    // What's left of the probe once the ESC, BEL and U+009B code points are removed; its printable
    // characters stay.
    const std::string shown = "]0;owned[2J";

    // A file Apple wouldn't take is named in the refusal.
    Repo small;
    // A 100 × 100 PNG header is enough to be refused for its size, and the refusal names the file.
    small.dir.write("metadata/screenshots/en-US/iPhone 6.9/0" + probe + "1.png", test::pngHeader(100, 100));
    FakeService service;
    serviceWithVersions(service);
    auto refused = push(service, small, {"screenshots", "push", "--app", "1234567"});
    EXPECT_EQ(refused.exit, 1);
    EXPECT_NE(refused.err.find("en-US/iPhone 6.9/0" + shown + "1.png is 100 \u00D7 100"), std::string::npos)
        << refused.err;
    // hasControls is told to allow "\n", so only line breaks may remain in the output.
    EXPECT_FALSE(Unicode::hasControls(refused.err, "\n")) << refused.err;

    // A file that is no image is named in the error line the frame prints.
    Repo broken;
    // Bytes that aren't an image at all trigger the not-a-PNG-or-JPEG error.
    broken.dir.write("metadata/screenshots/en-US/iPhone 6.9/0" + probe + "2.png", "not a picture");
    auto notImage = push(service, broken, {"screenshots", "push", "--app", "1234567"});
    EXPECT_EQ(notImage.exit, 1);
    EXPECT_NE(notImage.err.find("0" + shown + "2.png isn't a PNG or a JPEG.\n"), std::string::npos) << notImage.err;
    EXPECT_FALSE(Unicode::hasControls(notImage.err, "\n")) << notImage.err;

    // A part the upload plan asks for with a method that isn't one.
    Repo repo;
    auto file = repo.dir.write("metadata/screenshots/en-US/iPhone 6.9/1" + probe + ".png", screenshot(100));
    // The host is registered on the same service used above; 64 KiB parts on this small file give
    // at least one part to change.
    UploadHost host(service, fs::file_size(file));
    auto parts = host.plan(64 * 1024);
    // The plan asks for the first part with a method that contains the probe; the tool must reject
    // it as no HTTP method and echo it with the control characters removed.
    parts.at(0).method = "PU" + probe + "T";
    service.on("POST", planPath).json(200, test::Answers::oneScreenshotAdded(test::md5sum(file), parts));
    auto failed = push(service, repo, {"screenshots", "push", "--app", "1234567"});
    EXPECT_EQ(failed.exit, 1);
    EXPECT_NE(failed.err.find("Couldn't send 1" + shown + ".png to Apple: That isn't an HTTP method: PU" + shown + "T"),
              std::string::npos)
        << failed.err;
    EXPECT_FALSE(Unicode::hasControls(failed.out + failed.err, "\n")) << failed.err;
    // Once an upload fails, no commit is posted.
    EXPECT_TRUE(service.requests("POST", commitPath).empty());
}

} // namespace
} // namespace morvu::AssetsPushTests
