/*
 * Tests the device sign-in. DeviceFlow::start asks the service for codes, and DeviceFlow::wait
 * polls the token address until an answer signs in, fails, or the codes expire; SignIn checks
 * scopes and hands a token to another program. The fixture runs on Clock::ManualTime, so pauses
 * return at once and are recorded. Timed answers note the monotonic clock, so gaps between polls
 * can be compared with the recorded pauses. Routes are scripted answer after answer with then(),
 * and failure runs wait and returns the CLIError it throws.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <mutex>

#include "MorvuCLI/Account/DeviceFlow.h"
#include "MorvuCLI/Account/SignIn.h"
#include "MorvuCLI/Core/Clock.h"
#include "support/FakeService.h"

namespace morvu::DeviceFlowTests {
namespace {

using namespace std::chrono_literals;
using test::FakeService;
using Kind = CLIError::Kind;

constexpr const char* tokenPath = "/v1/auth/token";
// A token with a complete grant, which signs in, plus an email.
constexpr const char* approved =
    R"({"token":"new-token","grant":{"name":"Mac","client":"morvu-cli 1.1.2","scopes":["apps"]},"email":"ada@example.com"})";

using Pauses = std::vector<std::chrono::milliseconds>;

// On manual time: pauses return at once, and the test reads what the flow asked the clock for.
class DeviceFlowTest : public ::testing::Test {
protected:
    // No token, so neither start nor wait sends an Authorization header; the base is the fake
    // service's address.
    Client client() const { return Client{std::nullopt, service.url()}; }

    // Codes with the given lifetime and poll interval in seconds; dev-code is what each poll
    // sends.
    static DeviceStart codes(std::int64_t expiresIn, std::int64_t interval) {
        return DeviceStart{"dev-code", "ABCD-EFGH", "https://morvu.example/a/ABCD-EFGH", expiresIn, interval};
    }

    // An answer that also notes when the poll came, on the tool's clock.
    test::RouteHandler timed(int status, std::string body) {
        // polls is shared with gaps, which the test thread reads, so each push is made under the
        // lock.
        return [this, status, body](const test::RecordedRequest&, httplib::Response& response) {
            {
                std::lock_guard lock(mutex);
                polls.push_back(Clock::monotonic());
            }
            response.status = status;
            response.set_content(body, "application/json");
        };
    }

    // If wait returns instead of throwing, the test is marked failed and a placeholder error is
    // returned so the caller's checks still run.
    CLIError failure(const DeviceStart& start) {
        try {
            DeviceFlow::wait(start, client());
        } catch (const CLIError& error) {
            return error;
        }
        ADD_FAILURE() << "the flow ended without an error";
        return CLIError(Kind::failed, "");
    }

    // The pauses before each poll: the first from the start of the wait.
    std::vector<Clock::Ticks::duration> gaps(Clock::Ticks begun) {
        std::lock_guard lock(mutex);
        std::vector<Clock::Ticks::duration> out;
        for (auto at : polls) {
            out.push_back(at - begun);
            begun = at;
        }
        return out;
    }

    // Constructed first and destroyed last of these members, so manual time covers the whole life
    // of the service.
    Clock::ManualTime clock;
    FakeService service;
    std::mutex mutex;
    std::vector<Clock::Ticks> polls;
};

TEST_F(DeviceFlowTest, StartSendsTheRequestWithoutATokenAndReadsTheCodes) {
    service.on("POST", "/v1/auth/device")
        .json(200, R"({"deviceCode":"d","userCode":"U","verificationUriComplete":"https://x/a","expiresIn":600,"interval":5})");
    struct Case {
        DeviceFlow::Request request;
        Json body;
    };
    DeviceFlow::Request plain;
    plain.machine = "Ada's Mac";
    DeviceFlow::Request ci = plain;
    ci.scopes = std::vector<std::string>{"apps", "release"};
    // The CI app id is beyond 32 bits and must reach the body as an exact number.
    ci.ciApp = 1234567890123;
    // Unset scopes and ciApp are left out of the body, and client is filled in by the tool in both
    // cases.
    for (const auto& c : std::vector<Case>{
             {plain, Json{{"client", "morvu-cli 1.1.2"}, {"machine", "Ada's Mac"}}},
             {ci, Json{{"client", "morvu-cli 1.1.2"},
                       {"machine", "Ada's Mac"},
                       {"scopes", {"apps", "release"}},
                       {"ciApp", 1234567890123}}},
         }) {
        auto started = DeviceFlow::start(c.request, client());
        EXPECT_EQ(started.deviceCode, "d");
        EXPECT_EQ(started.interval, 5);
        auto sent = service.requests().back();
        EXPECT_EQ(sent.json(), c.body);
        EXPECT_EQ(sent.header("Content-Type"), "application/json");
        EXPECT_FALSE(sent.header("Authorization"));
    }
}

TEST_F(DeviceFlowTest, StartFailuresAreTheClientsAndNotRetried) {
    // A 503, then a 200 with only deviceCode; the second call meets the incomplete answer and
    // reports it as a version mismatch.
    service.on("POST", "/v1/auth/device").json(503, "{}").then().json(200, R"({"deviceCode":"d"})");
    DeviceFlow::Request request;
    request.machine = "m";
    try {
        DeviceFlow::start(request, client());
        FAIL();
    } catch (const CLIError& error) {
        EXPECT_EQ(error.kind(), Kind::unavailable);
        EXPECT_EQ(error.description(), "morvu couldn't answer (503). Try again in a moment.");
    }
    try {
        DeviceFlow::start(request, client());
        FAIL();
    } catch (const CLIError& error) {
        EXPECT_EQ(error.description(),
                  "morvu's answer wasn't what this version of the CLI expects. Update the CLI, or try again.");
    }
    EXPECT_EQ(service.requests().size(), 2u);
}

TEST_F(DeviceFlowTest, CodesAlreadyExpiredSendNoPoll) {
    service.on("POST", tokenPath).json(200, approved);
    // A zero lifetime means the deadline has passed before the first pause, so wait reports expiry
    // without polling, though an approval is waiting.
    auto error = failure(codes(0, 1));
    EXPECT_EQ(error.kind(), Kind::failed);
    EXPECT_EQ(error.description(), "The code expired before it was approved. Run it again for a new one.");
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(DeviceFlowTest, PollsOneIntervalApartUntilApproved) {
    service.on("POST", tokenPath)
        .handler(timed(400, R"({"error":"authorization_pending"})"))
        .then()
        .handler(timed(200, approved));
    auto begun = Clock::monotonic();
    // Interval 3: a 3s pause, a pending poll, another 3s, then the approving poll.
    auto result = DeviceFlow::wait(codes(600, 3), client());

    EXPECT_EQ(result.signedIn.token, "new-token");
    EXPECT_EQ(result.signedIn.email, "ada@example.com");
    EXPECT_EQ(result.body, approved) << "the raw answer that carried the token";
    EXPECT_EQ(clock.pauses(), (Pauses{3s, 3s})) << "one interval before each poll, the first too";
    EXPECT_EQ(gaps(begun), (std::vector<Clock::Ticks::duration>{3s, 3s}));
    // The poll body carries only the device code, and no token.
    auto sent = service.requests(("POST"), tokenPath);
    EXPECT_EQ(sent[0].json(), (Json{{"deviceCode", "dev-code"}}));
    EXPECT_FALSE(sent[0].header("Authorization"));
}

TEST_F(DeviceFlowTest, SlowDownAnd429LengthenEveryLaterPause) {
    // interval 0 counts as 1 s; each slow-down adds 5 s for the rest of the flow.
    service.on("POST", tokenPath)
        .handler(timed(400, R"({"error":"slow_down"})"))
        .then()
        .handler(timed(429, R"({"error":"rate_limited"})"))
        .then()
        .handler(timed(400, R"({"error":"authorization_pending"})"))
        .then()
        .handler(timed(200, approved));
    auto begun = Clock::monotonic();
    DeviceFlow::wait(codes(600, 0), client());
    // Interval 0 gives 1s; slow_down adds 5 for 6s; the 429 adds 5 more for 11s; the pending and
    // approving polls keep 11s.
    EXPECT_EQ(clock.pauses(), (Pauses{1s, 6s, 11s, 11s}));
    EXPECT_EQ(gaps(begun), (std::vector<Clock::Ticks::duration>{1s, 6s, 11s, 11s}));
}

TEST_F(DeviceFlowTest, TransientFailureAtTheDeadlineIsTheOneReported) {
    // A 429 and then pending answers until the codes expire: the rate limit is what went wrong.
    service.on("POST", tokenPath).json(429, "{}").then().json(400, R"({"error":"authorization_pending"})");
    // Lifetime 30, interval 1: the 429 is kept and thrown at expiry in place of the expiry
    // message.
    auto error = failure(codes(30, 1));
    EXPECT_EQ(error.kind(), Kind::quota);
    EXPECT_EQ(error.description(), "Too many requests. Try again in a minute.");
    EXPECT_GE(service.requests().size(), 2u);

    // An unreachable service is passed over the same way.
    FakeService gone;
    // Every connection is closed unanswered, so no poll reaches the service.
    gone.on("POST", tokenPath).drop();
    try {
        DeviceFlow::wait(codes(20, 1), Client{std::nullopt, gone.url()});
        FAIL();
    } catch (const CLIError& unreachable) {
        EXPECT_EQ(unreachable.kind(), Kind::unavailable);
        EXPECT_EQ(unreachable.description().rfind("Couldn't reach morvu: ", 0), 0u) << unreachable.description();
    }
    // At least two polls show the unreachable service didn't end the flow at once.
    EXPECT_GE(gone.requests().size(), 2u);
}

TEST_F(DeviceFlowTest, StillPendingAtTheDeadlineIsExpiry) {
    service.on("POST", tokenPath).json(400, R"({"error":"authorization_pending"})");
    auto begun = Clock::monotonic();
    auto error = failure(codes(10, 2));
    auto waited = Clock::monotonic() - begun;
    EXPECT_EQ(error.description(), "The code expired before it was approved. Run it again for a new one.");
    // Never ends early because the next pause would cross the deadline; the deadline is tested
    // before each pause, so the last poll comes at the deadline itself.
    EXPECT_EQ(clock.pauses(), (Pauses{2s, 2s, 2s, 2s, 2s}));
    // Five 2s pauses add up to the 10s lifetime exactly.
    EXPECT_EQ(waited, 10s);
    EXPECT_EQ(service.requests().size(), 5u) << "the last poll at the deadline itself";

    // A deadline between two polls: the last pause is cut to end there, and its poll is the last.
    clock.takePauses();
    EXPECT_EQ(failure(codes(9, 2)).description(), "The code expired before it was approved. Run it again for a new one.");
    // Lifetime 9: four 2s pauses reach 8s, and the fifth is cut to 1s to end at 9s.
    EXPECT_EQ(clock.pauses(), (Pauses{2s, 2s, 2s, 2s, 1s}));
}

TEST_F(DeviceFlowTest, NoPauseGoesPastTheCodesExpiry) {
    // An interval longer than the codes live, and one that a slow-down stretches past it.
    struct Case {
        std::int64_t expiresIn, interval;
        const char* answer;
        Pauses pauses;
    };
    // Interval 600 on a 30s code waits 30s once. Interval 4 waits 4s, then slow_down makes 9s,
    // which would pass 12, so it is cut to 8s. An INT64_MAX interval is cut to the 10s lifetime.
    for (const auto& c : std::vector<Case>{
             {30, 600, R"({"error":"authorization_pending"})", {30s}},
             {12, 4, R"({"error":"slow_down"})", {4s, 8s}},
             {10, INT64_MAX, R"({"error":"authorization_pending"})", {10s}},
         }) {
        FakeService fresh;
        fresh.on("POST", tokenPath).json(400, c.answer);
        clock.takePauses();
        auto begun = Clock::monotonic();
        try {
            DeviceFlow::wait(codes(c.expiresIn, c.interval), Client{std::nullopt, fresh.url()});
            ADD_FAILURE() << "signed in";
        } catch (const CLIError& error) {
            EXPECT_EQ(error.description(), "The code expired before it was approved. Run it again for a new one.");
        }
        EXPECT_EQ(clock.pauses(), c.pauses) << c.expiresIn << " " << c.interval;
        // On the manual clock each case ends exactly at its lifetime.
        EXPECT_EQ(Clock::monotonic() - begun, std::chrono::seconds(c.expiresIn)) << "the flow ends when the codes do";
        EXPECT_EQ(fresh.requests().size(), c.pauses.size()) << "one poll after each pause, the last at the expiry";
    }
}

TEST_F(DeviceFlowTest, AnswersThatEndTheFlowAtOnce) {
    struct Case {
        int status;
        const char* body;
        Kind kind;
        const char* message;
    };
    // Denial, expiry and unknown error words end the flow at once. So do a 200 without both token
    // and complete grant, a 401, a 404, and a 400 whose body isn't JSON or whose error isn't a
    // string. Each case uses a fresh service, so its request count starts at zero.
    for (const auto& c : std::vector<Case>{
             {400, R"({"error":"access_denied"})", Kind::denied, "Denied in the morvu app. Nothing was signed in."},
             {400, R"({"error":"expired_token"})", Kind::failed,
              "The code expired before it was approved. Run it again for a new one."},
             {400, R"({"error":"who_knows"})", Kind::failed, "morvu no longer knows this sign-in. Run it again."},
             {200, R"({"token":"t"})", Kind::failed, "morvu no longer knows this sign-in. Run it again."},
             {200, R"({"grant":{"name":"","client":"c","scopes":[]}})", Kind::failed,
              "morvu no longer knows this sign-in. Run it again."},
             {401, "{}", Kind::signedOut,
              "morvu no longer takes this sign-in: it was revoked, went unused for 90 days, or was never made. Run "
              "morvu login."},
             {404, "{}", Kind::notFound, "Not found."},
             {400, "not json", Kind::failed, "morvu refused that (400)."},
             {400, R"({"error":7})", Kind::failed, "morvu refused that (400)."},
         }) {
        FakeService fresh;
        fresh.on("POST", tokenPath).json(c.status, c.body);
        try {
            DeviceFlow::wait(codes(600, 1), Client{std::nullopt, fresh.url()});
            ADD_FAILURE() << c.body << " signed in";
        } catch (const CLIError& error) {
            EXPECT_EQ(error.kind(), c.kind) << c.body;
            EXPECT_EQ(error.description(), c.message) << c.body;
        }
        EXPECT_EQ(fresh.requests().size(), 1u) << c.status << " " << c.body;
    }
}

TEST_F(DeviceFlowTest, ATokenWithItsGrantWinsOverAnErrorWord) {
    // A 200 with a token and a complete grant signs in despite the error word beside it.
    service.on("POST", tokenPath)
        .json(200, R"({"error":"authorization_pending","token":"t2","grant":{"name":"","client":"c","scopes":[],"appIds":[]}})");
    auto result = DeviceFlow::wait(codes(600, 1), client());
    EXPECT_EQ(result.signedIn.token, "t2");
    EXPECT_FALSE(result.signedIn.email);
    ASSERT_TRUE(result.signedIn.grant.appIds);
    EXPECT_TRUE(result.signedIn.grant.appIds->empty());
}

TEST_F(DeviceFlowTest, HugeServiceNumbersDoNotOverflowTheDeadline) {
    auto now = Clock::now();
    // INT64_MAX seconds can't be added to now without overflow; the deadline still lands far
    // ahead, and INT64_MIN lands in the past.
    auto far = DeviceFlow::deadline(codes(INT64_MAX, 1), now);
    EXPECT_GT(far, now + 24h * 365 * 5);
    EXPECT_LT(DeviceFlow::deadline(codes(INT64_MIN, 1), now), now);
}

TEST(SignInScopes, AcceptedInTheUsersOrderLowerCased) {
    // Split on commas, trimmed and lower-cased, with empty items dropped; duplicates are kept in
    // order.
    EXPECT_EQ(SignIn::scopes(" Apps , REVIEWS,,release, apps,"), (std::vector<std::string>{"apps", "reviews", "release", "apps"}));
    EXPECT_EQ(SignIn::scopes("store"), (std::vector<std::string>{"store"}));
}

TEST(SignInScopes, Refusals) {
    // The refusals list the known scopes in this order, ending with a period.
    const std::string keys = "apps, reviews, replies, feedback, morvukit, testflight, release, sales, store.";
    struct Case {
        const char* text;
        std::string message;
    };
    // Blank items alone count as no scope named. The first unknown scope is reported lower-cased
    // even when more follow. A semicolon isn't a separator, so the whole text is one unknown
    // scope.
    for (const auto& c : std::vector<Case>{
             {"", "Name at least one scope: " + keys},
             {" ,\t, ", "Name at least one scope: " + keys},
             {"apps,Sales ,Bogus,nope", "bogus isn't a scope. They are: " + keys},
             {"apps;reviews", "apps;reviews isn't a scope. They are: " + keys},
         }) {
        try {
            SignIn::scopes(c.text);
            ADD_FAILURE() << c.text;
        } catch (const CLIError& error) {
            EXPECT_EQ(error.kind(), Kind::usage);
            EXPECT_EQ(error.description(), c.message);
        }
    }
}

TEST(SignInHandOver, ProgramFailuresNameOnlyTheFirstThreeWords) {
    struct Case {
        std::vector<std::string> arguments;
        std::string input;
        std::string message;
    };
    // false exits with 1 and its message keeps only its first three words; a program that can't be
    // run is reported with 127.
    for (const auto& c : std::vector<Case>{
             {{"false", "secret", "set", "NAME", "--repo", "me/there"}, "t", "false secret set failed (1)."},
             {{"morvu-no-such-program"}, "t", "morvu-no-such-program failed (127)."},
             // A program that ends without reading a large input: a broken pipe, not a fatal signal.
             {{"true"}, std::string(1 << 20, 'x'), "Couldn't hand the token to true: Broken pipe."},
         }) {
        try {
            SignIn::handOver(c.arguments, c.input);
            ADD_FAILURE() << c.arguments[0];
        } catch (const CLIError& error) {
            EXPECT_EQ(error.kind(), Kind::failed);
            EXPECT_EQ(error.description(), c.message);
        }
    }
    // A program that reads all of its input and exits with success raises no error.
    EXPECT_NO_THROW(SignIn::handOver({"sh", "-c", "cat > /dev/null"}, "fed"));
}

} // namespace
} // namespace morvu::DeviceFlowTests
