/*
 * Runs release prepare end to end from a repository whose metadata differs from the service's. The
 * run resolves the app by name, attaches the latest build, sets the listing text, uploads the
 * screenshot through an UploadHost and sets What to Test for each language. Scene owns the
 * directory, the FakeService with every route except the asset plan and the What to Test PUT, and
 * the way to run the tool there. Tests add the routes they need, then compare the printed steps,
 * the exact request order and the bytes the host received. The second test covers --json with a
 * refused What to Test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "support/Answers.h"
#include "support/FakeService.h"
#include "support/FileBytes.h"
#include "support/Fixtures.h"
#include "support/Run.h"
#include "support/UploadHost.h"

namespace morvu::ReleasePrepareRestTests {
namespace {

namespace fs = std::filesystem;
using test::FakeService;
using test::RunResult;
using test::TempDir;
using test::UploadHost;
using Lines = std::vector<std::string>;

using ReleasePrepareRest = test::ToolTest;

constexpr const char* sizesPath = "/v1/apps/1234567/assets/sizes";
constexpr const char* listingPath = "/v1/apps/1234567/listing";
constexpr const char* buildsPath = "/v1/apps/1234567/testflight/builds";
constexpr const char* versionPath = "/v1/apps/1234567/versions/v12";
constexpr const char* textsPath = "/v1/apps/1234567/versions/v12/texts";
constexpr const char* planPath = "/v1/apps/1234567/versions/v12/assets";
constexpr const char* uploadedPath = "/v1/apps/1234567/assets/uploaded";
constexpr const char* commitPath = "/v1/apps/1234567/versions/v12/assets/commit";
// What to Test goes to B45, the later of the two listed builds.
constexpr const char* notesPath = "/v1/apps/1234567/testflight/builds/B45/what-to-test";

// iOS 1.2 being prepared without a build; App Store Connect's English description is "Old".
const char* listing = R"({"primaryLocale":"en-US","contentRights":"doesnotusethirdpartycontent",
  "infos":[{"texts":[{"locale":"en-US","name":"Koala"}]}],
  "versions":[{"versionId":"v12","platform":"ios","version":"1.2","state":"prepareforsubmission","editable":true,
               "textEditable":true,"texts":[{"locale":"en-US","description":"Old"}]}]})";

// A listed iOS 1.2 build in testing with no groups. Only the ID, number and upload time vary
// between calls.
Json build(const std::string& id, const std::string& number, const std::string& uploaded) {
    return Json{{"buildId", id},       {"platform", "ios"},     {"version", "1.2"},
                {"number", number},    {"uploadedAt", uploaded}, {"expiresAt", "2027-01-30T10:00:00Z"},
                {"state", "testing"},  {"groupIds", Json::array()}};
}

// A 1320×2868 PNG's first bytes, then a little more.
std::string screenshot() { return test::pngHeader(1320, 2868) + std::string(4000, 'k'); }

// A repository whose listing, screenshot and What to Test all differ from App Store Connect's,
// and the service with Apple's upload host for the screenshot.
struct Scene {
    TempDir dir;
    FakeService service;
    // The screenshot's path, used for its size, its MD5 and the bytes the host must receive.
    fs::path shot;

    Scene() {
        // Only a .git folder is made, with no git init.
        fs::create_directories(dir.path() / ".git");
        dir.write("metadata/listing/en-US.json", R"({"name":"Koala","description":"New"})");
        dir.write("metadata/releases/1.2/en-US.json", R"({"whatToTest":"Try the map."})");
        dir.write("metadata/releases/1.2/de-DE.json", R"({"whatToTest":"Karte testen."})");
        // "latest" makes the tool attach the most recently uploaded build, which is B45 at number
        // 45.
        dir.write("metadata/releases/1.2/release.json", R"({"build":"latest"})");
        shot = dir.write("metadata/screenshots/en-US/iPhone 6.9/1.png", screenshot());

        service.on("GET", sizesPath).json(200, test::Answers::iphoneScreenshots);
        service.on("GET", listingPath).json(200, listing);
        service.on("GET", buildsPath)
            .json(200, Json{{"builds", Json::array({build("B44", "44", "2026-11-01T10:00:00Z"),
                                                    build("B45", "45", "2026-11-02T10:00:00Z")})},
                            {"groups", Json::array()}}
                           .dump());
        // The build is attached by this PATCH of the version, the first change the run makes.
        service.on("PATCH", versionPath).json(200, "{}");
        service.on("PUT", textsPath).json(200, "{}");
        service.on("POST", uploadedPath).json(200, "{}");
        service.on("POST", commitPath).json(200, "{}");
    }

    // Plans the screenshot as one upload to `host`.
    void planUpload(UploadHost& host, const std::string& md5) {
        // The plan says one screenshot with this MD5 is added and points its upload at host.
        service.on("POST", planPath).json(200, test::Answers::oneScreenshotAdded(md5, host.plan(1024)));
    }

    RunResult prepare(const Lines& more = {}) const {
        Lines words{"release", "prepare", "1.2", "--app", "Koala Maps"};
        words.insert(words.end(), more.begin(), more.end());
        // The app is given by name, so every run reads /v1/apps first, and listApp must have set
        // that route.
        return test::Run(words).service(service).token("t").cwd(dir.path()).go();
    }

    // What went to the service (not to Apple's upload host), in order.
    Lines asked() const {
        Lines out;
        for (const auto& request : service.requests())
            if (request.path.rfind("/apple/", 0) != 0) out.push_back(request.method + " " + request.path);
        return out;
    }
};

// The app list that turns --app "Koala Maps" into its App Store ID.
void listApp(FakeService& service) {
    // Maps the name Koala Maps to ID 1234567, which every other path here uses.
    service.on("GET", "/v1/apps")
        .json(200, R"({"apps":[{"id":1234567,"name":"Koala Maps","bundleId":"com.example.koala","appReview":[],
                              "waitingRelease":[]}]})");
}

TEST_F(ReleasePrepareRest, AFullRunSendsTheListingTheAssetsAndWhatToTestToTheBuildItAttached) {
    Scene scene;
    listApp(scene.service);
    // The host is built knowing the file's size and later returns the bytes it got.
    UploadHost host(scene.service, fs::file_size(scene.shot));
    const auto md5 = test::md5sum(scene.shot);
    scene.planUpload(host, md5);
    scene.service.on("PUT", notesPath).json(200, "{}");

    auto result = scene.prepare();
    ASSERT_EQ(result.exit, 0) << result.err;
    // What to Test is set one language at a time in name order, de-DE before en-US.
    EXPECT_EQ(result.out, "\u2713 Attached build 45 to iOS 1.2.\n"
                          "\u2713 Set the text in en-US.\n"
                          "\u2713 Set en-US's screenshots, 1 file uploaded:\n  en-US  iPhone 6.9\"  1 added\n"
                          "\u2713 Set build 45's What to Test in de-DE.\n"
                          "\u2713 Set build 45's What to Test in en-US.\n"
                          "Next: morvu release check 1.2 --app 'Koala Maps', then morvu submit 1.2 --app 'Koala Maps'\n");
    EXPECT_EQ(scene.asked(), (Lines{"GET /v1/apps", std::string("GET ") + sizesPath, std::string("GET ") + listingPath,
                            std::string("GET ") + buildsPath, std::string("PATCH ") + versionPath,
                            std::string("PUT ") + textsPath, std::string("POST ") + planPath,
                            std::string("POST ") + uploadedPath, std::string("POST ") + commitPath,
                            std::string("PUT ") + notesPath, std::string("PUT ") + notesPath}))
        << "the builds read for latest serve What to Test: no second read";
    auto notes = scene.service.requests("PUT", notesPath);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].json(), (Json{{"locale", "de-DE"}, {"text", "Karte testen."}}));
    EXPECT_EQ(notes[1].json(), (Json{{"locale", "en-US"}, {"text", "Try the map."}}));
    // The host received the screenshot file byte for byte.
    EXPECT_EQ(host.bytes(), test::readFile(scene.shot));
}

TEST_F(ReleasePrepareRest, WithJsonOutputTheReportIsAllThatStandardOutputHolds) {
    Scene scene;
    listApp(scene.service);
    // The sign-in may not set What to Test: the run skips it and still ends well.
    scene.service.on("PUT", notesPath).json(403, R"({"error":"app_not_granted"})");

    // --no-assets skips the plan and the upload, and --json leaves standard output to the report
    // alone.
    auto result = scene.prepare({"--no-assets", "--json"});
    ASSERT_EQ(result.exit, 0) << result.err;
    // Keys appear in alphabetical order, so state comes before step in each object.
    EXPECT_EQ(result.out, "{\n  \"steps\": [\n"
                          "    {\n      \"state\": \"applied\",\n      \"step\": \"attach build 45 to iOS 1.2\"\n    },\n"
                          "    {\n      \"state\": \"applied\",\n      \"step\": \"set the text in en-US\"\n    },\n"
                          "    {\n      \"state\": \"skipped\",\n      \"step\": \"What to Test\"\n    }\n"
                          "  ]\n}\n");
    // The progress lines go to standard error, where the refusal appears as a note.
    EXPECT_EQ(result.err, "\u2713 Attached build 45 to iOS 1.2.\n"
                          "\u2713 Set the text in en-US.\n"
                          "\u00B7 What to Test: This sign-in doesn't cover that app. Run morvu login again and "
                          "include it.\n")
        << "no Next line anywhere";
    EXPECT_EQ(scene.service.requests("PUT", notesPath).size(), 1u) << "the languages after the refusal are left";
    // With --no-assets the tool does not even ask for an asset plan.
    EXPECT_TRUE(scene.service.requests("POST", planPath).empty()) << "--no-assets";
}

} // namespace
} // namespace morvu::ReleasePrepareRestTests
