/*
 * End-to-end tests of `morvu assets pull` and its screenshots and previews forms, against a
 * FakeService serving the versions list, a size catalog with one iPhone 6.9" group, the shown
 * assets of one version and the CDN files. Each test builds a Repo in its own temporary tree and
 * runs pull one or more times. It then checks stdout and stderr, the files under
 * metadata/screenshots/ and metadata/previews/, the pulled.json and frames.json records, and which
 * CDN paths were requested. asset and display build the Json pieces, shown wraps them into the
 * languages document, serve registers every route, and pull adds the subcommand words, --app
 * 1234567 and a TMPDIR inside the Repo.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "support/Answers.h"
#include "support/FakeService.h"
#include "support/FileBytes.h"
#include "support/Fixtures.h"
#include "support/Run.h"

namespace morvu::AssetsPullTests {
namespace {

namespace fs = std::filesystem;
using test::FakeService;
using test::RunResult;
using test::TempDir;
using Lines = std::vector<std::string>;

using AssetsPull = test::ToolTest;

// The service routes for app 1234567; shownPath is the one version whose shown assets the pulls
// read.
constexpr const char* versionsPath = "/v1/apps/1234567/versions";
constexpr const char* sizesPath = "/v1/apps/1234567/assets/sizes";
constexpr const char* shownPath = "/v1/apps/1234567/versions/v-ios-20/assets";
// Where pull places each kind, below the repo root.
const std::string shots = "metadata/screenshots/";
const std::string previews = "metadata/previews/";

// One screenshot and one preview group, both IPHONE_69 named iPhone 6.9", with fixed sizes:
// 1320×2868 stills and 886×1920 video at 30 fps. The name is the default folder name, the group
// the alternative; a local group the catalog lacks, such as IPAD_13, counts as "files a push
// doesn't send".
const char* catalog = R"({
  "screenshots": [
    {"group": "IPHONE_69", "name": "iPhone 6.9\"", "device": "iphone", "platform": "ios", "max": 10,
     "images": [{"minWidth": 1320, "maxWidth": 1320, "minHeight": 2868, "maxHeight": 2868}]}],
  "previews": [
    {"group": "IPHONE_69", "name": "iPhone 6.9\"", "device": "iphone", "platform": "ios", "max": 3,
     "videos": [{"minWidth": 886, "maxWidth": 886, "minHeight": 1920, "maxHeight": 1920,
                 "fps": [{"min": 30, "max": 30}]}]}]})";

// A 1320×2868 PNG's first bytes, then noise told apart by the seed.
std::string screenshot(unsigned seed) { return test::pngHeader(1320, 2868) + test::noise(2000, seed); }

// test::md5sum takes a path, so the bytes go through a file that lives only as long as `dir`.
std::string md5(const std::string& bytes) {
    TempDir dir;
    return test::md5sum(dir.write("bytes", bytes));
}

// One shown asset: its id, where the CDN serves it, and its extras.
Json asset(const std::string& id, std::optional<std::string> url, bool video = false,
           std::optional<std::string> frame = std::nullopt) {
    // Only the fields given are set. An asset without a url is one the tests expect to be reported
    // as not ready to download.
    Json out{{"assetId", id}};
    if (url) out["url"] = *url;
    if (video) out["video"] = true;
    if (frame) out["frame"] = *frame;
    return out;
}

Json display(const std::string& kind, const std::string& group, Json assets) {
    return Json{{"kind", kind}, {"group", group}, {"assets", std::move(assets)}};
}

// {"languages": [...]} from (locale, displays) pairs.
std::string shown(std::vector<std::pair<std::string, Json>> languages) {
    // The pairs keep their order in the array, which sets the order of the per-display lines in
    // the reports.
    Json list = Json::array();
    for (auto& [locale, displays] : languages) list.push_back(Json{{"locale", locale}, {"displays", displays}});
    return Json{{"languages", list}}.dump();
}

// A repository below a working folder of its own, so anything written beside it shows.
struct Repo {
    // Root lies at outer/work/repo, so a test can check that nothing appeared in `outer` or `work`
    // beside it.
    TempDir outer;
    // A folder of its own, so a test can check that every temporary file is gone after the run.
    TempDir tmp; // the run's TMPDIR
    fs::path root;
    // A bare .git folder makes root a repository without running git.
    Repo() : root(outer.path() / "work" / "repo") { fs::create_directories(root / ".git"); }
    fs::path write(const std::string& relative, const std::string& bytes) const {
        // Written through `outer` with the work/repo prefix, so the relative path lands below
        // root.
        return outer.write("work/repo/" + relative, bytes);
    }
    std::string read(const std::string& relative) const { return test::readFile(root / relative); }
    bool has(const std::string& relative) const { return fs::exists(root / relative); }
};

struct Cdn {
    // Three stills told apart by seed, so each has its own MD5 digest.
    std::string s1 = screenshot(1), s2 = screenshot(2), s3 = screenshot(3);
    // A real 886×1920 movie, so that a later scan reads it as the display's video.
    std::string v1 = test::readFile(fs::path(MORVU_SOURCE_DIR) / "Tests/fixtures/video/portrait-30fps-sound.mov");
};

// Only s1–s3.png and v1.MOV have routes. Any other CDN path, such as gone.png or v9.jpg, has no
// route; the failed-download test expects a 404 there. Returns the service for chaining.
FakeService& serve(FakeService& service, const Cdn& cdn, const std::string& shownBody) {
    service.on("GET", versionsPath).json(200, test::Answers::preparedAndLive);
    service.on("GET", sizesPath).json(200, catalog);
    service.on("GET", shownPath).json(200, shownBody);
    service.on("GET", "/cdn/s1.png").body("image/png", cdn.s1);
    service.on("GET", "/cdn/s2.png").body("image/png", cdn.s2);
    service.on("GET", "/cdn/s3.png").body("image/png", cdn.s3);
    service.on("GET", "/cdn/v1.MOV").body("video/quicktime", cdn.v1);
    return service;
}

// The subcommand words come first, then --app 1234567, and TMPDIR is the Repo's own tmp folder.
RunResult pull(const FakeService& service, const Repo& repo, std::vector<std::string> more) {
    std::vector<std::string> words{"assets"};
    words.insert(words.end(), more.begin(), more.end());
    words.insert(words.end(), {"--app", "1234567"});
    return test::Run(words).service(service).token("t").cwd(repo.root).env("TMPDIR", repo.tmp.path().string()).go();
}

// CDN requests only, in the order made; rfind(..., 0) == 0 is a prefix test.
std::vector<std::string> downloads(const FakeService& service) {
    Lines out;
    for (const auto& request : service.requests())
        if (request.path.rfind("/cdn/", 0) == 0) out.push_back(request.path);
    return out;
}

// Shown assets carry absolute addresses, so each is built on the fake service's own URL.
std::string url(const FakeService& service, const std::string& path) { return service.url() + path; }

TEST_F(AssetsPull, AFreshPullWritesNumberedFilesThePulledFilesAndThePosterFrames) {
    Repo repo;
    Cdn cdn;
    FakeService service;
    serve(service, cdn,
          shown({{"en-US", Json::array({display("screenshots", "IPHONE_69",
                                                Json::array({asset("S1", url(service, "/cdn/s1.png")),
                                                             asset("S2", url(service, "/cdn/s2.png"))})),
                                        display("previews", "IPHONE_69",
                                                Json::array({asset("V1", url(service, "/cdn/v1.MOV?sig=x"), true,
                                                                   "00:00:05:00")}))})}}));

    // Files are numbered 01, 02 in asset order. Stills become .jpg though served as PNG, and the
    // video takes its address's extension in lower case, with the query dropped.
    auto result = pull(service, repo, {"pull"});
    ASSERT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "\u2713 Wrote 2 displays of iOS 2.0's assets:\n"
                          "  en-US  iPhone 6.9\"  2 screenshots\n"
                          "  en-US  iPhone 6.9\"  1 app preview\n"
                          "Commit the pulled.json in metadata/screenshots/ and previews/.\n");
    EXPECT_EQ(result.err, "");

    EXPECT_EQ(repo.read(shots + "en-US/iPhone 6.9/01.jpg"), cdn.s1);
    EXPECT_EQ(repo.read(shots + "en-US/iPhone 6.9/02.jpg"), cdn.s2);
    EXPECT_EQ(repo.read(previews + "en-US/iPhone 6.9/01.mov"), cdn.v1) << "a video keeps its address's extension";
    // pulled.json maps each file's MD5 digest to its asset ID.
    EXPECT_EQ(Json::parse(repo.read(shots + "pulled.json")),
              (Json{{"assets", {{md5(cdn.s1), "S1"}, {md5(cdn.s2), "S2"}}}}));
    EXPECT_EQ(Json::parse(repo.read(previews + "pulled.json")), (Json{{"assets", {{md5(cdn.v1), "V1"}}}}));
    // frames.json maps each video's path below metadata/previews/ to its poster frame.
    EXPECT_EQ(Json::parse(repo.read(previews + "frames.json")), (Json{{"en-US/iPhone 6.9/01.mov", "00:00:05:00"}}));
    EXPECT_FALSE(repo.has(shots + "frames.json")) << "screenshots have no poster frames";
    EXPECT_EQ(test::entryNames(repo.tmp.path()), Lines{}) << "the temporary folder is gone";
    // Beside the repo, nothing was added to the working folder.
    EXPECT_EQ(test::entryNames(repo.outer.path() / "work"), Lines{"repo"});

    // The poster frame written counts as the video's own: the next pull finds nothing to do.
    auto again = pull(service, repo, {"pull"});
    ASSERT_EQ(again.exit, 0) << again.err;
    EXPECT_EQ(again.out, "\u2713 Your assets already match App Store Connect's (iOS 2.0).\n");
    // Three downloads over both runs: the second run downloaded nothing.
    EXPECT_EQ(downloads(service).size(), 3u);
}

TEST_F(AssetsPull, ASecondPullFindsEverythingUnchangedAndDownloadsNothing) {
    Repo repo;
    Cdn cdn;
    FakeService service;
    serve(service, cdn,
          shown({{"en-US", Json::array({display("screenshots", "IPHONE_69",
                                                Json::array({asset("S1", url(service, "/cdn/s1.png")),
                                                             asset("S2", url(service, "/cdn/s2.png"))}))})},
                 {"de-DE", Json::array({display("screenshots", "IPHONE_69",
                                                Json::array({asset("S3", url(service, "/cdn/s3.png"))}))})}}));
    ASSERT_EQ(pull(service, repo, {"screenshots", "pull"}).exit, 0);
    // Snapshot after the first pull, to show the later runs change nothing.
    const auto before = test::pathsBelow(repo.root);
    const auto fetched = downloads(service).size();
    EXPECT_EQ(fetched, 3u);

    auto again = pull(service, repo, {"screenshots", "pull"});
    ASSERT_EQ(again.exit, 0) << again.err;
    EXPECT_EQ(again.out, "\u2713 Your screenshots already match App Store Connect's (iOS 2.0).\n");

    auto json = pull(service, repo, {"screenshots", "pull", "--json"});
    ASSERT_EQ(json.exit, 0) << json.err;
    // Report keys come out sorted, and "unchanged" counts displays: en-US and de-DE make 2.
    EXPECT_EQ(json.out, "{\n  \"left\": [],\n  \"merged\": [],\n  \"platform\": \"ios\",\n  \"processing\": [],\n"
                        "  \"renamed\": [],\n  \"unchanged\": 2,\n  \"version\": \"2.0\",\n  \"written\": []\n}\n");
    EXPECT_EQ(downloads(service).size(), fetched) << "nothing downloaded again";
    EXPECT_EQ(test::pathsBelow(repo.root), before);
}

TEST_F(AssetsPull, FoldersWithOtherFilesAreRefusedWithoutForceAndWrittenOverWithIt) {
    Repo repo;
    Cdn cdn;
    const auto ours = screenshot(40);
    // Local state differs on purpose: 1.png isn't in App Store Connect, notes.txt isn't media, and
    // IPAD_13 isn't in the catalog.
    repo.write(shots + "en-US/iPhone 6.9/1.png", ours);
    repo.write(shots + "en-US/iPhone 6.9/notes.txt", "keep me");
    repo.write(shots + "de-DE/IPAD_13/a.png", ours); // a display the catalog lacks
    FakeService service;
    serve(service, cdn,
          shown({{"en-US", Json::array({display("screenshots", "IPHONE_69",
                                                Json::array({asset("S1", url(service, "/cdn/s1.png")),
                                                             asset("S2", url(service, "/cdn/s2.png"))}))})},
                 {"de-DE", Json::array({display("screenshots", "IPAD_13",
                                                Json::array({asset("S3", url(service, "/cdn/s3.png"))}))})}}));
    const auto before = test::pathsBelow(repo.root);

    struct Case {
        Lines words;
        std::string command;
        std::string labels;
    };
    // The screenshots form names no kind per display; the whole-assets form adds " screenshots" to
    // each line and says "assets" in the heading.
    for (const auto& c : std::vector<Case>{
             {{"screenshots", "pull"}, "morvu assets screenshots", ""},
             {{"pull"}, "morvu assets", " screenshots"},
         }) {
        auto refused = pull(service, repo, c.words);
        EXPECT_EQ(refused.exit, 1);
        EXPECT_EQ(refused.out, "");
        // de-DE comes first though the service names en-US first. en-US has 1 file of its own and
        // 2 only in App Store Connect, S1 and S2.
        EXPECT_NE(refused.err.find("Your local " + std::string(c.labels.empty() ? "screenshots" : "assets") +
                                   " differ from App Store Connect's, so nothing was pulled:\n"
                                   "  de-DE IPAD_13" + c.labels + ": files a push doesn't send\n"
                                   "  en-US iPhone 6.9\"" + c.labels +
                                   ": 1 screenshot not in App Store Connect, 2 only in App Store Connect\n"
                                   "To send yours: " + c.command + " push\n"
                                   "To take App Store Connect's: " + c.command + " pull --force\n"),
                  std::string::npos)
            << refused.err;
    }
    // The refusal comes before any download and changes nothing.
    EXPECT_EQ(downloads(service), Lines{}) << "nothing downloaded before the refusal";
    EXPECT_EQ(test::pathsBelow(repo.root), before);

    auto forced = pull(service, repo, {"screenshots", "pull", "--force"});
    ASSERT_EQ(forced.exit, 0) << forced.err;
    // --force replaces the media (1.png goes, 01.jpg and 02.jpg come) and leaves notes.txt.
    EXPECT_EQ(test::entryNames(repo.root / shots / "en-US/iPhone 6.9"), (Lines{"01.jpg", "02.jpg", "notes.txt"}));
    EXPECT_EQ(repo.read(shots + "en-US/iPhone 6.9/notes.txt"), "keep me") << "only media files are replaced";
    // A group the catalog lacks keeps its group as the folder name.
    EXPECT_EQ(test::entryNames(repo.root / shots / "de-DE/IPAD_13"), Lines{"01.jpg"});
    EXPECT_EQ(repo.read(shots + "de-DE/IPAD_13/01.jpg"), cdn.s3);
    EXPECT_EQ(forced.out.find("differ"), std::string::npos);
}

TEST_F(AssetsPull, TheLinkFileCanNameFoldersByPlacementGroupAndAnEmptyDisplayGetsItsFolder) {
    Repo repo;
    Cdn cdn;
    // "ids" makes pull name display folders by group instead of by display name.
    repo.write("morvu.json", R"({"appId": 1234567, "bundleId": "com.example.app", "screenshotFolders": "ids"})");
    FakeService service;
    serve(service, cdn,
          shown({{"en-US", Json::array({display("screenshots", "IPHONE_69",
                                                Json::array({asset("S1", url(service, "/cdn/s1.png"))}))})},
                 {"de-DE", Json::array({display("screenshots", "IPHONE_69", Json::array())})}}));

    auto result = pull(service, repo, {"screenshots", "pull"});
    ASSERT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "\u2713 Wrote 2 displays of iOS 2.0's screenshots:\n"
                          "  en-US  iPhone 6.9\"  1 screenshot\n"
                          "  de-DE  iPhone 6.9\"  0 screenshots\n"
                          "Commit metadata/screenshots/pulled.json with them.\n");
    EXPECT_EQ(repo.read(shots + "en-US/IPHONE_69/01.jpg"), cdn.s1);
    // An empty display still gets its folder, left empty.
    EXPECT_EQ(test::entryNames(repo.root / shots / "de-DE/IPHONE_69"), Lines{});

    auto json = pull(service, repo, {"screenshots", "pull", "--json"});
    ASSERT_EQ(json.exit, 0) << json.err;
    // An empty folder holds no set to compare, so that display is written again while en-US counts
    // as unchanged.
    EXPECT_EQ(Json::parse(json.out)["written"], Json::array({shots + "de-DE/IPHONE_69"}))
        << "an empty display shows no set, so it is written again";
    EXPECT_EQ(Json::parse(json.out)["unchanged"], 1);
}

TEST_F(AssetsPull, TheSameAssetInTwoLanguagesIsDownloadedOnce) {
    Repo repo;
    Cdn cdn;
    FakeService service;
    // Both languages show the same display with asset S1.
    auto both =
        Json::array({display("screenshots", "IPHONE_69", Json::array({asset("S1", url(service, "/cdn/s1.png"))}))});
    serve(service, cdn, shown({{"en-US", both}, {"de-DE", both}}));

    auto result = pull(service, repo, {"screenshots", "pull"});
    ASSERT_EQ(result.exit, 0) << result.err;
    // S1 is fetched once and placed in both folders, with a single pulled.json entry.
    EXPECT_EQ(downloads(service), Lines{"/cdn/s1.png"});
    EXPECT_EQ(repo.read(shots + "en-US/iPhone 6.9/01.jpg"), cdn.s1);
    EXPECT_EQ(repo.read(shots + "de-DE/iPhone 6.9/01.jpg"), cdn.s1);
    EXPECT_EQ(Json::parse(repo.read(shots + "pulled.json")), (Json{{"assets", {{md5(cdn.s1), "S1"}}}}));
}

TEST_F(AssetsPull, DisplaysThatCantBeDownloadedAreLeftWithTheirLines) {
    Repo repo;
    Cdn cdn;
    FakeService service;
    // V9 is marked as video but its address is a .jpg, and S2 has no address at all.
    serve(service, cdn,
          shown({{"en-US", Json::array({display("screenshots", "IPHONE_69",
                                                Json::array({asset("S1", url(service, "/cdn/s1.png"))})),
                                        display("previews", "IPHONE_69",
                                                Json::array({asset("V9", url(service, "/cdn/v9.jpg"), true)}))})},
                 {"de-DE", Json::array({display("screenshots", "IPHONE_69",
                                                Json::array({asset("S2", std::nullopt)}))})}}));

    auto result = pull(service, repo, {"pull"});
    ASSERT_EQ(result.exit, 0) << result.err;
    // Each skipped display gets a "·" line before the ✓ summary, which counts only the display
    // written.
    EXPECT_EQ(result.out,
              "\u00B7 en-US iPhone 6.9\" app previews: Apple gives no video file to download there, so it's left as "
              "it is.\n"
              "\u00B7 de-DE iPhone 6.9\" screenshots: something there isn't ready to download yet, so it's left for "
              "the next pull.\n"
              "\u2713 Wrote 1 display of iOS 2.0's assets:\n"
              "  en-US  iPhone 6.9\"  1 screenshot\n"
              "Commit metadata/screenshots/pulled.json with them.\n");
    // The skipped display gets no folder, and no previews folder is made at all.
    EXPECT_FALSE(repo.has(shots + "de-DE"));
    EXPECT_FALSE(repo.has("metadata/previews"));

    // On the second run en-US matches what was written, so it counts as unchanged.
    auto json = pull(service, repo, {"pull", "--json"});
    ASSERT_EQ(json.exit, 0) << json.err;
    const auto report = Json::parse(json.out);
    EXPECT_EQ(report["processing"], Json::array({"de-DE iPhone 6.9\" screenshots"}));
    EXPECT_EQ(report["written"], Json::array()) << "en-US is unchanged now; the preview is never reported";
    EXPECT_EQ(report["unchanged"], 1);
    // With --json the notes go to stderr, stdout being the report.
    EXPECT_NE(json.err.find("something there isn't ready"), std::string::npos);
}

TEST_F(AssetsPull, NothingToWriteSaysWhyInOneLine) {
    Repo repo;
    Cdn cdn;
    FakeService service;
    serve(service, cdn,
          shown({{"en-US", Json::array({display("screenshots", "IPHONE_69",
                                                Json::array({asset("S1", std::nullopt)}))})},
                 {"fr-FR", Json::array()}}));
    // fr-FR shows no displays, and no language has previews, so one line says so with exit 0.
    auto none = pull(service, repo, {"previews", "pull"});
    EXPECT_EQ(none.exit, 0);
    EXPECT_EQ(none.out, "iOS 2.0 has no app previews in App Store Connect.\n");

    // The only screenshot display isn't ready, so that note is the whole output, with no summary.
    auto waiting = pull(service, repo, {"screenshots", "pull"});
    EXPECT_EQ(waiting.exit, 0);
    EXPECT_EQ(waiting.out, "\u00B7 en-US iPhone 6.9\": something there isn't ready to download yet, so it's left for "
                           "the next pull.\n");
    // Neither run made a metadata folder.
    EXPECT_FALSE(repo.has("metadata"));
}

TEST_F(AssetsPull, FastlanesScreenshotsAreLeftAlone) {
    Repo repo;
    Cdn cdn;
    // A fastlane/screenshots folder makes screenshot pulls refuse.
    repo.write("fastlane/screenshots/en-US/a.png", screenshot(9));
    FakeService service;
    serve(service, cdn,
          shown({{"en-US", Json::array({display("screenshots", "IPHONE_69",
                                                Json::array({asset("S1", url(service, "/cdn/s1.png"))})),
                                        display("previews", "IPHONE_69",
                                                Json::array({asset("V1", url(service, "/cdn/v1.MOV"), true)}))})}}));

    auto refused = pull(service, repo, {"screenshots", "pull"});
    EXPECT_EQ(refused.exit, 1);
    EXPECT_NE(refused.err.find("The repo keeps its screenshots in fastlane/screenshots/. morvu assets pull writes "
                               "morvu's own layout, metadata/screenshots/<locale>/<display>/, which morvu would then "
                               "read instead: move fastlane's there first.\n"),
              std::string::npos)
        << refused.err;
    // The refusal comes before the shown assets are even requested.
    EXPECT_EQ(service.requests("GET", shownPath).size(), 0u) << "refused before anything is fetched";

    auto all = pull(service, repo, {"pull"});
    ASSERT_EQ(all.exit, 0) << all.err;
    // rfind(..., 0) == 0 is a prefix test. The whole pull skips screenshots with a note and still
    // writes the preview.
    EXPECT_EQ(all.out.rfind("\u00B7 Screenshots: the repo keeps them in fastlane/screenshots/. morvu assets pull "
                            "writes morvu's own layout, metadata/screenshots/<locale>/<display>/, which morvu would "
                            "then read instead: move fastlane's there first.\n\u2713 Wrote 1 display of iOS 2.0's "
                            "assets:\n",
                            0),
              0u)
        << all.out;
    EXPECT_EQ(downloads(service), Lines{"/cdn/v1.MOV"});
    EXPECT_FALSE(repo.has(shots));
    EXPECT_TRUE(repo.has(previews + "en-US/iPhone 6.9/01.mov"));
}

TEST_F(AssetsPull, TidyingRenamesFoldersAndTheJsonReportSaysSo) {
    Repo repo;
    Cdn cdn;
    // An existing folder named by group, whose file and pulled.json already match S1.
    repo.write(shots + "en-US/IPHONE_69/01.jpg", cdn.s1);
    repo.write(shots + "pulled.json", Json{{"assets", {{md5(cdn.s1), "S1"}}}}.dump());
    FakeService service;
    serve(service, cdn,
          shown({{"en-US", Json::array({display("screenshots", "IPHONE_69",
                                                Json::array({asset("S1", url(service, "/cdn/s1.png"))}))})}}));

    auto result = pull(service, repo, {"pull", "--json"});
    ASSERT_EQ(result.exit, 0) << result.err;
    // The folder is renamed to the display's name and reported under "renamed"; the display then
    // counts as unchanged.
    EXPECT_EQ(result.out, "{\n  \"left\": [],\n  \"merged\": [],\n  \"platform\": \"ios\",\n  \"processing\": [],\n"
                          "  \"renamed\": [\n    \"metadata/screenshots/en-US/IPHONE_69 \u2192 iPhone 6.9\"\n  ],\n"
                          "  \"unchanged\": 1,\n  \"version\": \"2.0\",\n  \"written\": []\n}\n");
    // The rename notice goes to stderr because stdout holds the JSON.
    EXPECT_EQ(result.err, "Renamed metadata/screenshots/en-US/IPHONE_69 \u2192 iPhone 6.9\n");
    EXPECT_EQ(repo.read(shots + "en-US/iPhone 6.9/01.jpg"), cdn.s1);
    // The file matched by digest, so nothing was downloaded.
    EXPECT_EQ(downloads(service), Lines{});
}

TEST_F(AssetsPull, HostileNamesFromTheServiceWriteNothingOutsideTheRepo) {
    Repo repo;
    Cdn cdn;
    FakeService service;
    auto one = [&](const std::string& group) {
        return Json::array({display("screenshots", group, Json::array({asset("S1", url(service, "/cdn/s1.png"))}))});
    };
    // Locales and groups with "..", slashes or both; only fr-FR names a usable folder.
    serve(service, cdn,
          shown({{"../../../x", one("IPHONE_69")},
                 {"a/b", one("IPHONE_69")},
                 {"en-US", one("../../../../y")},
                 {"de-DE", one("a/b")},
                 {"..", one("..")},
                 {"fr-FR", one("IPHONE_69")}}));

    // --force so that differences can't refuse the pull before the names are judged.
    auto result = pull(service, repo, {"screenshots", "pull", "--force"});
    ASSERT_EQ(result.exit, 0) << result.err;
    const std::string left = ": App Store Connect names it in a way that can't be a folder in the repo, so it's left "
                             "as it is.\n";
    // The notes before the ✓ summary follow the service's order, one per unusable display.
    EXPECT_EQ(result.out.substr(0, result.out.find("\u2713")),
              "\u00B7 ../../../x iPhone 6.9\"" + left + "\u00B7 a/b iPhone 6.9\"" + left +
                  "\u00B7 en-US ../../../../y" + left + "\u00B7 de-DE a/b" + left + "\u00B7 .. .." + left);
    EXPECT_EQ(test::entryNames(repo.outer.path()), Lines{"work"});
    EXPECT_EQ(test::entryNames(repo.outer.path() / "work"), Lines{"repo"});
    // The whole tree below root: only fr-FR was written, and nothing appeared above root.
    EXPECT_EQ(test::pathsBelow(repo.root),
              (Lines{".git", "metadata", "metadata/screenshots", "metadata/screenshots/fr-FR",
                     "metadata/screenshots/fr-FR/iPhone 6.9", "metadata/screenshots/fr-FR/iPhone 6.9/01.jpg",
                     "metadata/screenshots/pulled.json"}));
}

TEST_F(AssetsPull, AFailedDownloadLeavesTheDisplayFoldersAsTheyWere) {
    Repo repo;
    Cdn cdn;
    repo.write(shots + "en-US/iPhone 6.9/1.png", screenshot(40));
    FakeService service;
    // S2's address has no route, so its download fails after S1's.
    serve(service, cdn,
          shown({{"en-US", Json::array({display("screenshots", "IPHONE_69",
                                                Json::array({asset("S1", url(service, "/cdn/s1.png")),
                                                             asset("S2", url(service, "/cdn/gone.png"))}))})}}));
    const auto before = test::pathsBelow(repo.root);

    auto result = pull(service, repo, {"screenshots", "pull", "--force"});
    // A CDN failure exits with 9, and no partial placement is left.
    EXPECT_EQ(result.exit, 9);
    EXPECT_NE(result.err.find("Apple's CDN didn't give an asset (404)."), std::string::npos) << result.err;
    EXPECT_EQ(test::pathsBelow(repo.root), before);
    EXPECT_EQ(repo.read(shots + "en-US/iPhone 6.9/1.png"), screenshot(40));
    EXPECT_EQ(test::entryNames(repo.tmp.path()), Lines{}) << "the temporary folder is removed on failure too";
}

// The downloads go to the user's temporary folder as TMPDIR names it: /tmp when it is empty or
// unset, made with its parents when it isn't there yet; one that can't be used is named, and
// nothing is written.
TEST_F(AssetsPull, TheTemporaryFolderIsMadeWhenMissingAndNamedWhenItCantBeUsed) {
    struct Case {
        std::string what;
        std::function<std::optional<std::string>(const Repo&)> tmpdir; // nothing: unset
        std::string error;                                               // "": the pull succeeds
    };
    // A path below tmp that doesn't exist yet, several levels deep.
    const auto below = [](std::string relative) {
        return [relative](const Repo& repo) { return std::optional((repo.tmp.path() / relative).string()); };
    };
    // A regular file named "file" in tmp, so neither "file" nor "file/below" can be a folder.
    const auto aFile = [](std::string relative) {
        return [relative](const Repo& repo) {
            repo.tmp.write("file", "not a folder");
            return std::optional((repo.tmp.path() / relative).string());
        };
    };
    // "dangling" points at "gone", which never exists.
    const auto aLinkToNothing = [](std::string relative) {
        return [relative](const Repo& repo) {
            fs::create_symlink(repo.tmp.path() / "gone", repo.tmp.path() / "dangling");
            return std::optional((repo.tmp.path() / relative).string());
        };
    };
    const std::vector<Case> cases{
        {"not made yet", below("not/made/yet"), ""},
        {"empty", [](const Repo&) { return std::optional<std::string>(""); }, ""},
        {"unset", [](const Repo&) { return std::optional<std::string>(); }, ""},
        {"a file", aFile("file"), "Not a directory"},
        {"below a file", aFile("file/below"), "Not a directory"},
        {"a link to nothing", aLinkToNothing("dangling"), "No such file or directory"},
        {"below a link to nothing", aLinkToNothing("dangling/below"), "No such file or directory"},
        // Named on the error's one line, the break a space.
        {"below a file, a name on two lines", aFile("file/be\nlow"), "Not a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Repo repo;
        Cdn cdn;
        FakeService service;
        serve(service, cdn,
              shown({{"en-US", Json::array({display("screenshots", "IPHONE_69",
                                                    Json::array({asset("S1", url(service, "/cdn/s1.png"))}))})}}));
        // Called once the Repo exists, since the helpers write into its tmp folder.
        const auto tmpdir = c.tmpdir(repo);
        test::Run run{"assets", "pull", "--app", "1234567"};
        run.service(service).token("t").cwd(repo.root);
        // An empty value and an unset variable are different cases; both must fall back to /tmp.
        if (tmpdir)
            run.env("TMPDIR", *tmpdir);
        else
            run.unset("TMPDIR");
        const auto result = run.go();
        if (c.error.empty()) {
            ASSERT_EQ(result.exit, 0) << result.err;
            EXPECT_EQ(repo.read(shots + "en-US/iPhone 6.9/01.jpg"), cdn.s1);
            // Only a folder the test named is checked; /tmp may hold other things.
            if (tmpdir && !tmpdir->empty()) {
                EXPECT_EQ(test::pathsBelow(*tmpdir), Lines{}) << "made, and left empty";
            }
        } else {
            EXPECT_EQ(result.exit, 1);
            std::string named = *tmpdir;
            // The expected message names the path with its newline as a space.
            std::replace(named.begin(), named.end(), '\n', ' ');
            EXPECT_EQ(result.err, "Couldn't use " + named + ": " + c.error + ".\n");
            EXPECT_FALSE(repo.has(shots + "en-US"));
            // symlink_status reports even a link, so this proves nothing at all was made where the
            // dangling link points.
            EXPECT_FALSE(fs::exists(fs::symlink_status(repo.tmp.path() / "gone"))) << "nothing is made where a link points";
        }
    }
}

// Every path below the folder with what it holds: a file's digest, a link's target, "" for a folder.
std::map<std::string, std::string> contents(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& path : test::pathsBelow(folder)) {
        const fs::path at = folder / path;
        // Links are checked first because is_regular_file follows them; a link is recorded by its
        // target text, so a retarget would show.
        if (fs::is_symlink(at))
            out[path] = "-> " + fs::read_symlink(at).string();
        else
            out[path] = fs::is_regular_file(at) ? test::md5sum(at) : "";
    }
    return out;
}

TEST_F(AssetsPull, TidyingNeverMovesOrDeletesThroughALinkLeadingOutOfTheRepo) {
    Cdn cdn;
    const auto ours = screenshot(40);
    FakeService service;
    serve(service, cdn,
          shown({{"en-US", Json::array({display("screenshots", "IPHONE_69",
                                                Json::array({asset("S1", url(service, "/cdn/s1.png"))}))})}}));

    // The display's folder by its name is the repo's; the one by its group leads out. The outside
    // folder's 01.png equals the repo's, its 02.png is missing there: a merge through the link
    // would delete the first and bring the second in.
    {
        Repo repo;
        repo.write(shots + "en-US/iPhone 6.9/01.png", ours);
        // outside sits in `outer`, beside work/, so it is out of the repo.
        const fs::path outside = repo.outer.path() / "outside";
        repo.outer.write("outside/01.png", ours);
        repo.outer.write("outside/02.png", screenshot(41));
        // The group-named folder inside the repo is a link to outside.
        fs::create_directory_symlink(outside, repo.root / shots / "en-US/IPHONE_69");
        const auto before = contents(repo.root);
        const auto outsideBefore = contents(outside);

        auto refused = pull(service, repo, {"screenshots", "pull"});
        EXPECT_EQ(refused.exit, 1) << refused.err;
        // The warning goes to stdout even on a refused run.
        EXPECT_EQ(refused.out, "! metadata/screenshots/en-US/IPHONE_69 leads out of the repo, so it's left as it is\n");
        // Only the repo's own folder is compared: its 01.png isn't in App Store Connect and S1 is
        // only there.
        EXPECT_NE(refused.err.find("  en-US iPhone 6.9\": 1 screenshot not in App Store Connect, 1 only in App "
                                   "Store Connect\n"),
                  std::string::npos)
            << refused.err;
        EXPECT_EQ(contents(outside), outsideBefore);
        EXPECT_EQ(contents(repo.root), before);

        auto forced = pull(service, repo, {"screenshots", "pull", "--force"});
        ASSERT_EQ(forced.exit, 0) << forced.err;
        // Even forced, nothing outside changes: the linked folder is neither merged nor emptied.
        EXPECT_EQ(contents(outside), outsideBefore);
        EXPECT_EQ(test::entryNames(repo.root / shots / "en-US/iPhone 6.9"), Lines{"01.jpg"});
        EXPECT_EQ(repo.read(shots + "en-US/iPhone 6.9/01.jpg"), cdn.s1);
    }

    // The other way round: the folder by the display's name leads out, and the repo's own folder
    // by group would be merged into it. The repo's screenshot stays in the repo and is written over.
    {
        Repo repo;
        repo.write(shots + "en-US/IPHONE_69/01.png", ours);
        const fs::path outside = repo.outer.path() / "outside";
        repo.outer.write("outside/05.png", screenshot(42));
        // Now the display-named folder is the link, and the repo's IPHONE_69 holds the real file.
        fs::create_directory_symlink(outside, repo.root / shots / "en-US/iPhone 6.9");
        const auto outsideBefore = contents(outside);

        auto forced = pull(service, repo, {"screenshots", "pull", "--force"});
        ASSERT_EQ(forced.exit, 0) << forced.err;
        // The warning is the first line of output.
        EXPECT_EQ(forced.out.substr(0, forced.out.find('\n') + 1),
                  "! metadata/screenshots/en-US/iPhone 6.9 leads out of the repo, so it's left as it is\n");
        EXPECT_EQ(contents(outside), outsideBefore);
        // The group folder stays where it is and is written over in place.
        EXPECT_EQ(test::entryNames(repo.root / shots / "en-US/IPHONE_69"), Lines{"01.jpg"});
        EXPECT_EQ(repo.read(shots + "en-US/IPHONE_69/01.jpg"), cdn.s1);
    }
}

TEST_F(AssetsPull, ARefusedPullLeavesTheRepoAsItWas) {
    Cdn cdn;
    const auto ours = screenshot(40);
    // A frames file holding a merge's conflict markers, so it can't be read as JSON.
    const std::string conflicted = "<<<<<<< HEAD\n{\"en-US/iPhone 6.9/01.mov\": \"00:00:01:00\"}\n=======\n{}\n"
                                   ">>>>>>> theirs\n";
    FakeService service;
    serve(service, cdn,
          shown({{"en-US", Json::array({display("screenshots", "IPHONE_69",
                                                Json::array({asset("S1", url(service, "/cdn/s1.png"))})),
                                        display("previews", "IPHONE_69",
                                                Json::array({asset("V1", url(service, "/cdn/v1.MOV"), true,
                                                                   "00:00:05:00")}))})}}));

    // Each case makes its own Repo state, then must fail with its message and leave everything as
    // it was.
    struct Case {
        std::string name;
        std::function<void(const Repo&)> make;
        Lines words;
        std::string says;
    };
    const std::vector<Case> cases{
        // The tidy would rename the folder; the refusal comes first and nothing moves.
        {"a folder to tidy and a difference",
         [&](const Repo& repo) { repo.write(shots + "en-US/IPHONE_69/01.png", ours); },
         {"screenshots", "pull"},
         "Your local screenshots differ from App Store Connect's, so nothing was pulled:"},
        // The frames file can't be read: nothing is downloaded, placed or recorded before saying so.
        {"a frames file that doesn't decode",
         [&](const Repo& repo) { repo.write(previews + "frames.json", conflicted); },
         {"previews", "pull"},
         "metadata/previews/frames.json isn't each video's path and its poster frame"},
        // ... nor is a folder renamed before it.
        {"a frames file that doesn't decode and a folder to tidy",
         [&](const Repo& repo) {
             repo.write(previews + "en-US/IPHONE_69/01.mov", cdn.v1);
             repo.write(previews + "pulled.json", Json{{"assets", {{md5(cdn.v1), "V1"}}}}.dump());
             repo.write(previews + "frames.json", conflicted);
         },
         {"previews", "pull", "--force"},
         "metadata/previews/frames.json isn't each video's path and its poster frame"},
        // A pulled file that is a link to a device, or out of the repo: the display folders keep
        // their files and nothing is downloaded.
        {"a pulled file linked to a device",
         [&](const Repo& repo) {
             repo.write(shots + "en-US/iPhone 6.9/01.png", ours);
             repo.write(shots + "en-US/iPhone 6.9/02.png", screenshot(41));
             // pulled.json is a link to a device rather than a file.
             fs::create_symlink("/dev/null", repo.root / shots / "pulled.json");
         },
         {"screenshots", "pull", "--force"},
         "metadata/screenshots/pulled.json"},
        {"a pulled file linked out of the repo",
         [&](const Repo& repo) {
             repo.write(shots + "en-US/iPhone 6.9/01.png", ours);
             repo.outer.write("elsewhere.json", "{\"assets\": {}}\n");
             fs::create_symlink(repo.outer.path() / "elsewhere.json", repo.root / shots / "pulled.json");
         },
         {"screenshots", "pull", "--force"},
         "metadata/screenshots/pulled.json"},
        // A pulled file with a merge's conflict markers is never written over with less.
        {"a pulled file that doesn't decode",
         [&](const Repo& repo) {
             repo.write(shots + "pulled.json", "<<<<<<< HEAD\n{\"assets\": {\"" + md5(ours) +
                                                   "\": \"S0\"}}\n=======\n{\"assets\": {}}\n>>>>>>> theirs\n");
         },
         {"screenshots", "pull"},
         "metadata/screenshots/pulled.json isn't each file's MD5 digest and its App Store Connect asset"},
    };
    // The service is shared across cases, so downloads are counted from each run's start.
    for (const auto& c : cases) {
        Repo repo;
        c.make(repo);
        const auto before = contents(repo.root);
        // `outer` is snapshotted too, to catch writes through links leading out.
        const auto beside = contents(repo.outer.path());
        const auto fetched = downloads(service).size();

        auto result = pull(service, repo, c.words);
        EXPECT_EQ(result.exit, 1) << c.name << "\n" << result.out << result.err;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << c.name << "\n" << result.err;
        EXPECT_EQ(result.out.find("Renamed"), std::string::npos) << c.name << "\n" << result.out;
        // No rename and no placement: the tree is as before the run.
        EXPECT_EQ(contents(repo.root), before) << c.name;
        EXPECT_EQ(contents(repo.outer.path()), beside) << c.name;
        EXPECT_EQ(downloads(service).size(), fetched) << c.name << ": nothing downloaded";
    }
}

TEST_F(AssetsPull, AForcedPullTidiesFirstThenWritesOverTheTidiedFolder) {
    Repo repo;
    Cdn cdn;
    // Both folder names exist at once: by name with 01.png, and by group with 02.png and
    // notes.txt.
    repo.write(shots + "en-US/iPhone 6.9/01.png", screenshot(40));
    repo.write(shots + "en-US/IPHONE_69/02.png", screenshot(41));
    repo.write(shots + "en-US/IPHONE_69/notes.txt", "keep me");
    FakeService service;
    serve(service, cdn,
          shown({{"en-US", Json::array({display("screenshots", "IPHONE_69",
                                                Json::array({asset("S1", url(service, "/cdn/s1.png"))}))})}}));

    auto refused = pull(service, repo, {"screenshots", "pull"});
    EXPECT_EQ(refused.exit, 1);
    // Compared as the merge will leave them: 01.png and 02.png together are 2 not in App Store
    // Connect, and S1 is 1 only there.
    EXPECT_NE(refused.err.find("  en-US iPhone 6.9\": 2 screenshots not in App Store Connect, 1 only in App Store "
                               "Connect\n"),
              std::string::npos)
        << "compared as the tidy will leave them\n"
        << refused.err;
    // The refusal left the group folder unmerged.
    EXPECT_TRUE(repo.has(shots + "en-US/IPHONE_69/02.png"));

    auto forced = pull(service, repo, {"screenshots", "pull", "--force"});
    ASSERT_EQ(forced.exit, 0) << forced.err;
    // The merge is reported first, then the merged folder is written over.
    EXPECT_EQ(forced.out.substr(0, forced.out.find('\n') + 1),
              "Merged metadata/screenshots/en-US/IPHONE_69 \u2192 iPhone 6.9\n");
    EXPECT_FALSE(repo.has(shots + "en-US/IPHONE_69"));
    // Both PNGs are replaced by a single 01.jpg, while notes.txt came along in the merge.
    EXPECT_EQ(test::entryNames(repo.root / shots / "en-US/iPhone 6.9"), (Lines{"01.jpg", "notes.txt"}))
        << "the moved screenshot is written over where it now lies";
    EXPECT_EQ(repo.read(shots + "en-US/iPhone 6.9/01.jpg"), cdn.s1);
}

TEST_F(AssetsPull, APosterFrameTheFramesFileLacksIsADifference) {
    Repo repo;
    Cdn cdn;
    // The local video matches V1 by digest, but there is no frames.json.
    repo.write(previews + "en-US/iPhone 6.9/01.mov", cdn.v1);
    repo.write(previews + "pulled.json", Json{{"assets", {{md5(cdn.v1), "V1"}}}}.dump());
    FakeService service;
    serve(service, cdn,
          shown({{"en-US", Json::array({display("previews", "IPHONE_69",
                                                Json::array({asset("V1", url(service, "/cdn/v1.MOV"), true,
                                                                   "00:00:05:00")}))})}}));

    auto refused = pull(service, repo, {"previews", "pull"});
    EXPECT_EQ(refused.exit, 1) << refused.out;
    // A missing poster frame makes the display differ, though the files are the same.
    EXPECT_NE(refused.err.find("  en-US iPhone 6.9\": same app previews, different order or poster frames\n"),
              std::string::npos)
        << refused.err;
    // The refused run wrote no frames file.
    EXPECT_FALSE(repo.has(previews + "frames.json"));

    auto forced = pull(service, repo, {"previews", "pull", "--force"});
    ASSERT_EQ(forced.exit, 0) << forced.err;
    // Forced, the frames file is written with the service's frame.
    EXPECT_EQ(Json::parse(repo.read(previews + "frames.json")), (Json{{"en-US/iPhone 6.9/01.mov", "00:00:05:00"}}));

    // A frame the file names otherwise differs too.
    repo.write(previews + "frames.json", Json{{"en-US/iPhone 6.9/01.mov", "00:00:07:00"}}.dump());
    EXPECT_EQ(pull(service, repo, {"previews", "pull"}).exit, 1);
}

} // namespace
} // namespace morvu::AssetsPullTests
