/*
 * Tests the long-poll wait against a fake HTTP service while the clock runs on manual time. Each
 * test scripts the service's answers and calls `Waiting::next` through the fixture's `ask`. It
 * then checks three things: the requests the service recorded, the pauses the wait asked the clock
 * for, and anything written to standard error. `SetUp` resets the once-per-run polling notice and
 * pushes the clock a full ask gap forward, so each test starts with no notice said and no spacing
 * pause owed. The last test decodes the wait answers and review times directly, with no service
 * involved.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <vector>
#include <fcntl.h>
#include <unistd.h>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Service/Waiting.h"
#include "MorvuCLI/Terminal/Console.h"
#include "MorvuCLI/TestFlight/Builds.h"
#include "MorvuCLI/Versions/VersionWaits.h"
#include "support/FakeService.h"

namespace morvu::LongPollTests {
namespace {

using namespace std::chrono_literals;
using Kind = CLIError::Kind;

constexpr const char* path = "/v1/apps/1/versions/wait";
constexpr const char* buildsPath = "/v1/apps/1/testflight/builds/wait";

using Pauses = std::vector<std::chrono::milliseconds>;

// On manual time, so the test reads what the wait asked the clock for.
class LongPoll : public ::testing::Test {
protected:
    void SetUp() override {
        // The polling notice is said once per run, so without this reset an earlier test could use
        // it up and the notice test would read nothing.
        Waiting::detail::forgetPollingNotice();
        // Asks of earlier tests lie at least a gap back, so none of them spaces this test's first.
        clock.advance(Waiting::askGap);
        // Drops any pause already recorded, so `clock.pauses()` in each test holds only that
        // test's own pauses.
        clock.takePauses();
    }

    Client client() const { return Client{std::string("t"), service.url()}; }

    template <class A = VersionsWait>
    Response<A> ask(std::optional<std::string> since, Clock::Moment deadline, const char* at = path) {
        // Every wait in these tests goes through here, so the path and the answer type are the
        // only things a test varies besides `since` and the deadline.
        return Waiting::next<A>(client(), at, since, deadline);
    }

    // What `body` wrote to standard error.
    template <class Body> std::string standardError(Body&& body) {
        int fds[2];
        EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        auto saved = Console::streams();
        // Only the error descriptor is swapped, and it is put back before reading, so output from
        // later code reaches the real stream again.
        Console::useStreams({saved.input, saved.output, fds[1]});
        body();
        Console::useStreams(saved);
        ::close(fds[1]);
        std::string bytes;
        char buffer[4096];
        for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(got));
        ::close(fds[0]);
        return bytes;
    }

    Clock::ManualTime clock;
    test::FakeService service;
};

// With no `since` the query is empty rather than carrying an empty value, and a cursor with a
// space, a plus and an ampersand must arrive unchanged after encoding.
TEST_F(LongPoll, SendsSinceOnlyWhenGiven) {
    service.on("GET", path).json(200, R"({"cursor":"c2"})");
    const auto deadline = Clock::now() + 1h;
    EXPECT_EQ(ask(std::nullopt, deadline).value.cursor, "c2");
    ask("now", deadline);
    auto answer = ask("c1 +&", deadline);
    EXPECT_EQ(answer.body, R"({"cursor":"c2"})") << "the body as the service sent it";
    auto sent = service.requests();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].rawQuery, "");
    EXPECT_EQ(sent[1].query("since"), "now");
    EXPECT_EQ(sent[2].query("since"), "c1 +&");
}

// Two 503s, each followed by a 10s pause, take 20s in all, well inside the 15min deadline, so the
// third ask returns the cursor.
TEST_F(LongPoll, AnOutageWithACursorIsRiddenOutEveryTenSeconds) {
    service.on("GET", path).status(503).then().status(503).then().json(200, R"({"cursor":"c3"})");
    EXPECT_EQ(ask("c2", Clock::now() + 15min).value.cursor, "c3");
    EXPECT_EQ(service.requests().size(), 3u);
    EXPECT_EQ(clock.pauses(), (Pauses{10s, 10s})) << "the ask gap has passed by then: no spacing pause";
    for (const auto& request : service.requests()) EXPECT_EQ(request.query("since"), "c2") << "the same ask again";
}

// An 8s deadline is shorter than the 10s retry pause, so the first 503 ends the wait as pending
// with no pause at all.
TEST_F(LongPoll, AnOutageCloseToTheDeadlineEndsTheWait) {
    service.on("GET", path).status(503);
    try {
        ask("c2", Clock::now() + 8s);
        FAIL() << "the wait should end";
    } catch (const CLIError& error) {
        EXPECT_EQ(error.kind(), Kind::pending);
        EXPECT_EQ(error.description(), "The time ran out with it still on its way. Run it again to keep waiting.");
    }
    EXPECT_EQ(service.requests().size(), 1u);
    EXPECT_TRUE(clock.pauses().empty()) << "no pause first";
}

// Neither `now` nor an absent cursor counts as a real cursor, so each 503 surfaces as unavailable
// after one request: two requests for two asks.
TEST_F(LongPoll, WithoutARealCursorNothingIsRetried) {
    service.on("GET", path).status(503);
    for (std::optional<std::string> since : {std::optional<std::string>("now"), std::optional<std::string>()}) {
        try {
            ask(since, Clock::now() + 1h);
            ADD_FAILURE() << "an outage must pass on at once";
        } catch (const CLIError& error) {
            EXPECT_EQ(error.kind(), Kind::unavailable);
        }
    }
    EXPECT_EQ(service.requests().size(), 2u);
}

// A 404 is not an outage: it maps straight to `notFound` after a single request.
TEST_F(LongPoll, OtherRefusalsPassThrough) {
    service.on("GET", path).json(404, R"({"error":"not_found"})");
    try {
        ask("c2", Clock::now() + 1h);
        FAIL();
    } catch (const CLIError& error) {
        EXPECT_EQ(error.kind(), Kind::notFound);
    }
    EXPECT_EQ(service.requests().size(), 1u);
}

// On manual time the clock moves only by the pauses taken, so the gaps between arrivals must equal
// `askGap` exactly, and four asks give three pauses.
TEST_F(LongPoll, AServiceAnsweringAtOnceIsAskedAtMostEveryGap) {
    std::mutex mutex;
    std::vector<Clock::Ticks> arrived;
    service.on("GET", path).handler([&](const test::RecordedRequest&, httplib::Response& response) {
        std::lock_guard lock(mutex);
        arrived.push_back(Clock::monotonic());
        response.set_content(R"({"cursor":"c"})", "application/json");
    });
    const auto deadline = Clock::now() + 1h;
    for (int i = 0; i < 4; ++i) ask("c", deadline);
    EXPECT_EQ(clock.pauses(), (Pauses{Waiting::askGap, Waiting::askGap, Waiting::askGap}));
    std::lock_guard lock(mutex);
    ASSERT_EQ(arrived.size(), 4u);
    for (size_t i = 1; i < arrived.size(); ++i) EXPECT_EQ(arrived[i] - arrived[i - 1], Waiting::askGap);
}

TEST_F(LongPoll, TheGapNeverOutlastsTheDeadline) {
    service.on("GET", path).json(200, R"({"cursor":"c"})");
    ask("c", Clock::now() + 1h);
    clock.takePauses();
    // The first ask has just happened, so a spacing pause is owed, but it is cut short to the
    // 200ms left before the deadline.
    ask("c", Clock::now() + 200ms);
    EXPECT_EQ(clock.pauses(), (Pauses{200ms})) << "the spacing pause ends at the deadline";

    // An ask after the deadline has passed waits for nothing.
    clock.takePauses();
    ask("c", Clock::now() - 1s);
    EXPECT_TRUE(clock.pauses().empty());
}

// A polling value of 30 is shown as every 1 minute, and 7200 as every 2 hours. Two asks in one run
// write the text only once.
TEST_F(LongPoll, ThePollingNoticeIsSaidOncePerRun) {
    service.on("GET", buildsPath).json(200, R"({"cursor":"c","polling":30})");
    auto said = standardError([&] {
        ask<BuildsWait>("c", Clock::now() + 1h, buildsPath);
        ask<BuildsWait>("c", Clock::now() + 1h, buildsPath);
    });
    EXPECT_EQ(said, "The app has no App Store Connect webhook, so morvu checks Apple every 1 minute. Setting it up in "
                    "the morvu app (Settings \u2192 App Store Connect) makes it instant.\n");

    Waiting::detail::forgetPollingNotice();
    service.on("GET", buildsPath).json(200, R"({"cursor":"c","polling":7200})");
    said = standardError([&] { ask<BuildsWait>("c", Clock::now() + 1h, buildsPath); });
    EXPECT_NE(said.find("checks Apple every 2 hours."), std::string::npos) << said;
}

// A `polling` field in a versions answer writes nothing. Its `versions` array decodes as present
// but empty, which is distinct from absent.
TEST_F(LongPoll, VersionWaitsNeverCarryPolling) {
    service.on("GET", path).json(200, R"({"cursor":"c","versions":[],"polling":30})");
    std::optional<std::vector<StoreVersion>> versions;
    auto said = standardError([&] { versions = ask("c", Clock::now() + 1h).value.versions; });
    EXPECT_EQ(said, "");
    ASSERT_TRUE(versions);
    EXPECT_TRUE(versions->empty());
}

TEST(VersionWaits, ReadsTheAnswers) {
    // `cursor` is required and `versions` is optional. The `of` lookups further down match
    // platform names case-sensitively, so `iOS` finds nothing.
    auto bare = decodeValue<VersionsWait>(JsonText::parse(R"({"cursor":"c"})"));
    EXPECT_EQ(bare.cursor, "c");
    EXPECT_FALSE(bare.versions);
    EXPECT_THROW(decodeValue<VersionsWait>(JsonText::parse(R"({"versions":[]})")), DecodeError);
    EXPECT_THROW(decodeValue<VersionsWait>(JsonText::parse(R"({"cursor":"c","versions":[{"versionId":"v"}]})")),
                 DecodeError)
        << "a broken version fails the whole answer";

    auto times = decodeValue<ReviewTimes>(JsonText::parse(
        R"({"platforms":[{"platform":"macos","total":{"median":90},"speed":"slow"},{"platform":"ios","total":{"median":600},"speed":"usual"}]})"));
    ASSERT_TRUE(times.of("ios"));
    EXPECT_EQ(times.of("ios")->total.median, 600);
    EXPECT_EQ(times.of("macos")->speed, "slow");
    EXPECT_FALSE(times.of("iOS"));
    EXPECT_TRUE(decodeValue<ReviewTimes>(JsonText::parse(R"({"platforms":[]})")).platforms.empty());
    // Each of these breaks the decode: a missing `speed`, a missing `median`, or a missing
    // `platforms` list.
    for (const char* broken : {R"({"platforms":[{"platform":"ios","total":{"median":1}}]})",
                               R"({"platforms":[{"platform":"ios","total":{},"speed":"s"}]})", R"({})"})
        EXPECT_THROW(decodeValue<ReviewTimes>(JsonText::parse(broken)), DecodeError) << broken;
}

} // namespace
} // namespace morvu::LongPollTests
