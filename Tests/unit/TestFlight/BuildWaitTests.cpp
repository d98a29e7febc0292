/*
 * Tests Builds::Wait::until against a fake service that scripts the long poll, with a manual clock
 * so no real time passes. Each test queues answers through answers(), then runs wait(), which
 * captures standard output, standard error and any CLIError thrown. The test then checks the
 * printed stage lines, the error kind and the since cursors sent. buildJson and answer turn Listed
 * records into the JSON the wait endpoint returns. sinces reads back the cursor each request
 * carried, which shows each answer's cursor being sent with the next request.
 */
#include <chrono>
#include <cstdio>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Service/Waiting.h"
#include "MorvuCLI/TestFlight/BuildWait.h"
#include "support/FakeService.h"
#include "support/Pipes.h"

namespace morvu::BuildWaitTests {
namespace {

using namespace std::chrono_literals;
using Kind = CLIError::Kind;

// This is the long-poll route for app 42; wait() always passes 42, so every request lands here.
constexpr const char* waitPath = "/v1/apps/42/testflight/builds/wait";

// One build inside an answer. The defaults describe iOS 1.2 (45), the build most expected messages
// name.
struct Listed {
    std::string state;
    std::string number = "45";
    std::optional<std::string> version = "1.2";
    std::string platform = "ios";
    std::optional<std::string> uploadError = std::nullopt;
    std::string uploadedAt = "2026-12-14T10:00:00Z";
};

Json buildJson(const Listed& b) {
    // buildId joins platform and number, so the same number on two platforms yields two distinct
    // builds.
    Json j{{"buildId", "id-" + b.platform + "-" + b.number},
           {"platform", b.platform},
           {"number", b.number},
           {"uploadedAt", b.uploadedAt},
           {"expiresAt", "2027-03-14T10:00:00Z"},
           {"state", b.state},
           {"groupIds", Json::array()}};
    // These keys are left out entirely when empty, to exercise builds that lack them.
    if (b.version) j["version"] = *b.version;
    if (b.uploadError) j["uploadError"] = *b.uploadError;
    return j;
}

// One answer of the long poll; without builds when `builds` is nothing.
std::string answer(const std::string& cursor, std::optional<std::vector<Listed>> builds,
                   std::optional<int> polling = std::nullopt) {
    Json j{{"cursor", cursor}};
    if (polling) j["polling"] = *polling;
    if (builds) {
        Json list = Json::array();
        for (const auto& b : *builds) list.push_back(buildJson(b));
        // Builds arrive nested under builds.builds, next to an empty groups list.
        j["builds"] = Json{{"builds", list}, {"groups", Json::array()}};
    }
    return j.dump();
}

// An output for people, or for scripts with `json`.
struct TestOutput : Output {
    bool asJson = false;
    bool json() const override { return asJson; }
};

// Standard output as one scope of code wrote it, through a temporary file.
std::string standardOutput(const std::function<void()>& body) {
    // Flush first so text buffered before the capture isn't written into the temporary file.
    std::fflush(stdout);
    char name[] = "/tmp/morvu-stdout-XXXXXX";
    // The file is unlinked right after it is created, so it vanishes once the last descriptor
    // closes.
    const int file = ::mkstemp(name);
    ::unlink(name);
    // Descriptor 1 is saved and then pointed at the file, so everything body writes lands there.
    const int saved = ::dup(1);
    ::dup2(file, 1);
    // stdio is flushed before the saved descriptor is put back; otherwise buffered text would
    // reach the real output instead of the file.
    auto restore = [&] {
        std::fflush(stdout);
        ::dup2(saved, 1);
        ::close(saved);
    };
    // On an exception, output is restored and the file closed before rethrowing, so a failing body
    // doesn't leave standard output redirected.
    try {
        body();
    } catch (...) {
        restore();
        ::close(file);
        throw;
    }
    restore();
    // Rewind to the start, then read in 4096-byte chunks until read returns zero or an error.
    std::string bytes;
    ::lseek(file, 0, SEEK_SET);
    char chunk[4096];
    for (ssize_t got; (got = ::read(file, chunk, sizeof chunk)) > 0;) bytes.append(chunk, static_cast<std::size_t>(got));
    ::close(file);
    return bytes;
}

// What one wait produced: its stdout text, its stderr text and the CLIError it threw, if any.
struct Outcome {
    std::string out;
    std::string err;
    std::optional<CLIError> error;
};

class BuildWait : public ::testing::Test {
protected:
    // forgetPollingNotice resets shared state left by an earlier test. takePauses clears the pause
    // recorded by the advance, so pauses() shows only those of the wait itself.
    void SetUp() override {
        Waiting::detail::forgetPollingNotice();
        clock.advance(Waiting::askGap);
        clock.takePauses();
    }

    // Scripts the answers of the long poll, in order; the last one repeats.
    void answers(const std::vector<std::string>& bodies) {
        // Each later body is chained after then(). Because the last body repeats, a single
        // scripted answer comes back on every ask.
        auto& route = service.on("GET", waitPath);
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            if (i > 0) route.then();
            route.json(200, bodies[i]);
        }
    }

    // The defaults are no --testable, output for people, no platform, an hour's budget and no
    // starting cursor (from).
    Outcome wait(const std::optional<std::string>& reference, bool testable = false, bool json = false,
                 std::optional<std::string> platform = std::nullopt, std::chrono::seconds within = 1h,
                 std::optional<std::string> from = std::nullopt) {
        Outcome outcome;
        TestOutput output;
        output.asJson = json;
        std::optional<BuildReference> named;
        if (reference) named.emplace(*reference);
        const Client client{std::string("t"), service.url()};
        // The deadline comes from the manual clock, so within = 0s means the time is already up
        // when until starts.
        const auto deadline = Clock::now() + within;
        // Standard error is captured around the stdout capture. A CLIError is stored rather than
        // propagated, so tests can inspect its kind and text.
        outcome.err = test::consoleError([&] {
            outcome.out = standardOutput([&] {
                try {
                    Builds::Wait::until(client, 42, named, platform, testable, deadline, output, from);
                } catch (const CLIError& error) {
                    outcome.error = error;
                }
            });
        });
        return outcome;
    }

    std::vector<std::optional<std::string>> sinces() const {
        std::vector<std::optional<std::string>> all;
        // The since query of each GET in order; it is nullopt for a request sent without one.
        for (const auto& request : service.requests(std::string("GET"), waitPath)) all.push_back(request.query("since"));
        return all;
    }

    Clock::ManualTime clock;
    test::FakeService service;
};

// The six answers are: no builds key, an empty list, only build 44, processing twice, then
// internalonly. "is processing" prints once despite two such answers. Each request's since is the
// previous answer's cursor, starting from the given c0.
TEST_F(BuildWait, SaysEachStageOnceAndEndsWithTheNextStep) {
    answers({answer("c1", std::nullopt), answer("c2", std::vector<Listed>{}),
             answer("c3", std::vector<Listed>{{"processing", "44"}}), answer("c4", std::vector<Listed>{{"processing"}}),
             answer("c5", std::vector<Listed>{{"processing"}}), answer("c6", std::vector<Listed>{{"internalonly"}})});
    auto outcome = wait("1.2 (45)", false, false, std::nullopt, 1h, "c0");
    ASSERT_FALSE(outcome.error) << outcome.error->description();
    EXPECT_EQ(outcome.out, "\u25cf Waiting for Apple to list 1.2 (45)\u2026\n"
                           "\u25cf iOS 1.2 (45) is processing\u2026\n"
                           "\u2713 iOS 1.2 (45) is ready for internal testers.\n"
                           "Next: morvu builds submit 45, for external testers\n");
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(sinces(), (std::vector<std::optional<std::string>>{"c0", "c1", "c2", "c3", "c4", "c5"}));
}

// With no build named, the wait follows the newest build on the asked platform, judged by
// uploadedAt. In c2, macOS 46 is skipped and iOS 45 beats the older 44. In c3, the later iOS 46
// takes over and ends the wait at waitingforreview.
TEST_F(BuildWait, WaitsForTheNewestWhenNoBuildIsNamed) {
    answers({answer("c1", std::vector<Listed>{}),
             answer("c2", std::vector<Listed>{{"testing", "44"},
                                              {"processing", "46", "2.0", "macos", std::nullopt, "2026-12-14T12:00:00Z"},
                                              {"processing", "45", "1.2", "ios", std::nullopt, "2026-12-14T11:00:00Z"}}),
             answer("c3", std::vector<Listed>{{"processing", "45", "1.2", "ios", std::nullopt, "2026-12-14T11:00:00Z"},
                                              {"waitingforreview", "46", "2.0", "ios", std::nullopt,
                                               "2026-12-14T12:00:00Z"}})});
    auto outcome = wait(std::nullopt, false, false, "ios");
    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(outcome.out, "\u25cf Waiting for Apple to list the build\u2026\n"
                           "\u25cf iOS 1.2 (45) is processing\u2026\n"
                           "\u2713 iOS 2.0 (46) is waiting for Beta App Review.\n");
    EXPECT_EQ(sinces().front(), std::nullopt) << "a wait from now sends no cursor first";
}

// Each state runs twice. Without --testable the wait ends at once on that state. With --testable
// the state prints as a stage, unless it is testing itself, and the wait goes on until a testing
// answer.
TEST_F(BuildWait, EndsWhereTheStateSaysWithOrWithoutTestable) {
    struct Case {
        std::string state;
        std::string platform;
        std::string name;
        std::string processed;              // without --testable
        std::optional<std::string> waiting; // the line with --testable, none when it ends there too
    };
    const std::vector<Case> cases{
        {"testing", "ios", "iOS 1.2 (45)", "\u2713 iOS 1.2 (45) is ready to test.\n", std::nullopt},
        {"internalonly", "macos", "macOS 1.2 (45)",
         "\u2713 macOS 1.2 (45) is ready for internal testers.\n"
         "Next: morvu builds submit 45 --platform macos, for external testers\n",
         "\u25cf macOS 1.2 (45) is ready for internal testers\u2026\n"},
        {"missingcompliance", "ios", "iOS 1.2 (45)",
         "\u2713 iOS 1.2 (45) is missing export compliance.\nNext: morvu builds compliance 45\n",
         "\u25cf iOS 1.2 (45) is missing export compliance\u2026\n"},
        {"waitingforreview", "ios", "iOS 1.2 (45)", "\u2713 iOS 1.2 (45) is waiting for Beta App Review.\n",
         "\u25cf iOS 1.2 (45) is waiting for Beta App Review\u2026\n"},
        {"inreview", "tvos", "tvOS 1.2 (45)", "\u2713 tvOS 1.2 (45) is in Beta App Review.\n",
         "\u25cf tvOS 1.2 (45) is in Beta App Review\u2026\n"},
        {"somethingnew", "ios", "iOS 1.2 (45)", "\u2713 iOS 1.2 (45) is somethingnew.\n", "\u25cf iOS 1.2 (45) is somethingnew\u2026\n"},
    };
    for (const auto& c : cases) {
        // Listed fields in order: state, number, version, platform.
        Listed stage{c.state, "45", "1.2", c.platform};
        Listed ready{"testing", "45", "1.2", c.platform};
        answers({answer("a", std::vector<Listed>{stage})});
        auto processed = wait("45", false);
        ASSERT_FALSE(processed.error) << c.state;
        EXPECT_EQ(processed.out, c.processed) << c.state;

        // The stage is answered twice before ready, so its line must still print only once.
        answers({answer("a", std::vector<Listed>{stage}), answer("b", std::vector<Listed>{stage}),
                 answer("c", std::vector<Listed>{ready})});
        auto testable = wait("45", true);
        ASSERT_FALSE(testable.error) << c.state;
        if (c.waiting)
            EXPECT_EQ(testable.out, *c.waiting + "\u2713 " + c.name + " is ready to test.\n") << c.state;
        else
            EXPECT_EQ(testable.out, c.processed) << c.state;
    }
}

// Failure states end the wait with a failed error whether or not --testable is given. The
// processing line printed before stays on standard output.
TEST_F(BuildWait, FailsWhenAppleGivesUpOnTheBuild) {
    struct Case {
        Listed build;
        std::string message;
    };
    // The second case shows control bytes in uploadError stripped from the message while the text
    // around them stays. The third shows that no uploadError gives a sentence ending in a period.
    // The fourth shows that a missing version leaves only platform and number.
    const std::vector<Case> cases{
        {{"failed", "45", "1.2", "ios", "The binary is invalid"}, "Apple couldn't process iOS 1.2 (45): The binary is invalid"},
        {{"failed", "45", "1.2", "ios", "Bad\x1b]0;title\x07 icon"}, "Apple couldn't process iOS 1.2 (45): Bad]0;title icon"},
        {{"failed"}, "Apple couldn't process iOS 1.2 (45)."},
        {{"rejected", "45", std::nullopt}, "Beta App Review rejected iOS (45)."},
        {{"expired", "45", "1.2", "visionos"}, "visionOS 1.2 (45) has expired."},
    };
    for (const auto& c : cases) {
        for (bool testable : {false, true}) {
            answers({answer("a", std::vector<Listed>{{"processing"}}), answer("b", std::vector<Listed>{c.build})});
            auto outcome = wait("45", testable);
            ASSERT_TRUE(outcome.error) << c.message;
            EXPECT_EQ(outcome.error->kind(), Kind::failed);
            EXPECT_EQ(outcome.error->description(), c.message);
            EXPECT_EQ(outcome.out, "\u25cf iOS 1.2 (45) is processing\u2026\n");
        }
    }
}

// With a zero budget exactly one request goes out, and a still-processing build yields a pending
// error with this text.
TEST_F(BuildWait, AsksOnceWhenTheTimeIsAlreadyUp) {
    answers({answer("c1", std::vector<Listed>{{"processing"}})});
    auto outcome = wait("45", false, false, std::nullopt, 0s);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->kind(), Kind::pending);
    EXPECT_EQ(outcome.error->description(), "The time ran out with it still on its way. Run it again to keep waiting.");
    EXPECT_EQ(service.requests().size(), 1u);

    // The first answer may end it all the same.
    answers({answer("c1", std::vector<Listed>{{"testing"}})});
    EXPECT_FALSE(wait("45", false, false, std::nullopt, 0s).error);
}

// A bare number that matches builds on two platforms never resolves. The wait keeps asking until
// the 20 s budget runs out with pending, and the "Waiting" line still prints only once.
TEST_F(BuildWait, ANameOnTwoPlatformsIsNeverListed) {
    answers({answer("c1", std::vector<Listed>{{"testing", "45", "1.2", "ios"}, {"testing", "45", "1.2", "macos"}})});
    auto outcome = wait("45", false, false, std::nullopt, 20s);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->kind(), Kind::pending);
    EXPECT_EQ(outcome.out, "\u25cf Waiting for Apple to list 45\u2026\n") << "said once";
    EXPECT_GT(service.requests().size(), 2u);
    for (const auto& pause : clock.pauses()) EXPECT_LE(pause, Waiting::askGap) << "no interval of its own";

    // Named with its platform, the same answer ends the wait.
    EXPECT_EQ(wait("45", false, false, "macos").out, "\u2713 macOS 1.2 (45) is ready to test.\n");
}

// An answer without a builds key, or with an empty list, after a stage prints nothing and doesn't
// end the wait.
TEST_F(BuildWait, AnAnswerWithoutBuildsSaysNothingAfterAStage) {
    answers({answer("c1", std::vector<Listed>{{"processing"}}), answer("c2", std::nullopt),
             answer("c3", std::vector<Listed>{}), answer("c4", std::vector<Listed>{{"testing"}})});
    auto outcome = wait("1.2 (45)");
    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(outcome.out, "\u25cf iOS 1.2 (45) is processing\u2026\n\u2713 iOS 1.2 (45) is ready to test.\n");
}

// In JSON mode, stdout holds only the final answer, pretty-printed and with no next hint. The
// stage lines and the note on how often it checks go to standard error, and the finished mark is
// printed nowhere.
TEST_F(BuildWait, PrintsTheLastAnswerAsJsonAndTheStagesOnStandardError) {
    answers({answer("c1", std::vector<Listed>{{"processing"}}, 120),
             answer("c2", std::vector<Listed>{{"internalonly"}}, 120)});
    auto outcome = wait("45", false, true);
    ASSERT_FALSE(outcome.error);
    const auto printed = JsonText::parse(outcome.out);
    EXPECT_EQ(printed, JsonText::parse(answer("c2", std::vector<Listed>{{"internalonly"}}, 120)));
    EXPECT_FALSE(printed.contains("next"));
    EXPECT_EQ(outcome.out.substr(0, 2), "{\n") << "pretty-printed";
    EXPECT_NE(outcome.err.find("checks Apple every"), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("\u25cf iOS 1.2 (45) is processing\u2026\n"), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.err.find("\u2713"), std::string::npos);
}

// A 503 on a first request without a cursor fails at once as unavailable, with no second request.
TEST_F(BuildWait, AFirstAskWithoutACursorDoesntRideOutAnOutage) {
    service.on("GET", waitPath).status(503);
    auto outcome = wait("45");
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->kind(), Kind::unavailable);
    EXPECT_EQ(service.requests().size(), 1u);
}

} // namespace
} // namespace morvu::BuildWaitTests
