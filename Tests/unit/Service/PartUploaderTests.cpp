/*
 * Tests `PartUploader::send`, which reads planned byte ranges of a file and sends each one to its
 * own URL, with a limit on how many are in flight at once. The target is an `UploadHost` mounted
 * on a `FakeService`. The tests check several things: that the host can rebuild the file and sees
 * only the planned headers, and that concurrency and progress reports follow the limit. Bad
 * ranges, URLs or headers must fail before any request. Apple's answers are retried after 3s and
 * then 6s pauses on manual time, up to three tries. The first failure, or a stop request, ends the
 * whole send.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Core/Program.h"
#include "MorvuCLI/Service/Http.h"
#include "MorvuCLI/Service/PartUploader.h"
#include "support/FakeService.h"
#include "support/FileBytes.h"
#include "support/Fixtures.h"
#include "support/UploadHost.h"

namespace morvu::PartUploaderTests {
namespace {

using namespace std::chrono_literals;
using test::FakeService;
using test::TempDir;
using test::UploadHost;
using Pauses = std::vector<std::chrono::milliseconds>;

std::string noise(std::size_t size) { return test::noise(size, 7); }

// The error a send throws, as a CLIError; fails the test when it throws nothing or something else.
CLIError failureOf(const std::function<void()>& send) {
    try {
        send();
    } catch (const CLIError& error) {
        return error;
    }
    ADD_FAILURE() << "expected a CLIError";
    return CLIError(CLIError::Kind::usage, "none");
}

// A file of 1 MiB plus 123 bytes, cut into 256 KiB parts, gives four full parts and one of 123
// bytes: five in all. Progress reports count finished parts against that total.
TEST(PartUploader, SendsEveryPartAsPlannedAndTheHostCanPutTheFileBackTogether) {
    TempDir dir;
    auto file = dir.write("preview.mov", noise((1 << 20) + 123));
    FakeService service;
    UploadHost host(service, std::filesystem::file_size(file));
    auto parts = host.plan(256 << 10, {{"Content-Type", "video/quicktime"}, {"x-amz-meta-part", "a b"}});
    ASSERT_EQ(parts.size(), 5u);
    host.gather(4);

    std::vector<std::pair<int, int>> told;
    PartUploader::send(file, parts, 4, [&](int finished, int all) { told.emplace_back(finished, all); });

    EXPECT_EQ(host.problems(), std::vector<std::string>{});
    EXPECT_EQ(host.taken(), 5);
    // With `gather(4)` the test expects the limit of four passed to `send` to be reached, and
    // never exceeded.
    EXPECT_EQ(host.mostInFlight(), 4);
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}}));
    auto back = dir.path() / "reassembled.mov";
    dir.write("reassembled.mov", host.bytes());
    // cmp prints nothing and exits 0 only for identical files.
    EXPECT_EQ(Program::output("cmp", {file.string(), back.string()}), "");
}

// An empty header map in the plan means the request carries only `Content-Length` and `Host`, with
// no headers added by the transport itself.
TEST(PartUploader, APartWithoutHeadersCarriesNoneOfTheTransportsOwn) {
    TempDir dir;
    auto file = dir.write("01.png", noise(1000));
    FakeService service;
    UploadHost host(service, 1000);
    auto parts = host.plan(1000, {});

    PartUploader::send(file, parts, 4);

    EXPECT_EQ(host.problems(), std::vector<std::string>{});
    auto sent = service.requests().at(0);
    std::vector<std::string> names;
    for (const auto& [name, value] : sent.headers) names.push_back(name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Content-Length", "Host"}));
}

// The path does not exist, yet an empty plan neither fails nor calls the progress callback, so the
// file is never opened.
TEST(PartUploader, AnEmptyPlanTouchesNothing) {
    FakeService service;
    bool told = false;
    PartUploader::send("/no/such/folder/01.png", {}, 4, [&](int, int) { told = true; });
    EXPECT_FALSE(told);
    EXPECT_TRUE(service.requests().empty());
}

// A limit of 0 or -3 behaves like 1, and the file still arrives whole.
TEST(PartUploader, ALimitBelowOneSendsOnePartAtATime) {
    for (int limit : {0, -3, 1}) {
        TempDir dir;
        auto file = dir.write("01.png", noise(4000));
        FakeService service;
        UploadHost host(service, 4000);
        PartUploader::send(file, host.plan(1000), limit);
        EXPECT_EQ(host.mostInFlight(), 1) << limit;
        EXPECT_EQ(host.bytes(), test::readFile(file)) << limit;
    }
}

TEST(PartUploader, APartOutsideTheFileFailsBeforeAnythingIsSent) {
    TempDir dir;
    auto file = dir.path() / "shots" / "01.png";
    dir.write("shots/01.png", noise(100));
    struct Case {
        std::int64_t offset, length;
        std::string message;
    };
    const std::string changed = "01.png changed while it was being sent.";
    const std::string impossible = "The upload plan asks for a part of 01.png that can't be in any file.";
    // Ranges that reach past 100 bytes, including a zero length and two `INT64_MAX` values whose
    // sum overflows, count as the file having changed. Negative offsets or lengths are reported as
    // impossible. Every case fails before a request.
    for (const auto& c : std::vector<Case>{{90, 11, changed},
                                           {101, 1, changed},
                                           {0, 0, changed},
                                           {INT64_MAX, INT64_MAX, changed},
                                           {-1, 10, impossible},
                                           {0, -10, impossible}}) {
        FakeService service;
        UploadHost host(service, 100);
        auto parts = host.plan(100);
        parts[0].offset = c.offset;
        parts[0].length = c.length;
        auto error = failureOf([&] { PartUploader::send(file, parts, 4); });
        EXPECT_EQ(error.description(), c.message) << c.offset << "+" << c.length;
        EXPECT_EQ(error.kind(), CLIError::Kind::failed);
        EXPECT_TRUE(service.requests().empty());
    }
}

// A missing file and a directory surface as `filesystem_error`, not as `CLIError`, and nothing is
// sent.
TEST(PartUploader, AFileThatCantBeOpenedGivesTheSystemsError) {
    TempDir dir;
    FakeService service;
    UploadHost host(service, 10);
    EXPECT_THROW(PartUploader::send(dir.path() / "gone.png", host.plan(10), 4), std::filesystem::filesystem_error);
    EXPECT_THROW(PartUploader::send(dir.path(), host.plan(10), 4), std::filesystem::filesystem_error);
    EXPECT_TRUE(service.requests().empty());
}

// Four cases fail as `failed`, with no request and no pause: a host other than the fake service, a
// non-HTTP scheme, a header value with CR LF, and a header name with a space.
TEST(PartUploader, APartThatCantBeSentAsPlannedFailsWithoutRetrying) {
    TempDir dir;
    auto file = dir.write("01.png", noise(10));
    Clock::ManualTime clock;
    struct Case {
        std::string url;
        std::map<std::string, std::string> headers;
    };
    FakeService service;
    for (const auto& c : std::vector<Case>{{"http://upload.example.com/p1", {}},
                                           {"ftp://127.0.0.1/p1", {}},
                                           {service.url() + "/apple/upload/0", {{"x-amz-date", "1\r\nAuthorization: x"}}},
                                           {service.url() + "/apple/upload/0", {{"bad name", "1"}}}}) {
        UploadPart part{"PUT", c.url, 0, 10, c.headers};
        auto error = failureOf([&] { PartUploader::send(file, {part}, 4); });
        EXPECT_EQ(error.kind(), CLIError::Kind::failed) << c.url;
        EXPECT_TRUE(error.description().starts_with("Couldn't send 01.png to Apple: ")) << error.description();
    }
    EXPECT_TRUE(service.requests().empty());
    EXPECT_EQ(clock.pauses(), Pauses{});
}

// Only part 1 of three is scripted. Retryable answers pause 3s and then 6s, for at most three
// tries. A 302 is retried once and then taken, while 403 and 404 fail at once. After three tries
// the message names the last status, as in 429 for dropped, 500, 429. Part 2 is never asked,
// because the limit is 1.
TEST(PartUploader, ApplesAnswersAreRetriedOrNotAsTheyDeserve) {
    struct Case {
        std::vector<int> answers;
        Pauses pauses;
        std::string failure; // empty: the part is taken
    };
    const int dropped = UploadHost::dropped;
    for (const auto& c : std::vector<Case>{
             {{201}, {}, ""},
             {{204}, {}, ""},
             {{503}, {3s}, ""},
             {{429, dropped}, {3s, 6s}, ""},
             {{403}, {}, "Apple took no part of 01.png (403)."},
             {{404, 200}, {}, "Apple took no part of 01.png (404)."},
             {{503, 503, 503}, {3s, 6s}, "Apple took no part of 01.png (503)."},
             {{dropped, 500, 429}, {3s, 6s}, "Apple took no part of 01.png (429)."},
             {{302}, {3s}, ""},
         }) {
        TempDir dir;
        auto file = dir.write("01.png", noise(3000));
        FakeService service;
        UploadHost host(service, 3000);
        auto parts = host.plan(1000);
        host.script(1, c.answers);
        Clock::ManualTime clock;
        std::string label = ::testing::PrintToString(c.answers);

        if (c.failure.empty()) {
            PartUploader::send(file, parts, 1);
            EXPECT_EQ(host.bytes(), test::readFile(file)) << label;
        } else {
            auto error = failureOf([&] { PartUploader::send(file, parts, 1); });
            EXPECT_EQ(error.description(), c.failure) << label;
            EXPECT_EQ(error.kind(), CLIError::Kind::unavailable) << label;
            EXPECT_EQ(host.requestsFor(2), 0) << label;
        }
        EXPECT_EQ(clock.pauses(), c.pauses) << label;
        EXPECT_EQ(host.problems(), std::vector<std::string>{}) << label;
    }
}

TEST(PartUploader, NoAnswerThreeTimesNamesTheFileAndTheTransportsWords) {
    TempDir dir;
    auto file = dir.write("clips/preview.mp4", noise(500));
    FakeService service;
    UploadHost host(service, 500);
    auto parts = host.plan(500);
    // Three dropped connections use up every try, so the message carries the transport's own words
    // after the file name.
    host.script(0, {UploadHost::dropped, UploadHost::dropped, UploadHost::dropped});
    Clock::ManualTime clock;

    auto error = failureOf([&] { PartUploader::send(file, parts, 4); });
    EXPECT_EQ(error.kind(), CLIError::Kind::unavailable);
    EXPECT_TRUE(error.description().starts_with("Couldn't send preview.mp4 to Apple: ")) << error.description();
    EXPECT_EQ(host.requestsFor(0), 3);
    EXPECT_EQ(clock.pauses(), (Pauses{3s, 6s}));
}

TEST(PartUploader, TheFirstFailureStopsThePartsInFlightAndStartsNoMore) {
    TempDir dir;
    auto file = dir.write("01.png", noise(5000));
    FakeService service;
    UploadHost host(service, 5000);
    auto parts = host.plan(1000);
    // Parts 0, 2 and 3 hang at the host while part 1 is refused, so the refusal arrives first and
    // part 4 must never start.
    for (std::size_t held : {0u, 2u, 3u}) host.hold(held);
    host.script(1, {403});
    host.gather(4);
    int told = 0;

    auto error = failureOf([&] { PartUploader::send(file, parts, 4, [&](int, int) { ++told; }); });
    EXPECT_EQ(error.description(), "Apple took no part of 01.png (403).");
    // The held parts were still in flight when the send gave up: none was taken, none told.
    EXPECT_EQ(host.taken(), 0);
    EXPECT_EQ(told, 0);
    EXPECT_EQ(host.requestsFor(4), 0);
    // Unblocks the held handlers, so the fake service can finish.
    host.release();
}

TEST(PartUploader, AStopRequestEndsTheSendAsCancelled) {
    TempDir dir;
    auto file = dir.write("01.png", noise(2000));
    FakeService service;
    UploadHost host(service, 2000);
    auto parts = host.plan(1000);
    host.hold(0);
    std::stop_source stopping;
    // Requests the stop only once part 0 has reached the host, so the cancel lands while a part is
    // in flight.
    std::thread stopper([&] {
        while (service.requests().empty()) std::this_thread::sleep_for(5ms);
        stopping.request_stop();
    });
    EXPECT_THROW(PartUploader::send(file, parts, 1, {}, stopping.get_token()), Cancelled);
    stopper.join();
    // With the limit of 1 and part 0 still held, part 1 was never started.
    EXPECT_EQ(host.requestsFor(1), 0);
    host.release();
}

} // namespace
} // namespace morvu::PartUploaderTests
