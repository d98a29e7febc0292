/*
 * Runs release check end to end. Each test serves the listing, builds, What's New, flags and
 * review-time reads from a FakeService, then runs the tool inside a git repository whose code may
 * read a flag. It checks the findings printed as text, JSON or CSV along with the exit code. serve
 * sets answers for a passing iOS 1.2, tests then override single routes, and check appends --app
 * 1234567 and runs in the repository's directory. The tests cover concurrent reads, refused reads,
 * control characters from the service, shell-quoted hints and the environment handed to git.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Core/Program.h"
#include "MorvuCLI/Core/Unicode.h"
#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/Pasted.h"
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
// The tool asks for this catalog only when the repository has an asset folder, and the first test
// checks that it stays unread.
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
// One build, b45, which matches the build attached to the version and expires far in the future.
const std::string buildsAnswer = R"({"groups":[],"builds":[{"buildId":"b45","platform":"ios","number":"45",
  "uploadedAt":"2026-01-01T00:00:00Z","expiresAt":"2099-01-01T00:00:00Z","state":"testing","groupIds":[]}]})";
// A median of 1440 minutes, which the tool words as about 1 day.
const std::string reviewTimes = R"({"platforms":[{"platform":"ios","total":{"median":1440},"speed":"usual"}]})";

// The only error when the code reads beta and the service lists no flags. The :2 points at the
// second line that Repo writes.
const std::string flagLine =
    "\u2717 The code reads the flag beta (App/Main.swift:2), which morvu doesn't have: morvu kit flags create beta.";
// A note, marked by the middle dot, which is not counted among the errors.
const std::string reviewTimeLine = "\u00b7 App Review on iOS takes about 1 day now (usual).";

// A git repository whose code reads the flag "beta", or none.
struct Repo {
    TempDir dir;
    explicit Repo(bool readsFlag) {
        // A nonzero status from git init fails the test, but the constructor carries on and writes
        // the file anyway.
        EXPECT_EQ(std::system(("git init -q '" + dir.path().string() + "'").c_str()), 0);
        // With readsFlag set, the file calls MorvuFlags.isOn("beta"), which the check finds by
        // reading the code. Otherwise the file reads no flag.
        dir.write("App/Main.swift",
                  readsFlag ? "import MorvuKit\nlet on = MorvuFlags.isOn(\"beta\")\n" : "let x = 1\n");
    }
};

// Answers every read for a passing iOS 1.2. Tests call this first and then replace single routes,
// because a later on() for the same method and path takes over.
void serve(FakeService& service) {
    service.on("GET", listingPath).json(200, listing);
    service.on("GET", buildsPath).json(200, buildsAnswer);
    service.on("GET", whatsNewPath).json(200, R"({"pages":[]})");
    service.on("GET", flagsPath).json(200, R"({"flags":[]})");
    service.on("GET", reviewTimesPath).json(200, reviewTimes);
}

// words go between "release check" and --app. The run works in the repository's directory so that
// the tool reads its code.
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
        // 3000 rounds of 10 ms give the 30 s stated above. The loop ends early once all four other
        // paths have been requested.
        for (int i = 0; i < 3000 && !allIn(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // If the reads came one after another, this 500 would fail the run instead of letting it
        // hang.
        if (!allIn()) response.status = 500;
        else response.set_content(listing, "application/json");
    });
    Repo repo(true);
    auto result = check(service, repo, {"1.2"});
    // Exit 1 means errors were found. The flag error is the only one, and the review-time note
    // follows it.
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
    // The code reads no flag, so the tool never asks for the service's flags.
    EXPECT_TRUE(service.requests("GET", flagsPath).empty()) << "the code reads no flag";

    auto json = check(service, repo, {"--json"});
    EXPECT_EQ(json.exit, 0) << json.err;
    auto document = Json::parse(json.out);
    // In JSON the review-time note is the single finding.
    EXPECT_EQ(document["findings"].size(), 1u);
    // The JSON command is "morvu submit send", while the text hint above says "morvu submit".
    EXPECT_EQ(document["next"]["submit"], "morvu submit send 1.2 --app 1234567");

    // CSV keeps standard output for the rows; the closing line goes to standard error.
    auto csv = check(service, repo, {"--output", "csv"});
    EXPECT_EQ(csv.exit, 0) << csv.err;
    // Each row holds the kind, a code, an empty field and the message without its marker.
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
    // 403 app_not_granted refusals turn into notes carrying the sign-in reason, and the check
    // still passes with exit 0.
    EXPECT_EQ(refused.exit, 0) << refused.err;
    EXPECT_EQ(refused.out, "\u00b7 The build's TestFlight days weren't checked: " + why +
                               "\n\u00b7 The What's New page wasn't checked: " + why +
                               "\n\u00b7 The flags the code reads weren't checked: " + why + "\n" + reviewTimeLine +
                               "\n\u2713 iOS 1.2 is ready for App Review.\nNext: morvu submit 1.2 --app 1234567\n");

    // A 404 is not a refusal, so the run ends with an exit other than 0 or 1 and prints no
    // findings.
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
    // The listing holds only iOS versions, so asking for tvOS finds none and exits 7.
    auto result = check(service, repo, {"--platform", "tvos"});
    EXPECT_EQ(result.exit, 7);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("No tvOS version is being prepared: name one."), std::string::npos) << result.err;
}

TEST_F(ReleaseCheck, ALocaleFromTheServiceReachesTheTerminalWithoutControlCharacters) {
    // ESC ] 0 ; … BEL retitles the terminal, ESC [ 2 J clears it, U+009B is CSI.
    const std::string probe = R"(xx\u001b]0;owned\u0007\u001b[2J\u009b1m)";
    // The same bytes that probe's JSON escapes decode to, with U+009B in its two-byte UTF-8 form.
    const std::string sent = "xx\x1b]0;owned\x07\x1b[2J\xc2\x9b" "1m";
    std::string answer = listing;
    const std::string texts = R"("texts":[{"locale":"en-US","description")";
    // Inserts a second text entry, whose locale is probe, ahead of the original en-US text of
    // version 1.2.
    answer.replace(answer.find(texts), texts.size(),
                   R"("texts":[{"locale":")" + probe + R"(","description":"Free! Best app! #1","keywords":"a"},)"
                   R"({"locale":"en-US","description")");
    FakeService service;
    serve(service);
    service.on("GET", listingPath).json(200, answer);
    Repo repo(false);

    auto text = check(service, repo, {"1.2"});
    // The text output keeps the locale's printable characters but loses ESC, BEL and U+009B.
    EXPECT_NE(text.out.find("xx]0;owned[2J1m"), std::string::npos) << "the locale is there: " << text.out;
    EXPECT_FALSE(morvu::Unicode::hasControls(text.out, "\n")) << text.out;
    EXPECT_FALSE(morvu::Unicode::hasControls(text.err, "\n")) << text.err;

    auto json = check(service, repo, {"1.2", "--json"});
    bool kept = false;
    const Json document = Json::parse(json.out);
    for (const auto& finding : document["findings"])
        if (finding.contains("locale") && finding["locale"] == sent) kept = true;
    EXPECT_TRUE(kept) << "JSON keeps the locale as sent: " << json.out;
}

// The closing hint names the version as the service wrote it, quoted for the shell, while the
// line above it shows the name without its control character.
TEST_F(ReleaseCheck, TheHintNamesTheVersionAsTheServiceWroteIt) {
    std::string answer = listing;
    const std::string version = R"("version":"1.2")";
    // Appends BEL to the version name in the listing.
    answer.replace(answer.find(version), version.size(), R"("version":"1.2\u0007")");
    FakeService service;
    serve(service);
    service.on("GET", listingPath).json(200, answer);
    Repo repo(false);
    auto text = check(service, repo, {});
    EXPECT_EQ(text.exit, 0) << text.err;
    // The hint writes BEL as \007 inside $'...', and pasting it must rebuild the exact version
    // word.
    const std::string hint = "Next: morvu submit $'1.2\\007' --app 1234567";
    // The ready line shows 1.2 with the BEL removed.
    EXPECT_TRUE(text.out.ends_with("\n\u2713 iOS 1.2 is ready for App Review.\n" + hint + "\n")) << text.out;
    EXPECT_EQ(morvu::test::pasted(hint.substr(std::string("Next: ").size())),
              (std::vector<std::string>{"submit", "1.2\x07", "--app", "1234567"}));
}

TEST_F(ReleaseCheck, GitNeverSeesTheSecrets) {
    // A stand-in for git that notes the environment it was given, then runs the real one: what
    // git sees, its filters and hooks see too.
    auto real = morvu::Program::find("git");
    // The script below execs the git found here, so the test cannot run without it.
    ASSERT_TRUE(real);
    TempDir stubs;
    const auto seen = stubs.path() / "seen";
    // Appends env's output to seen, then execs git with all its arguments so the check works as
    // usual.
    auto git = stubs.write("bin/git", "#!/bin/sh\nenv >> '" + seen.string() + "'\nexec '" + *real + "' \"$@\"\n");
    // owner_all gives the script's owner execute permission, without which it could not run as
    // git.
    std::filesystem::permissions(git, std::filesystem::perms::owner_all);

    FakeService service;
    serve(service);
    Repo repo(false);
    repo.dir.write("metadata/listing/en-US.json", R"({"name":"Koala","description":"Trees and more."})");
    auto result = morvu::test::Run{"release", "check", "1.2", "--app", "1234567"}
                      .service(service)
                      .token("mv_secret-token")
                      .env("MORVU_REVIEW_DEMO_PASSWORD", "demo-secret")
                      .cwd(repo.dir.path())
                      .stubs(stubs.path() / "bin")
                      .go();
    EXPECT_EQ(result.exit, 0) << result.err;
    const auto environment = morvu::test::readFile(seen);
    // MORVU_API_URL in the file shows that git ran and received the rest of the tool's
    // environment.
    EXPECT_NE(environment.find("MORVU_API_URL="), std::string::npos) << "git ran, with the rest of the environment";
    // Neither the token nor the demo password reaches what git sees.
    EXPECT_EQ(environment.find("mv_secret-token"), std::string::npos) << environment;
    EXPECT_EQ(environment.find("demo-secret"), std::string::npos) << environment;
}

} // namespace
} // namespace ReleaseCheckTests
