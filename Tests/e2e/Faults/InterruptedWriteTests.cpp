// Every file the tool writes is whole or not there at all: a run killed in the middle of writing
// one leaves the old file byte for byte, and the next run writes the new one and leaves no
// temporary file behind; a run ended there by Ctrl-C, a kill or a closed terminal leaves no
// temporary file at all. The writer's pause point for tests (MORVU_TEST_STOP_WRITING, see
// Core/Files) stops the tool with half of the new bytes written; the test kills it there.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "support/Answers.h"
#include "support/FakeService.h"
#include "support/FileBytes.h"
#include "support/Fixtures.h"
#include "support/PauseLog.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace InterruptedWriteTests {

namespace fs = std::filesystem;
using morvu::Json;
using morvu::test::FakeService;
using morvu::test::readFile;
using morvu::test::TempDir;
using Names = std::vector<std::string>;

using InterruptedWrites = morvu::test::ToolTest;

// One file the tool writes, and the run that writes it.
struct Written {
    std::string what;
    std::string file;                                    // relative to the working folder
    std::function<void(FakeService&)> serve;             // the service's answers (the CDN's too)
    std::function<void(const TempDir&)> before;          // the folder as the run finds it
    std::vector<std::string> words;
    std::optional<std::string> old;                      // what is at `file` before the run
};

const std::string appsAnswer = R"({"apps":[
  {"id":1234567,"name":"Koala Notes","bundleId":"com.example.koala","appReview":[],"waitingRelease":[]},
  {"id":7654321,"name":"Harbor","bundleId":"com.example.harbor","appReview":[],"waitingRelease":[]}]})";

const std::string listingAnswer = R"({
  "primaryLocale": "en-US", "contentRights": "doesnotusethirdpartycontent",
  "versions": [{
    "versionId": "v-ios-12", "platform": "ios", "version": "1.2", "state": "prepareforsubmission",
    "releaseType": "manual", "copyright": "2026 Quillon Works", "build": {"buildId": "b45", "number": "45"},
    "editable": true,
    "texts": [{"locale": "en-US", "description": "A calm notebook.", "keywords": "notes,calm", "whatsNew": "Faster sync."}]
  }],
  "infos": [{"texts": [{"locale": "en-US", "name": "Quillon", "subtitle": "Quiet notes"}]}]})";

std::string screenshot(unsigned seed) { return morvu::test::pngHeader(1320, 2868) + morvu::test::noise(200'000, seed); }

void serveAssets(FakeService& service) {
    service.on("GET", "/v1/apps/1234567/versions").json(200, morvu::test::Answers::preparedAndLive);
    service.on("GET", "/v1/apps/1234567/assets/sizes").json(200, morvu::test::Answers::iphoneScreenshots);
    const Json display{{"kind", "screenshots"},
                       {"group", "IPHONE_69"},
                       {"assets", Json::array({Json{{"assetId", "S1"}, {"url", service.url() + "/cdn/s1.png"}}})}};
    service.on("GET", "/v1/apps/1234567/versions/v-ios-20/assets")
        .json(200, Json{{"languages", Json::array({Json{{"locale", "en-US"}, {"displays", Json::array({display})}}})}}.dump());
    service.on("GET", "/cdn/s1.png").body("image/png", screenshot(1));
}

void serveSignIn(FakeService& service) {
    service.on("POST", "/v1/auth/device")
        .json(200, R"({"deviceCode":"dc","userCode":"CICI-0001","verificationUriComplete":"https://morvu.example/approve/x","expiresIn":600,"interval":1})");
    service.on("POST", "/v1/auth/token")
        .json(200, R"({"token":"ci-token-value","grant":{"name":"CI","client":"morvu-cli 1.1.2","scopes":["apps"],"appIds":[1234567]}})");
    service.on("POST", "/v1/auth/logout").json(200, "{}");
}

void serveFeedback(FakeService& service) {
    const Json page{{"feedback",
                     {{{"feedbackId", "f1"},
                       {"kind", "screenshot"},
                       {"createdAt", "2026-03-10T18:05:00Z"},
                       {"comment", "Map is blank"},
                       {"build", {{"platform", "ios"}, {"version", "1.2"}, {"number", "45"}}},
                       {"screenshots", {{{"url", service.url() + "/shots/one.jpg"}}}}}}},
                    {"screenshots", 1},
                    {"crashes", 0}};
    service.on("GET", "/v1/apps/1234567/testflight/feedback").json(200, page.dump());
    service.on("GET", "/shots/one.jpg").body("image/jpeg", "JPEG " + morvu::test::noise(100'000, 7));
}

// An offer of `count` one-time codes to download (500: about 12 KB; 25,000: about 550 KB).
void serveOfferCodes(FakeService& service, int count = 500) {
    const std::string offers = "/v1/apps/1234567/products/pro.monthly/offers";
    service.on("GET", offers)
        .json(200, R"({"offers":[{"offerId":"o1","name":"Summer Sale","active":true,"eligibilities":["new"],"codes":[
                      {"id":"live","active":true,"created":"2026-02-01T00:00:00Z"}]}]})");
    std::string csv = "Code,Expiration Date\n";
    for (int i = 0; i < count; ++i) csv += "C0DE" + std::to_string(100000 + i) + ",2026-12-31\n";
    service.on("POST", offers + "/o1/codes/live/download").body("text/csv", csv);
}

void gitRepo(const TempDir& dir) { fs::create_directories(dir.path() / ".git"); }

// Daroro moves de to 80% of Apple's match.
void serveDaroro(FakeService& service) {
    service.on("GET", "/v1/apps/1234567/daroro")
        .json(200, R"({"product":"pro","products":[{"productId":"pro","name":"Pro"}],
            "settings":{"index":"worldbank","strength":0.8,"tolerance":0.15,"zones":true},
            "base":{"storefront":"us","currency":"USD","amount":9.99},
            "storefronts":[
              {"storefront":"de","currency":"EUR","price":9.99,"match":9.99,"target":7.99,"multiplier":0.8,"zone":"C","change":-0.2},
              {"storefront":"us","currency":"USD","price":9.99,"match":9.99,"multiplier":1.0,"zone":"B"}]})");
}

std::vector<Written> writers() {
    const std::string shot = "metadata/screenshots/en-US/iPhone 6.9/01.jpg";
    const std::string oldShot = screenshot(2);
    const std::string oldLink = R"({"appId":7654321,"bundleId":"com.example.harbor"})";
    const std::string oldListing = "{\n  \"description\": \"Hand-written.\"\n}\n";
    const std::string oldRelease = "{\n  \"releaseType\": \"after-approval\"\n}\n";
    const std::string oldPricing = "{\"pro\": {\"se\": 4.990}}\n";
    return {
        {"the link file",
         "morvu.json",
         [](FakeService& s) { s.on("GET", "/v1/apps").json(200, appsAnswer); },
         [oldLink](const TempDir& d) {
             gitRepo(d);
             d.write("morvu.json", oldLink);
         },
         {"link", "koala"},
         oldLink},
        {"a listing file",
         "metadata/listing/en-US.json",
         [](FakeService& s) { s.on("GET", "/v1/apps/1234567/listing").json(200, listingAnswer); },
         [oldListing](const TempDir& d) {
             gitRepo(d);
             d.write("metadata/listing/en-US.json", oldListing);
         },
         {"metadata", "pull", "--force", "--app", "1234567"},
         oldListing},
        {"release settings",
         "metadata/releases/1.2/release.json",
         [](FakeService& s) { s.on("GET", "/v1/apps/1234567/listing").json(200, listingAnswer); },
         [oldRelease](const TempDir& d) {
             gitRepo(d);
             d.write("metadata/releases/1.2/release.json", oldRelease);
         },
         {"metadata", "pull", "--force", "--app", "1234567"},
         oldRelease},
        {"the pricing file",
         "metadata/pricing.json",
         serveDaroro,
         [oldPricing](const TempDir& d) {
             gitRepo(d);
             d.write("metadata/pricing.json", oldPricing);
         },
         {"prices", "daroro", "pro", "--app", "1234567", "--write"},
         oldPricing},
        {"a pulled screenshot",
         shot,
         serveAssets,
         [shot, oldShot](const TempDir& d) {
             gitRepo(d);
             d.write(shot, oldShot);
         },
         {"assets", "pull", "--force", "--app", "1234567"},
         oldShot},
        {"the pulled-assets record, new",
         "metadata/screenshots/pulled.json",
         serveAssets,
         gitRepo,
         // A run killed after the screenshot was placed and before its record leaves a folder that
         // differs from App Store Connect's record: the next pull asks for --force.
         {"assets", "pull", "--force", "--app", "1234567"},
         std::nullopt},
        {"an offer-code file",
         "codes.csv",
         [](FakeService& s) { serveOfferCodes(s); },
         [](const TempDir& d) { d.write("codes.csv", "Code\nOLD1\n"); },
         {"offer-codes", "download", "pro.monthly", "--app", "1234567", "--offer", "summer sale", "--file", "codes.csv",
          "--force"},
         "Code\nOLD1\n"},
        {"a CI token file",
         "ci.token",
         serveSignIn,
         [](const TempDir& d) { d.write("ci.token", "old-token"); },
         {"ci", "token", "--scopes", "apps", "--file", "ci.token", "--force", "--app", "1234567"},
         "old-token"},
        {"a feedback note",
         "notes/screenshot-f1.txt",
         serveFeedback,
         [](const TempDir& d) { d.write("notes/screenshot-f1.txt", "old note"); },
         {"testflight", "feedback", "--save", "notes", "--app", "1234567"},
         "old note"},
        {"a feedback screenshot",
         "notes/screenshot-f1-1.jpg",
         serveFeedback,
         [](const TempDir& d) { d.write("notes/screenshot-f1-1.jpg", "old shot"); },
         {"testflight", "feedback", "--save", "notes", "--app", "1234567"},
         "old shot"},
    };
}

// The run of `written` in `folder`, against a service of its own; sent `signal` where it writes
// `stopAt`. Its temporary folder (TMPDIR) is `temporary`, else one of its own.
morvu::test::RunResult run(const Written& written, const TempDir& folder, std::optional<std::string> stopAt,
                           int signal = SIGKILL, const TempDir* temporary = nullptr) {
    FakeService service;
    written.serve(service);
    TempDir own;
    morvu::test::PauseLog pauses; // on manual time: a sign-in's polls take no real time
    morvu::test::Run tool(written.words);
    tool.service(service)
        .token("t")
        .cwd(folder.path())
        .env("TMPDIR", (temporary ? *temporary : own).path().string())
        .env(pauses.variable(), pauses.file());
    if (stopAt) tool.env("MORVU_TEST_STOP_WRITING", *stopAt).signalWhenStopped(signal);
    return tool.go();
}

// The temporary files below the folder: what a writer left.
Names temporaries(const fs::path& folder) {
    Names found;
    for (const auto& path : morvu::test::pathsBelow(folder))
        if (path.ends_with(".tmp")) found.push_back(path);
    return found;
}

// Kills a run of `written` in the middle of writing its file, then runs it again.
void killAndRunAgain(const Written& written) {
    SCOPED_TRACE(written.what);
    {
        const std::string name = fs::path(written.file).filename().string();

        // What an uninterrupted run writes.
        TempDir clean;
        written.before(clean);
        const auto cleanRun = run(written, clean, std::nullopt);
        ASSERT_EQ(cleanRun.exit, 0) << cleanRun.err;
        const std::string fresh = readFile(clean.path() / written.file);
        ASSERT_NE(std::optional<std::string>(fresh), written.old) << "the run writes something new";

        TempDir folder;
        written.before(folder);
        const auto killed = run(written, folder, name);
        ASSERT_TRUE(killed.killedAtStop) << "the run never wrote " << written.file << ": exit " << killed.exit << "\n"
                                         << killed.err;
        EXPECT_EQ(killed.signal, SIGKILL);
        if (written.old)
            EXPECT_TRUE(readFile(folder.path() / written.file) == *written.old) << "the old file, byte for byte";
        else
            EXPECT_FALSE(fs::exists(fs::symlink_status(folder.path() / written.file))) << "no file at all";
        // The kill came in the middle of a write: its temporary file is still there.
        const Names left = temporaries(folder.path());
        ASSERT_EQ(left.size(), 1u) << ::testing::PrintToString(left);
        EXPECT_TRUE(fs::path(left[0]).filename().string().starts_with("." + name + ".")) << left[0];

        const auto again = run(written, folder, std::nullopt);
        ASSERT_EQ(again.exit, 0) << again.err;
        EXPECT_TRUE(readFile(folder.path() / written.file) == fresh) << "the new file, byte for byte";
        EXPECT_EQ(temporaries(folder.path()), Names{}) << "the next run leaves no temporary file behind";
    }
}

TEST_F(InterruptedWrites, AKilledWriteLeavesTheOldFileAndTheNextRunTheNewOneAndNoTemporaryFile) {
    for (const Written& written : writers()) killAndRunAgain(written);
}

// Ctrl-C, Ctrl-\, a kill or a closed terminal in the middle of a write: the tool ends as that
// signal ends a program, and the temporary file goes with it, as does whatever the run keeps in
// the temporary folder (the pull's downloads). The file is the old one, or the new one whole when
// the write got to its end first; files written before it stay. Each writer meets one of the four
// signals, in turn.
TEST_F(InterruptedWrites, ASignalInTheMiddleOfAWriteEndsTheToolAndLeavesNoTemporaryFile) {
    const int signals[] = {SIGINT, SIGTERM, SIGQUIT, SIGHUP};
    const std::vector<Written> all = writers();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Written& written = all[i];
        const int signal = signals[i % std::size(signals)];
        SCOPED_TRACE(written.what + ", " + sigabbrev_np(signal));
        const std::string name = fs::path(written.file).filename().string();

        TempDir clean;
        written.before(clean);
        ASSERT_EQ(run(written, clean, std::nullopt).exit, 0);
        const std::string fresh = readFile(clean.path() / written.file);

        TempDir folder, temporary;
        written.before(folder);
        const auto ended = run(written, folder, name, signal, &temporary);
        ASSERT_TRUE(ended.killedAtStop) << "the run never wrote " << written.file << ": exit " << ended.exit << "\n"
                                        << ended.err;
        EXPECT_EQ(ended.signal, signal) << "exit " << ended.exit << "\n" << ended.err;
        EXPECT_EQ(temporaries(folder.path()), Names{});
        EXPECT_EQ(morvu::test::pathsBelow(temporary.path()), Names{}) << "nothing left in the temporary folder";
        const fs::path file = folder.path() / written.file;
        if (fs::exists(fs::symlink_status(file))) {
            const std::string now = readFile(file);
            EXPECT_TRUE(std::optional<std::string>(now) == written.old || now == fresh) << "the old file or the new one";
        } else {
            EXPECT_FALSE(written.old) << "the old file stays";
        }
    }
}

// The release settings are written after the listing: stopped there, the listing is in place.
TEST_F(InterruptedWrites, FilesWrittenBeforeTheSignalStay) {
    const std::vector<Written> all = writers();
    const auto release = std::find_if(all.begin(), all.end(), [](const Written& w) { return w.what == "release settings"; });
    ASSERT_NE(release, all.end());
    TempDir clean;
    release->before(clean);
    ASSERT_EQ(run(*release, clean, std::nullopt).exit, 0);

    TempDir folder;
    release->before(folder);
    const auto ended = run(*release, folder, "release.json", SIGINT);
    ASSERT_TRUE(ended.killedAtStop);
    EXPECT_EQ(ended.signal, SIGINT);
    const std::string listing = "metadata/listing/en-US.json";
    EXPECT_TRUE(readFile(folder.path() / listing) == readFile(clean.path() / listing)) << "the pulled listing";
    EXPECT_EQ(temporaries(folder.path()), Names{});
}

// Past the file-size limit (ulimit -f) a write fails like any other, instead of the limit's
// signal ending the tool without a word, and nothing of it is left: not half of the codes, nor
// a temporary file in the repository.
TEST_F(InterruptedWrites, AWritePastTheFileSizeLimitFailsAndLeavesNothing) {
    struct Limited {
        std::string what;
        std::vector<std::string> words;
        std::function<void(FakeService&)> serve;
        std::function<void(const TempDir&)> before;
        unsigned long long limit;
        std::string message; // what standard error says
        std::string file;    // what is not there after it
    };
    const std::vector<Limited> cases{
        {"550 KB of codes under a 100 KB limit",
         {"offer-codes", "download", "pro.monthly", "--offer", "summer sale", "--file", "c.csv", "--app", "1234567"},
         [](FakeService& s) { serveOfferCodes(s, 25'000); },
         [](const TempDir&) {},
         100 * 1024,
         "Couldn't write c.csv.",
         "c.csv"},
        {"a listing under a limit of 0",
         {"metadata", "pull", "--app", "1234567"},
         [](FakeService& s) { s.on("GET", "/v1/apps/1234567/listing").json(200, listingAnswer); },
         gitRepo,
         0,
         "File too large",
         "metadata/listing/en-US.json"},
        {"a downloaded screenshot, copied in under a 100 KB limit",
         {"assets", "pull", "--app", "1234567"},
         serveAssets,
         gitRepo,
         100 * 1024,
         "File too large",
         "metadata/screenshots/en-US/iPhone 6.9/01.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeService service;
        c.serve(service);
        TempDir folder, temporary;
        c.before(folder);
        const auto result = morvu::test::Run(c.words)
                                .service(service)
                                .token("t")
                                .cwd(folder.path())
                                .env("TMPDIR", temporary.path().string())
                                .fileSizeLimit(c.limit)
                                .go();
        EXPECT_EQ(result.signal, 0) << "ended by signal " << result.signal;
        EXPECT_EQ(result.exit, 1) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_FALSE(fs::exists(fs::symlink_status(folder.path() / c.file))) << c.file;
        EXPECT_EQ(temporaries(folder.path()), Names{});
    }
}

// What is not ours stays, even when it is named like a temporary file of the writer's.
TEST_F(InterruptedWrites, OnlyTheWritersOwnLeftoversAreRemoved) {
    const std::vector<Written> all = writers();
    const Written& link = all.front();
    TempDir folder;
    link.before(folder);
    const Names others{".morvu.json.tmp", ".morvu.json.ABCDEFGH.tmp", ".other.json.abcdefgh.tmp", "morvu.json.abcdefgh.tmp"};
    for (const auto& other : others) folder.write(other, "not ours");
    fs::create_directory(folder.path() / ".morvu.json.abcd1234.tmp"); // a folder, never removed

    const auto killed = run(link, folder, "morvu.json");
    ASSERT_TRUE(killed.killedAtStop);
    ASSERT_EQ(run(link, folder, std::nullopt).exit, 0);
    Names expected{".git", ".morvu.json.abcd1234.tmp", "morvu.json"};
    expected.insert(expected.end(), others.begin(), others.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(morvu::test::entryNames(folder.path()), expected);
}

} // namespace InterruptedWriteTests
