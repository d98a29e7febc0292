#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/Run.h"

namespace ReleaseCheckTests {
namespace {

using morvu::Json;
using morvu::test::FakeService;
using morvu::test::RunResult;
using morvu::test::TempDir;

using ReleaseCheck = morvu::test::ToolTest;

constexpr const char* listingPath = "/v1/apps/1234567/listing";
constexpr const char* buildsPath = "/v1/apps/1234567/testflight/builds";
constexpr const char* whatsNewPath = "/v1/apps/1234567/whatsnew";
constexpr const char* flagsPath = "/v1/apps/1234567/flags";
constexpr const char* reviewTimesPath = "/v1/review-times";
constexpr const char* catalogPath = "/v1/apps/1234567/assets/sizes";

// iOS 1.2 being prepared with build 45 and complete texts and contact; 1.1 is out.
const std::string listing = R"({"primaryLocale":"en-US","contentRights":"doesnotusethirdpartycontent",
  "infos":[{"texts":[{"locale":"en-US","name":"Koala","subtitle":"Trees"}]}],
  "versions":[
    {"versionId":"v-ios-12","platform":"ios","version":"1.2","state":"prepareforsubmission","editable":true,
     "build":{"buildId":"b45","number":"45"},
     "review":{"contactFirstName":"Ada","contactLastName":"Lovelace","contactPhone":"+1 555 0100",
               "contactEmail":"ada@example.com"},
     "texts":[{"locale":"en-US","description":"Trees and more.","keywords":"eucalyptus,forest","whatsNew":"Fixes.",
               "supportUrl":"https://koala.example/help"}]},
    {"versionId":"v-ios-11","platform":"ios","version":"1.1","state":"readyforsale","live":true,"texts":[]}]})";
const std::string buildsAnswer = R"({"groups":[],"builds":[{"buildId":"b45","platform":"ios","number":"45",
  "uploadedAt":"2026-01-01T00:00:00Z","expiresAt":"2099-01-01T00:00:00Z","state":"testing","groupIds":[]}]})";
const std::string reviewTimes = R"({"platforms":[{"platform":"ios","total":{"median":1440},"speed":"usual"}]})";

const std::string flagLine =
    "\u2717 The code reads the flag beta (App/Main.swift:2), which morvu doesn't have: morvu kit flags create beta.";
const std::string reviewTimeLine = "\u00b7 App Review on iOS takes about 1 day now (usual).";

// A git repository whose code reads the flag "beta", or none.
struct Repo {
    TempDir dir;
    explicit Repo(bool readsFlag) {
        EXPECT_EQ(std::system(("git init -q '" + dir.path().string() + "'").c_str()), 0);
        dir.write("App/Main.swift",
                  readsFlag ? "import MorvuKit\nlet on = MorvuFlags.isOn(\"beta\")\n" : "let x = 1\n");
    }
};

void serve(FakeService& service) {
    service.on("GET", listingPath).json(200, listing);
    service.on("GET", buildsPath).json(200, buildsAnswer);
    service.on("GET", whatsNewPath).json(200, R"({"pages":[]})");
    service.on("GET", flagsPath).json(200, R"({"flags":[]})");
    service.on("GET", reviewTimesPath).json(200, reviewTimes);
}

RunResult check(FakeService& service, const Repo& repo, std::vector<std::string> words) {
    std::vector<std::string> all{"release", "check"};
    all.insert(all.end(), words.begin(), words.end());
    all.insert(all.end(), {"--app", "1234567"});
    return morvu::test::Run(all).service(service).token("t").cwd(repo.dir.path()).go();
}

TEST_F(ReleaseCheck, ReadsTheServiceAtOnce) {
    FakeService service;
    serve(service);
    // The listing is answered only once the other four reads have come in as well, which they
    // can't when the reads go one after the other. It waits up to 30 s: time enough on any machine.
    service.on("GET", listingPath).handler([&service](const auto&, httplib::Response& response) {
        auto allIn = [&] {
            for (const char* path : {buildsPath, whatsNewPath, flagsPath, reviewTimesPath})
                if (service.requests("GET", path).empty()) return false;
            return true;
        };
        for (int i = 0; i < 3000 && !allIn(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!allIn()) response.status = 500;
        else response.set_content(listing, "application/json");
    });
    Repo repo(true);
    auto result = check(service, repo, {"1.2"});
    EXPECT_EQ(result.exit, 1) << result.err;
    EXPECT_EQ(result.out, flagLine + "\n" + reviewTimeLine + "\n");
    EXPECT_EQ(result.err, "1 error to fix.\n");
    EXPECT_TRUE(service.requests("GET", catalogPath).empty()) << "no asset folder, no catalog";
}

TEST_F(ReleaseCheck, PassingCheckSaysReadyAndSendsNoNeedlessRead) {
    FakeService service;
    serve(service);
    Repo repo(false);
    auto text = check(service, repo, {});
    EXPECT_EQ(text.exit, 0) << text.err;
    EXPECT_EQ(text.out, reviewTimeLine + "\n\u2713 iOS 1.2 is ready for App Review.\nNext: morvu submit 1.2 --app 1234567\n");
    EXPECT_TRUE(service.requests("GET", flagsPath).empty()) << "the code reads no flag";

    auto json = check(service, repo, {"--json"});
    EXPECT_EQ(json.exit, 0) << json.err;
    auto document = Json::parse(json.out);
    EXPECT_EQ(document["findings"].size(), 1u);
    EXPECT_EQ(document["next"]["submit"], "morvu submit send 1.2 --app 1234567");

    // CSV keeps standard output for the rows; the closing line goes to standard error.
    auto csv = check(service, repo, {"--output", "csv"});
    EXPECT_EQ(csv.exit, 0) << csv.err;
    EXPECT_NE(csv.out.find("note,reviewtime,,App Review on iOS takes about 1 day now (usual).\n"), std::string::npos)
        << csv.out;
    EXPECT_EQ(csv.out.find("\u2713"), std::string::npos);
    EXPECT_EQ(csv.err, "\u2713 iOS 1.2 is ready for App Review.\n");
}

TEST_F(ReleaseCheck, RefusedReadsBecomeNotesAndOtherFailuresEndIt) {
    FakeService service;
    serve(service);
    const std::string refusal = R"({"error":"app_not_granted"})";
    const std::string why = "This sign-in doesn't cover that app. Run morvu login again and include it.";
    service.on("GET", buildsPath).json(403, refusal);
    service.on("GET", whatsNewPath).json(403, refusal);
    service.on("GET", flagsPath).json(403, refusal);
    Repo repo(true);
    auto refused = check(service, repo, {"1.2"});
    EXPECT_EQ(refused.exit, 0) << refused.err;
    EXPECT_EQ(refused.out, "\u00b7 The build's TestFlight days weren't checked: " + why +
                               "\n\u00b7 The What's New page wasn't checked: " + why +
                               "\n\u00b7 The flags the code reads weren't checked: " + why + "\n" + reviewTimeLine +
                               "\n\u2713 iOS 1.2 is ready for App Review.\nNext: morvu submit 1.2 --app 1234567\n");

    service.on("GET", whatsNewPath).json(404, R"({"error":"not_found"})");
    auto failed = check(service, repo, {"1.2"});
    EXPECT_NE(failed.exit, 0);
    EXPECT_NE(failed.exit, 1);
    EXPECT_EQ(failed.out, "") << "nothing printed for the findings";
}

TEST_F(ReleaseCheck, NoVersionBeingPrepared) {
    FakeService service;
    serve(service);
    Repo repo(false);
    auto result = check(service, repo, {"--platform", "tvos"});
    EXPECT_EQ(result.exit, 7);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("No tvOS version is being prepared: name one."), std::string::npos) << result.err;
}

} // namespace
} // namespace ReleaseCheckTests
