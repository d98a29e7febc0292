/*
 * Runs the status command end to end against a FakeService and checks its exit code, standard
 * output, standard error and the requests the fake recorded. Each test registers canned answers
 * for the status and versions routes of app 1234567, then runs the tool with a token and, where
 * needed, a working directory. The page is built from both answers when both succeed and from the
 * status answer alone when the versions fail. With --json the status answer is printed alone.
 * Other tests cover argument and link-file errors, control characters from the service, and a
 * shell-quoted release hint.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Core/Unicode.h"
#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/Pasted.h"
#include "support/Run.h"

// Named for the file: end-to-end files are compiled in batches too, and another file's helpers
// may share these names.
namespace StatusTests {
namespace {

using morvu::test::FakeService;
using morvu::test::TempDir;

using Status = morvu::test::ToolTest;

// Every run below names app 1234567, so both routes carry that ID.
constexpr const char* statusPath = "/v1/apps/1234567/status";
constexpr const char* versionsPath = "/v1/apps/1234567/versions";

// No moment in it, so the page is the same whenever the test runs.
const std::string statusBody = R"({"app":{"id":1234567,"name":"Koala Notes","bundleId":"com.example.koala",
  "version":"2.0","appReview":[],"waitingRelease":[{"platform":"ios","version":"2.1"}],"url":"https://example.com/a"},
  "ranks":[{"storefront":"us","chart":"Productivity","rank":3,"weekAgo":7,"platform":"iphone"}],
  "charts":1,"countries":1,"unreadReviews":0,"reviews":12})";

// v2 is pending the developer's release with build 45, which gives the page its "(45)" and its
// release hint.
const std::string versionsBody = R"({"versions":[
  {"versionId":"v1","platform":"ios","version":"2.0","state":"readyforsale","live":true,"texts":[]},
  {"versionId":"v2","platform":"ios","version":"2.1","state":"pendingdeveloperrelease","texts":[],
   "build":{"buildId":"b","number":"45"}}]})";

// Header padding here is 21 spaces, against 3 on the page without versions. ▲4 is weekAgo 7 minus
// rank 3. "12, all read" comes from reviews 12 with unreadReviews 0.
const std::string withVersions = "Koala Notes" + std::string(21, ' ') + "com.example.koala · 1234567\n"
                                 "\n"
                                 "On the App Store\n"
                                 "  ● iOS  2.0\n"
                                 "\n"
                                 "With App Review\n"
                                 "  ● iOS  2.1  (45)  approved, waiting for you to release it\n"
                                 "  Release it with morvu release now --platform ios.\n"
                                 "\n"
                                 "Reviews   12, all read\n"
                                 "\n"
                                 "Charts    1 in 1 country\n"
                                 "  #3  ▲4  US  Productivity\n";

TEST_F(Status, AsksForTheVersionsBesideTheStatus) {
    FakeService service;
    // The status is answered only once the versions request has come in as well, which it
    // can't when the two are asked one after the other. It waits up to 30 s for it: time enough
    // on any machine, and still inside the run's own limit.
    service.on("GET", statusPath).handler([&service](const auto&, httplib::Response& response) {
        // 3000 rounds of 10 ms make the 30 s; the loop stops as soon as the fake has recorded a
        // versions request.
        for (int i = 0; i < 3000 && service.requests("GET", versionsPath).empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Still nothing after the wait gives a 500, so a tool that asks one after the other fails
        // and its output can't match.
        if (service.requests("GET", versionsPath).empty())
            response.status = 500;
        else
            response.set_content(statusBody, "application/json");
    });
    service.on("GET", versionsPath).json(200, versionsBody);
    auto result = Run{"status", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, withVersions);
    EXPECT_EQ(result.err, "");
    // Given a numeric ID, the tool must not look the app up in the app list.
    EXPECT_TRUE(service.requests("GET", "/v1/apps").empty()) << "an App Store ID needs no app list";
    // The versions request carries no query string at all.
    EXPECT_EQ(service.requests("GET", versionsPath).at(0).rawQuery, "");
}

TEST_F(Status, JsonIsTheStatusAnswerAlone) {
    FakeService service;
    // The keys arrive out of order, so the sorted keys in the expected output show the answer was
    // parsed and printed again, not copied.
    service.on("GET", statusPath)
        .json(200, R"({"reviews":2,"unreadReviews":0,"countries":0,"charts":0,"ranks":[],)"
                   R"("app":{"url":"https://x.example/a","name":"K","id":1234567,"bundleId":"com.k","appReview":[],"waitingRelease":[]}})");
    service.on("GET", versionsPath).json(200, versionsBody);
    auto result = Run{"status", "1234567", "--json"}.service(service).token("t").go();
    EXPECT_EQ(result.exit, 0) << result.err;
    // Re-printed as sent: sorted keys, two-space indent, the slash as is, and no next member.
    EXPECT_EQ(result.out, "{\n"
                          "  \"app\": {\n"
                          "    \"appReview\": [],\n"
                          "    \"bundleId\": \"com.k\",\n"
                          "    \"id\": 1234567,\n"
                          "    \"name\": \"K\",\n"
                          "    \"url\": \"https://x.example/a\",\n"
                          "    \"waitingRelease\": []\n"
                          "  },\n"
                          "  \"charts\": 0,\n"
                          "  \"countries\": 0,\n"
                          "  \"ranks\": [],\n"
                          "  \"reviews\": 2,\n"
                          "  \"unreadReviews\": 0\n"
                          "}\n");
    // Exactly one request is made: with --json the versions are never asked for, even though their
    // route would answer.
    ASSERT_EQ(service.requests().size(), 1u);
    EXPECT_EQ(service.requests()[0].path, statusPath);
}

TEST_F(Status, FailedVersionsStillGiveThePage) {
    FakeService service;
    // Only the versions fail; the status answer is the same one the full page uses.
    service.on("GET", statusPath).json(200, statusBody);
    service.on("GET", versionsPath).json(500, R"({"error":"internal"})");
    auto result = Run{"status", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(result.exit, 0) << result.err;
    // The page falls back to the status answer. The live line has no bullet or platform, the
    // waiting release comes from waitingRelease with no build number, and there is no release
    // hint.
    EXPECT_EQ(result.out, "Koala Notes   com.example.koala · 1234567\n"
                          "\n"
                          "On the App Store\n"
                          "  2.0\n"
                          "\n"
                          "With App Review\n"
                          "  iOS 2.1 ready to release\n"
                          "\n"
                          "Reviews   12, all read\n"
                          "\n"
                          "Charts    1 in 1 country\n"
                          "  #3  ▲4  US  Productivity\n");
    EXPECT_EQ(result.err, "");
}

TEST_F(Status, AFailedStatusPrintsNothing) {
    FakeService service;
    // The versions would answer, so the failure and exit 7 come from the status request alone.
    service.on("GET", statusPath).json(404, R"({"error":"not_found"})");
    service.on("GET", versionsPath).json(200, versionsBody);
    auto result = Run{"status", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(result.exit, 7);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err, "");
}

TEST_F(Status, NegativeRanksAreRefusedBeforeAnyRequest) {
    FakeService service;
    // A negative --ranks is refused with exit 2 and an error naming the flag, and the fake records
    // no request.
    auto result = Run{"status", "1234567", "--ranks", "-1"}.service(service).token("t").go();
    EXPECT_EQ(result.exit, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("--ranks can't be negative."), std::string::npos) << result.err;
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(Status, ABrokenLinkFileDoesNotStopANamedApp) {
    TempDir repo;
    // Unparsable contents in the working directory's link file.
    repo.write("morvu.json", "{ not json");
    FakeService service;
    service.on("GET", statusPath).json(200, statusBody);
    service.on("GET", versionsPath).json(200, versionsBody);
    // --ranks 0 shows no rank lines, so the one rank in the answer is only counted in the "…and 1
    // more" line.
    auto result = Run{"status", "1234567", "--ranks", "0"}.service(service).token("t").cwd(repo.path()).go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_NE(result.out.find("Charts    1 in 1 country\n  …and 1 more (--ranks)\n"), std::string::npos) << result.out;
    // Without a name, the broken file is the answer's subject.
    auto unnamed = Run{"status"}.service(service).token("t").cwd(repo.path()).go();
    // With no app named, the tool falls back to the link file and fails with exit 1, naming the
    // file's full path.
    EXPECT_EQ(unnamed.exit, 1);
    EXPECT_EQ(unnamed.err, (repo.path() / "morvu.json").string() +
                               " isn't a morvu.json this CLI can read. Run morvu link again.\n");
}

TEST_F(Status, ServiceWordsReachThePageWithoutControlCharacters) {
    // What a hostile answer might hold: retitle the terminal, clear it, and a C1 introducer.
    const std::string probe = R"(\u001b]0;owned\u0007\u001b[2J\u009b1mzz)"; // JSON escapes
    FakeService service;
    // The probe fills both builds fields as well as the versions' platform, state and phased
    // state.
    service.on("GET", statusPath)
        .json(200, R"({"app":{"id":1234567,"name":"Koala Notes","bundleId":"com.example.koala","appReview":[],
          "waitingRelease":[],"url":"https://example.com/a"},"ranks":[],"charts":0,"countries":0,"unreadReviews":0,
          "reviews":0,"builds":[{"platform":")" + probe + R"(","version":"3.0","number":"7",
          "uploadedAt":"2025-01-01T00:00:00Z","state":")" + probe + R"("}]})");
    service.on("GET", versionsPath)
        .json(200, R"({"versions":[{"versionId":"v3","platform":")" + probe + R"(","version":"3.0","state":")" + probe +
                       R"(","editable":true,"phased":{"state":")" + probe + R"("},"texts":[]}]})");
    auto result = Run{"status", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_FALSE(morvu::Unicode::hasControls(result.out, "\n")) << result.out;
    EXPECT_FALSE(morvu::Unicode::hasControls(result.err, "\n")) << result.err;
    // In the cleaned page the escape and bell bytes are gone and the printable rest stays. The
    // version state and the phased-release state appear side by side.
    EXPECT_NE(result.out.find("]0;owned[2J1mzz, phased release ]0;owned[2J1mzz"), std::string::npos) << result.out;

    // JSON keeps the answer as sent.
    auto json = Run{"status", "1234567", "--json"}.service(service).token("t").go();
    EXPECT_EQ(json.exit, 0) << json.err;
    // The JSON escapes decode to raw bytes, with the C1 introducer as the two-byte UTF-8 sequence
    // C2 9B.
    EXPECT_EQ(morvu::Json::parse(json.out)["builds"][0]["state"], "\x1b]0;owned\x07\x1b[2J\xc2\x9b" "1mzz");
}

// The release hint names the platform as the service wrote it, quoted for the shell: cleaned of
// its control characters first, it would name macOS when pasted.
TEST_F(Status, TheReleaseHintNamesThePlatformAsTheServiceWroteIt) {
    FakeService service;
    service.on("GET", statusPath).json(200, statusBody);
    service.on("GET", versionsPath)
        .json(200, R"({"versions":[{"versionId":"v2","platform":"mac\u0007os","version":"2.1",
                       "state":"pendingdeveloperrelease","texts":[]}]})");
    auto result = Run{"status", "1234567"}.service(service).token("t").go();
    ASSERT_EQ(result.exit, 0) << result.err;
    // The bell survives as $'…' quoting with an octal escape, so the hint stays on one visible
    // line.
    EXPECT_NE(result.out.find("\n  Release it with morvu release now --platform $'mac\\007os'.\n"), std::string::npos)
        << result.out;
    const auto at = result.out.find("morvu release now");
    ASSERT_NE(at, std::string::npos) << result.out;
    // The command runs from "morvu release now" up to the closing ".\n", so the full stop is left
    // out.
    const std::string command = result.out.substr(at, result.out.find(".\n", at) - at);
    // Read back as the shell would split it, the hint gives the platform with its bell byte
    // intact.
    EXPECT_EQ(morvu::test::pasted(command), (std::vector<std::string>{"release", "now", "--platform", "mac\x07os"}));
}

} // namespace
} // namespace StatusTests
