#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/Answers.h"
#include "support/FakeService.h"
#include "support/FileBytes.h"
#include "support/Fixtures.h"
#include "support/Run.h"
#include "support/UploadHost.h"

// The sign-in's token and the App Review demo password pass through every family of commands,
// for people, in JSON, as dry runs and on failures; neither may surface anywhere but in the one
// request that must carry it.
namespace morvu::SecretsTests {
namespace {

namespace fs = std::filesystem;
using test::FakeService;
using test::RunResult;
using test::TempDir;
using Words = std::vector<std::string>;

// Distinctive enough that no answer, file name or path holds them by chance.
const std::string token = "tok-Zq81x-kept-from-everything";
const std::string password = "pw-Kx27v-koala-demo";
const std::string app = "1234567";

// A place where everything a run can leave is looked at afterwards: one HOME, one repository, one
// temporary folder, and stand-ins for every program the tool starts, each writing down its
// environment and what it was given before doing what the real one would.
class Scene {
public:
    Scene() {
        fs::create_directories(bin());
        fs::create_directories(dumps());
        // git runs for real (the listing's history and the password file's tracking need it).
        stub("git", "exec /usr/bin/git \"$@\"\n");
        for (const char* name : {"wl-copy", "xclip", "xsel", "xdg-open", "open", "sensible-browser"}) stub(name, "exit 0\n");
        auto init = test::Run{"init", "-q", repo.path().string()}.program("git").go();
        EXPECT_EQ(init.exit, 0) << init.err;
        repo.write("morvu.json", R"({"appId":1234567,"bundleId":"com.example.koala"})" "\n");
    }

    // Runs morvu with the token and the password in its environment.
    RunResult run(Words words) {
        auto result = test::Run(words)
                          .service(service)
                          .token(token)
                          .home(home.path())
                          .cwd(repo.path())
                          .env("TMPDIR", tmp.path().string())
                          .env("MORVU_REVIEW_DEMO_PASSWORD", password)
                          .stubs(bin())
                          .go();
        EXPECT_FALSE(result.timedOut) << join(words);
        EXPECT_EQ(result.signal, 0) << join(words) << "\n" << result.err;
        results.push_back({join(words), result});
        return result;
    }

    // Nothing the runs printed, wrote, started or sent holds the token, and the password only
    // travels in the bodies `passwordGoesTo` names (method and path).
    void expectNoSecretAnywhere(const std::vector<std::string>& passwordGoesTo = {}) const {
        for (const auto& [command, result] : results)
            for (const auto& secret : {token, password}) {
                EXPECT_EQ(result.out.find(secret), std::string::npos) << "stdout of morvu " << command << ":\n" << result.out;
                EXPECT_EQ(result.err.find(secret), std::string::npos) << "stderr of morvu " << command << ":\n" << result.err;
            }
        // Every file under HOME, the repository (its git folder too), the temporary folder and
        // the stand-ins' notes of their environments and input.
        for (const auto* dir : {&home, &repo, &tmp, &scratch})
            for (auto it = fs::recursive_directory_iterator(dir->path()); it != fs::recursive_directory_iterator(); ++it) {
                if (!it->is_regular_file() || it->is_symlink()) continue;
                auto bytes = test::readFile(it->path());
                for (const auto& secret : {token, password})
                    EXPECT_EQ(bytes.find(secret), std::string::npos) << "found in " << it->path();
            }
        for (const auto& request : service.requests()) {
            const bool apple = request.path.rfind("/apple/", 0) == 0;
            const std::string what = request.method + " " + request.path;
            for (const auto& [name, value] : request.headers) {
                if (!apple && name == "Authorization") {
                    EXPECT_EQ(value, "Bearer " + token) << what;
                    continue;
                }
                EXPECT_EQ(value.find(token), std::string::npos) << what << " header " << name;
                EXPECT_EQ(value.find(password), std::string::npos) << what << " header " << name;
            }
            if (apple) {
                EXPECT_FALSE(request.header("Authorization")) << "Apple's host got an Authorization: " << what;
            }
            EXPECT_EQ(request.rawQuery.find(token), std::string::npos) << what;
            EXPECT_EQ(request.rawQuery.find(password), std::string::npos) << what;
            EXPECT_EQ(request.body.find(token), std::string::npos) << what;
            bool carries = false;
            for (const auto& allowed : passwordGoesTo) carries = carries || allowed == what;
            if (!carries) {
                EXPECT_EQ(request.body.find(password), std::string::npos) << what;
            }
        }
    }

    // How many times the stand-in for `name` ran.
    int started(const std::string& name) const {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(dumps()))
            if (entry.path().filename().string().rfind(name + ".", 0) == 0) ++count;
        return count;
    }

    FakeService service;
    TempDir repo;

private:
    fs::path bin() const { return scratch.path() / "bin"; }
    fs::path dumps() const { return scratch.path() / "dumps"; }

    // A stand-in that notes its environment, arguments and input in a file of its own, then goes on
    // with `rest`.
    void stub(const std::string& name, const std::string& rest) {
        const auto note = (dumps() / name).string();
        std::string script = "#!/bin/sh\n"
                             "note='" + note + ".'$$\n"
                             "env > \"$note.env\"\n"
                             "printf '%s\\n' \"$@\" > \"$note.args\"\n";
        if (name != "git") script += "cat > \"$note.stdin\"\n";
        script += rest;
        auto path = scratch.write("bin/" + name, script);
        fs::permissions(path, fs::perms::owner_all);
    }

    static std::string join(const Words& words) {
        std::string out;
        for (const auto& word : words) out += (out.empty() ? "" : " ") + word;
        return out;
    }

    TempDir home, tmp, scratch;
    std::vector<std::pair<std::string, RunResult>> results;
};

class Secrets : public test::ToolTest {};

TEST_F(Secrets, AccountAppsAndCIKeepTheTokenToTheirOwnRequests) {
    Scene scene;
    auto& service = scene.service;
    service.on("GET", "/v1/me").json(200, R"({"email":"ada@example.com","grant":{"name":"Laptop","client":"morvu-cli","scopes":["apps"]}})");
    service.on("GET", "/v1/apps").json(200, R"({"apps":[{"id":1234567,"name":"Koala","bundleId":"com.example.koala","appReview":[],"waitingRelease":[]}]})");
    service.on("POST", "/v1/auth/device")
        .json(200, R"({"deviceCode":"dc","userCode":"CICI-0001","verificationUriComplete":"https://morvu.example/approve/x","expiresIn":600,"interval":1})");
    service.on("POST", "/v1/auth/token").json(200, R"({"token":"ci-token-value","grant":{"name":"CI","client":"morvu-cli","scopes":["apps"],"appIds":[1234567]}})");
    service.on("POST", "/v1/auth/logout").json(200, "{}");

    for (const Words& words : std::vector<Words>{
             {"whoami"}, {"whoami", "--json"}, {"apps"}, {"apps", "--json"}, {"apps", "--output", "csv"},
             {"config"}, {"status"}, {"status", "--json"}, {"doctor"}, {"doctor", "--json"},
             {"ci", "token", "--scopes", "apps", "--file", "ci.token", "--app", app},
             {"ci", "token", "--scopes", "apps", "--copy", "--app", app}, {"logout"}, {"logout", "--json"}})
        scene.run(words);
    EXPECT_EQ(test::readFile(scene.repo.path() / "ci.token"), "ci-token-value") << "the CI token file was written";
    EXPECT_GE(scene.started("wl-copy") + scene.started("xclip") + scene.started("xsel"), 1) << "a clipboard program ran";
    scene.expectNoSecretAnywhere();
}

// The listing commands read the password from the environment; only the App Review change may
// carry it.
TEST_F(Secrets, ListingAssetsAndReleaseSendThePasswordOnlyInTheAppReviewChange) {
    Scene scene;
    auto& service = scene.service;
    const std::string base = "/v1/apps/" + app;
    Json listing = Json::parse(R"({"primaryLocale":"en-US","contentRights":"doesnotusethirdpartycontent",
      "infos":[{"texts":[{"locale":"en-US","name":"Koala","subtitle":"Trees"}]}],
      "versions":[{"versionId":"v-ios-20","platform":"ios","version":"2.0","state":"prepareforsubmission","editable":true,
        "textEditable":true,"copyright":"2025 Quillon Works",
        "texts":[{"locale":"en-US","description":"Trees and koalas.","keywords":"koala,tree","supportUrl":"https://koala.example/help"}],
        "review":{"contactFirstName":"Ada","contactLastName":"Lovelace","contactEmail":"ada@example.com",
                  "demoAccountName":"reviewer","demoAccountRequired":true,"notes":"Tap twice."}}]})");
    service.on("GET", base + "/listing").json(200, listing.dump());
    for (const auto& [method, path] : std::vector<std::pair<std::string, std::string>>{
             {"PUT", "/versions/v-ios-20/texts"}, {"PUT", "/content-rights"}, {"PATCH", "/versions/v-ios-20"},
             {"PUT", "/versions/v-ios-20/review"}})
        service.on(method, base + path).json(200, "{}");
    service.on("GET", base + "/versions").json(200, test::Answers::preparedAndLive);
    service.on("GET", base + "/assets/sizes").json(200, test::Answers::iphoneScreenshots);

    auto shot = scene.repo.write("metadata/screenshots/en-US/iPhone 6.9/1.png",
                                 test::pngHeader(1320, 2868) + test::noise(300 * 1024, 3));
    test::UploadHost host(service, fs::file_size(shot));
    service.on("POST", base + "/versions/v-ios-20/assets").json(200, test::Answers::oneScreenshotAdded(test::md5sum(shot), host.plan(128 * 1024)));
    service.on("POST", base + "/assets/uploaded").json(200, "{}");
    service.on("POST", base + "/versions/v-ios-20/assets/commit").json(200, "{}");

    scene.run({"metadata", "pull", "--app-review-info"});
    // What App Review is told changes, so the push sends the password along with it.
    scene.repo.write("metadata/review.json", R"({"demoAccountName":"reviewer","demoAccountRequired":true,"notes":"Tap three times."})");
    scene.repo.write("metadata/listing/en-US.json", R"({"name":"Koala","description":"Koalas and trees."})");
    for (const Words& words : std::vector<Words>{
             {"metadata", "push", "--dry-run"}, {"metadata", "push", "--json", "--dry-run"}, {"metadata", "validate"},
             {"metadata", "validate", "--json"}, {"release", "check", "2.0"}, {"release", "check", "2.0", "--json"},
             {"assets", "screenshots", "push", "--dry-run"}, {"assets", "screenshots", "push"},
             {"metadata", "push"}, {"versions"}, {"submit", "2.0", "--dry-run"}, {"release", "prepare", "2.0", "--dry-run"}})
        scene.run(words);

    EXPECT_EQ(host.problems(), std::vector<std::string>{});
    EXPECT_TRUE(host.bytes() == test::readFile(shot)) << "the screenshot reached Apple whole";
    const auto review = service.requests("PUT", base + "/versions/v-ios-20/review");
    ASSERT_FALSE(review.empty()) << "the push changed what App Review is told";
    EXPECT_NE(review.back().body.find(password), std::string::npos) << "the change that needs the password carries it";
    EXPECT_GE(scene.started("git"), 1) << "git was asked";
    scene.expectNoSecretAnywhere({"PUT " + base + "/versions/v-ios-20/review"});
}

// The rest of the families, mostly against a service that knows nothing of them, so each takes its
// way out through a refusal or a failure; a few find what they look for.
TEST_F(Secrets, EveryOtherFamilyOnItsWaysInAndOut) {
    Scene scene;
    auto& service = scene.service;
    const std::string base = "/v1/apps/" + app;
    service.on("GET", base + "/products/pro.monthly/offers")
        .json(200, R"({"offers":[{"offerId":"o1","name":"Summer Sale","active":true,"eligibilities":["new"],
            "codes":[{"id":"live","active":true,"created":"2026-02-01T00:00:00Z"}]}]})");
    service.on("POST", base + "/products/pro.monthly/offers/o1/codes/live/download")
        .body("text/csv", "Code,Expiration Date\nC0DE1,2026-12-31\n");
    service.onPrefix("GET", base + "/builds").json(500, R"({"error":"internal","message":"Something broke."})");
    service.onPrefix("GET", base + "/events").json(503, R"({"error":"unavailable"})");
    service.onPrefix("GET", base + "/reviews").body("text/html", "<html><body>Bad gateway</body></html>");

    for (const Words& words : std::vector<Words>{
             {"reviews"}, {"reviews", "--json"}, {"kit"}, {"kit", "--json"}, {"kit", "flags"},
             {"builds"}, {"builds", "--json"}, {"builds", "next-number"}, {"testers"}, {"testers", "--output", "csv"},
             {"testflight", "info"}, {"testflight", "groups", "--json"}, {"testflight", "feedback"},
             {"versions", "create", "2.1", "--dry-run"}, {"events"}, {"events", "--json"},
             {"products"}, {"products", "--json"}, {"products", "delete", "pro.monthly", "--dry-run"},
             {"prices", "tiers", "--country", "us"}, {"prices", "daroro", "pro.monthly"},
             {"intro-offers", "list", "pro.monthly"}, {"offer-codes", "pro.monthly"},
             {"offer-codes", "download", "pro.monthly", "--offer", "o1", "--file", "codes.csv"},
             {"availability", "list"}, {"availability", "set", "--regions", "se,no", "--yes", "--dry-run"},
             {"metadata", "categories"}, {"metadata", "age-rating", "--json"}, {"release", "now", "--dry-run"},
             {"sales"}, {"sales", "--output", "csv"}, {"payouts", "--json"}, {"email"}, {"email", "view", "12"}})
        scene.run(words);
    EXPECT_EQ(test::readFile(scene.repo.path() / "codes.csv"), "Code,Expiration Date\nC0DE1,2026-12-31\n");
    scene.expectNoSecretAnywhere();
}

} // namespace
} // namespace morvu::SecretsTests
