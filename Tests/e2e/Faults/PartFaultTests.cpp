// Apple's upload host misbehaving under every kind of upload the tool makes: each fault ends with
// the parts retried and the file at Apple byte for byte, or with the part's failure and nothing
// committed. Never a crash, never "done" for an upload that wasn't.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Fields.h"
#include "MorvuCLI/Core/Json.h"
#include "support/Answers.h"
#include "support/FakeService.h"
#include "support/FileBytes.h"
#include "support/Fixtures.h"
#include "support/PauseLog.h"
#include "support/Run.h"
#include "support/UploadHost.h"
#include "unit/TestFlight/IpaFiles.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace PartFaultTests {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using morvu::Json;
using morvu::test::FakeService;
using morvu::test::Route;
using morvu::test::RunResult;
using morvu::test::TempDir;
using morvu::test::UploadHost;
using Millis = std::vector<std::chrono::milliseconds>;

using PartFaults = morvu::test::ToolTest;

// Parts of this many bytes: every file below takes at least three, and the faults hit the second.
constexpr std::uint64_t partLength = 16 * 1024;
constexpr std::size_t faulty = 1;

Json partList(const std::vector<morvu::UploadPart>& parts) {
    Json list = Json::array();
    for (const auto& part : parts) list.push_back(morvu::Json(morvu::encodeFields(part)));
    return list;
}

// One upload of one kind: the service's answers around it, Apple's upload host, the file and the
// command that sends it.
struct Upload {
    FakeService service;
    std::unique_ptr<UploadHost> host;
    fs::path file;
    fs::path cwd;
    std::vector<std::string> words;
    std::string commitMethod; // the request that tells the service the upload is done
    std::string commitPath;

    std::vector<morvu::UploadPart> plan() {
        host = std::make_unique<UploadHost>(service, fs::file_size(file));
        return host->plan(partLength);
    }
    bool committed() const { return !service.requests(commitMethod, commitPath).empty(); }
};

// An asset push of one screenshot with these bytes, planned in parts of that length.
std::vector<morvu::UploadPart> pushSetup(Upload& upload, const TempDir& dir, const std::string& bytes,
                                         std::uint64_t length) {
    fs::create_directories(dir.path() / ".git");
    upload.file = dir.write("metadata/screenshots/en-US/iPhone 6.9/1.png", bytes);
    upload.cwd = dir.path();
    upload.words = {"assets", "screenshots", "push", "--app", "1234567"};
    upload.commitMethod = "POST";
    upload.commitPath = "/v1/apps/1234567/versions/v-ios-20/assets/commit";
    auto& service = upload.service;
    service.on("GET", "/v1/apps/1234567/versions").json(200, morvu::test::Answers::preparedAndLive);
    service.on("GET", "/v1/apps/1234567/assets/sizes").json(200, morvu::test::Answers::iphoneScreenshots);
    upload.host = std::make_unique<UploadHost>(service, bytes.size());
    const auto parts = upload.host->plan(length);
    service.on("POST", "/v1/apps/1234567/versions/v-ios-20/assets")
        .json(200, morvu::test::Answers::oneScreenshotAdded(morvu::test::md5sum(upload.file), parts));
    service.on("POST", "/v1/apps/1234567/assets/uploaded").json(200, "{}");
    service.on("POST", upload.commitPath).json(200, "{}");
    return parts;
}

// Each caller of the part uploader, set up in a folder of its own.
struct Caller {
    std::string name;
    std::function<void(Upload&, const TempDir&)> prepare;
};

const std::vector<Caller>& callers() {
    static const std::vector<Caller> all{
        {"assets push",
         [](Upload& upload, const TempDir& dir) {
             pushSetup(upload, dir, morvu::test::pngHeader(1320, 2868) + morvu::test::noise(40'000, 11), partLength);
         }},
        {"builds upload",
         [](Upload& upload, const TempDir& dir) {
             namespace Ipa = morvu::test::IpaFiles;
             upload.file = dir.path() / "App.ipa";
             Ipa::writeZip(upload.file, {{"Payload/App.app/Info.plist", Ipa::infoPlist("1.2", "45", {"iPhoneOS"})},
                                         {"Payload/App.app/App", morvu::test::noise(40'000, 12), true}});
             upload.cwd = dir.path();
             upload.words = {"builds", "upload", upload.file.string(), "--app", "1234567"};
             upload.commitMethod = "POST";
             upload.commitPath = "/v1/apps/1234567/testflight/uploads/up-1/commit";
             auto& service = upload.service;
             const auto parts = upload.plan();
             service.on("POST", "/v1/apps/1234567/testflight/uploads")
                 .json(200, Json{{"uploadId", "up-1"}, {"parts", partList(parts)}}.dump());
             service.on("GET", "/v1/apps/1234567/testflight/builds/wait").json(200, R"({"cursor":"c0"})");
             service.on("POST", upload.commitPath).json(200, R"({"result":{"uploadId":"up-1"}})");
         }},
        {"product review screenshot",
         [](Upload& upload, const TempDir& dir) {
             upload.file = dir.write("shot.png", morvu::test::pngHeader(1242, 2688) + morvu::test::noise(40'000, 13));
             upload.cwd = dir.path();
             upload.words = {"products", "review-screenshot", "pro.monthly", upload.file.string(), "--app", "1234567"};
             upload.commitMethod = "POST";
             upload.commitPath = "/v1/apps/1234567/products/pro.monthly/screenshot/F1/commit";
             const auto parts = upload.plan();
             upload.service.on("POST", "/v1/apps/1234567/products/pro.monthly/screenshot")
                 .json(200, Json{{"fileId", "F1"}, {"parts", partList(parts)}}.dump());
             upload.service.on("POST", upload.commitPath).json(200, R"({"waits":false})");
         }},
        {"event card",
         [](Upload& upload, const TempDir& dir) {
             upload.file = dir.write("card.png", morvu::test::pngHeader(1920, 1080) + morvu::test::noise(40'000, 14));
             upload.cwd = dir.path();
             upload.words = {"events", "card", "Winter Climb", upload.file.string(), "--language", "en-US",
                             "--app", "1234567"};
             upload.commitMethod = "PUT";
             upload.commitPath = "/v1/apps/1234567/events/Winter%20Climb/media";
             auto& service = upload.service;
             service.on("GET", "/v1/apps/1234567/assets/sizes").json(200, R"({"eventcard": [
                 {"group": "EVENT_CARD_LARGE", "name": "Large", "device": "all", "platform": "ios", "max": 1,
                  "images": [{"minWidth": 1920, "maxWidth": 1920, "minHeight": 1080, "maxHeight": 1080}]}]})");
             const auto parts = upload.plan();
             const Json plan{{"assetId", "A1"},
                             {"upload", {{"assetId", "A1"}, {"parts", partList(parts)}}},
                             {"locales", Json::array({"en-US"})}};
             service.on("POST", upload.commitPath).json(200, plan.dump());
             service.on("POST", "/v1/apps/1234567/assets/uploaded").json(200, "{}");
             service.on("PUT", upload.commitPath).json(200, R"({"waits":false})");
         }},
    };
    return all;
}

// How one fault ends.
struct Ending {
    int exit = 0;
    std::string message;     // what standard error holds when it fails
    Millis pauses;           // what the run asked its clock for (on manual time)
    int requestsForPart = 0; // how many times the faulty part was sent
};

struct Fault {
    std::string what;
    std::function<void(Route&, UploadHost&)> script; // the answers of the faulty part
    Ending ending;
    // Runs on a clock sped up this much instead of manual time: for time-outs, which the
    // transport measures as time passes. Even sped up, the transport's measure of a stalled
    // transfer spans a few real seconds, so the slowest fault runs for one caller only.
    double speed = 0;
    bool firstCallerOnly = false;
};

// The answer that takes the faulty part at last.
void took(Route& route, UploadHost& host) { route.handler(host.taking(faulty)); }

// The faults, with the messages they end with for a file of that name.
std::vector<Fault> faults(const std::string& name) {
    const std::string refused = "Apple took no part of " + name;
    return {
        {"a 429 with Retry-After is tried again after the uploader's own pause",
         [](Route& r, UploadHost& h) {
             r.status(429).header("Retry-After", "3600").then();
             took(r, h);
         },
         {0, "", {3s}, 2}},
        {"a 500 is tried again",
         [](Route& r, UploadHost& h) {
             r.status(500).body("text/html", "<html><body>Internal error</body></html>").then();
             took(r, h);
         },
         {0, "", {3s}, 2}},
        {"a 503 twice is tried a third time",
         [](Route& r, UploadHost& h) {
             r.status(503).then().status(503).then();
             took(r, h);
         },
         {0, "", {3s, 6s}, 3}},
        {"a 503 three times fails the part and commits nothing",
         [](Route& r, UploadHost&) { r.status(503); },
         {9, refused + " (503).\n", {3s, 6s}, 3}},
        {"a connection dropped while the part is sent is tried again",
         [](Route& r, UploadHost& h) {
             r.dropWhileSending().then();
             took(r, h);
         },
         {0, "", {3s}, 2}},
        {"a connection dropped after the part, before any answer, is tried again",
         [](Route& r, UploadHost& h) {
             r.drop().then();
             took(r, h);
         },
         {0, "", {3s}, 2}},
        {"an answer cut short of its length is tried again",
         [](Route& r, UploadHost& h) {
             r.body("text/plain", std::string(64, 'x')).cutAfter(10).then();
             took(r, h);
         },
         {0, "", {3s}, 2}},
        {"a part answered past the idle time-out is tried again",
         [](Route& r, UploadHost& h) {
             r.delay(20s).then();
             took(r, h);
         },
         {0, "", {}, 2},
         300},
        {"a part never answered within the idle time-out fails after three attempts",
         [](Route& r, UploadHost&) { r.delay(20s); },
         {9, "Couldn't send " + name + " to Apple: Timeout was reached.\n", {}, 3},
         300,
         true},
    };
}

void everyFault(std::size_t callerIndex) {
    const Caller& caller = callers().at(callerIndex);
    const std::size_t count = faults("").size();
    for (std::size_t i = 0; i < count; ++i) {
        if (faults("").at(i).firstCallerOnly && callerIndex > 0) continue;
        TempDir dir;
        Upload upload;
        caller.prepare(upload, dir);
        const Fault named = faults(upload.file.filename().string()).at(i);
        SCOPED_TRACE(caller.name + ": " + named.what);
        Route& route = upload.host->answers(faulty);
        named.script(route, *upload.host);

        morvu::test::PauseLog pauses;
        morvu::test::Run run(upload.words);
        run.service(upload.service).token("t").cwd(upload.cwd);
        if (named.speed > 0)
            run.env("MORVU_CLOCK_SPEED", std::to_string(static_cast<int>(named.speed)));
        else
            run.env(pauses.variable(), pauses.file());
        const RunResult result = run.go();

        const Ending& ending = named.ending;
        EXPECT_EQ(result.signal, 0);
        EXPECT_EQ(upload.host->requestsFor(faulty), ending.requestsForPart);
        if (named.speed == 0) {
            EXPECT_EQ(pauses.taken(), ending.pauses);
        }
        EXPECT_EQ(upload.host->problems(), std::vector<std::string>{});
        if (ending.exit == 0) {
            EXPECT_EQ(result.exit, 0) << result.err;
            EXPECT_TRUE(upload.host->bytes() == morvu::test::readFile(upload.file)) << "Apple has the file byte for byte";
            EXPECT_TRUE(upload.committed());
        } else {
            EXPECT_EQ(result.exit, ending.exit);
            EXPECT_TRUE(result.err.ends_with(ending.message)) << result.err;
            EXPECT_FALSE(upload.committed()) << "nothing is committed after a failed part";
            EXPECT_EQ(result.out.find("\u2713"), std::string::npos) << result.out;
            EXPECT_EQ(result.err.find("\u2713"), std::string::npos) << result.err;
        }
    }
}

TEST_F(PartFaults, AssetPush) { everyFault(0); }
TEST_F(PartFaults, BuildUpload) { everyFault(1); }
TEST_F(PartFaults, ProductReviewScreenshot) { everyFault(2); }
TEST_F(PartFaults, EventCard) { everyFault(3); }

// A file that shrinks while a part of it is on its way: the bytes sent fall short of the part's
// announced length. Sending the part again can't mend that, so the upload fails at once, as a
// changed file, and nothing is committed.
TEST_F(PartFaults, AFileThatShrinksWhileAPartIsSentFailsAtOnce) {
    TempDir dir;
    Upload upload;
    // One part larger than any connection's buffers, so the send is still reading the file when
    // the host, having seen only the part's head, cuts the file short.
    const std::string bytes = morvu::test::pngHeader(1320, 2868) + morvu::test::noise(24u << 20, 15);
    ASSERT_EQ(pushSetup(upload, dir, bytes, bytes.size()).size(), 1u);
    const fs::path file = upload.file;
    auto sent = std::make_shared<std::atomic<int>>(0);
    upload.host->answers(0)
        .beforeBody([file, sent] {
            if (++*sent == 1) fs::resize_file(file, 1u << 20);
        })
        .handler(upload.host->taking(0));

    morvu::test::PauseLog pauses;
    auto result = morvu::test::Run(upload.words)
                      .service(upload.service)
                      .token("t")
                      .cwd(upload.cwd)
                      .env(pauses.variable(), pauses.file())
                      .go();
    EXPECT_EQ(result.exit, 1);
    EXPECT_TRUE(result.err.ends_with("1.png changed while it was being sent.\n")) << result.err;
    EXPECT_EQ(*sent, 1) << "not sent again";
    EXPECT_EQ(pauses.taken(), Millis{});
    EXPECT_EQ(upload.host->taken(), 0);
    EXPECT_FALSE(upload.committed());
    EXPECT_EQ(result.out.find("\u2713"), std::string::npos) << result.out;
}

} // namespace PartFaultTests
