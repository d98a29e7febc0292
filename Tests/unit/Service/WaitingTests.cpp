/*
 * Exercises Waiting::held, which calls a function again while it throws an unavailable error,
 * pausing ten seconds between tries. Once the next try would fall past the deadline, it gives up
 * with a pending error. The fixture runs on manual time and records when each try happens, so the
 * tests check both the try times and the pauses the wait asked for. Other errors must come out
 * after one try, unchanged. The last tests cover the spinner during a real pause and the
 * minute-to-second and deadline helpers.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Service/Waiting.h"
#include "MorvuCLI/Terminal/Console.h"
#include "MorvuCLI/Terminal/Spinner.h"
#include "support/Pipes.h"

namespace morvu::WaitingTests {
namespace {

using namespace std::chrono_literals;
using Kind = CLIError::Kind;

using Pauses = std::vector<std::chrono::milliseconds>;

// On manual time: pauses return at once, and the test reads what the wait asked the clock for.
class WaitingTest : public ::testing::Test {
protected:
    // Declared before start, so start is read from the manual clock; members are constructed in
    // declaration order.
    Clock::ManualTime clock;
    // The time since `start` at each attempt.
    std::vector<Clock::Moment::duration> attempts;
    const Clock::Moment start = Clock::now();
    void attempt() { attempts.push_back(Clock::now() - start); }
};

// The one failure the wait retries, and only while retrying is on.
CLIError unreachable() { return CLIError(Kind::unavailable, "Couldn't reach morvu."); }

// Deadline 25 s: tries run at 0, 10 and 20 s. A fourth at 30 s would be late, so the wait stops
// after two pauses and reports pending rather than the last unavailable error.
TEST_F(WaitingTest, TriesEveryTenSecondsUntilTheDeadline) {
    try {
        Waiting::held(start + 25s, true, [&]() -> int {
            attempt();
            throw unreachable();
        });
        FAIL() << "the wait should run out";
    } catch (const CLIError& error) {
        EXPECT_EQ(error.kind(), Kind::pending);
        EXPECT_EQ(error.description(), "The time ran out with it still on its way. Run it again to keep waiting.");
    }
    EXPECT_EQ(attempts, (std::vector<Clock::Moment::duration>{0s, 10s, 20s}))
        << "30 s would be past the deadline";
    EXPECT_EQ(clock.pauses(), (Pauses{10s, 10s}));
}

// With 5 s left, the first ten-second pause would already overshoot, so one failed try ends the
// wait. The inner catch checks the kind, then rethrows so EXPECT_THROW still sees a CLIError.
TEST_F(WaitingTest, ADeadlineCloserThanOnePauseEndsAfterOneTry) {
    EXPECT_THROW(
        {
            try {
                Waiting::held(start + 5s, true, [&]() -> int {
                    attempt();
                    throw unreachable();
                });
            } catch (const CLIError& error) {
                EXPECT_EQ(error.kind(), Kind::pending);
                throw;
            }
        },
        CLIError);
    EXPECT_EQ(attempts.size(), 1u);
    EXPECT_TRUE(clock.pauses().empty()) << "no pause before giving up";
}

// Two failures then a value: the value comes back as returned, and only the gaps before tries two
// and three are paused.
TEST_F(WaitingTest, GivesTheResultOnceTheServiceAnswers) {
    std::string result = Waiting::held(start + 1h, true, [&]() -> std::string {
        attempt();
        if (attempts.size() < 3) throw unreachable();
        return "applied";
    });
    EXPECT_EQ(result, "applied");
    EXPECT_EQ(attempts.size(), 3u);
    EXPECT_EQ(clock.pauses(), (Pauses{10s, 10s}));
}

// Each case fails in a way the wait must not retry: unavailable with retrying off, or any other
// kind, including a pending sent by the service itself.
TEST_F(WaitingTest, OtherFailuresPassUnchanged) {
    struct Case {
        const char* what;
        bool retrying;
        Kind kind;
    } cases[] = {
        {"unavailable without retrying", false, Kind::unavailable},
        {"not found", true, Kind::notFound},
        {"quota", true, Kind::quota},
        {"pending from the service", true, Kind::pending},
    };
    for (const auto& c : cases) {
        // Cleared per case so the size check counts only this case's tries.
        attempts.clear();
        try {
            Waiting::held(start + 1h, c.retrying, [&]() -> int {
                attempt();
                throw CLIError(c.kind, "as sent");
            });
            ADD_FAILURE() << c.what;
        } catch (const CLIError& error) {
            EXPECT_EQ(error.kind(), c.kind) << c.what;
            EXPECT_EQ(error.description(), "as sent") << c.what;
        }
        EXPECT_EQ(attempts.size(), 1u) << c.what;
    }
    // Exceptions that aren't CLIError also propagate.
    EXPECT_THROW(Waiting::held(start + 1h, true, []() -> int { throw std::runtime_error("broken"); }),
                 std::runtime_error);
}

// The frames come from the spinner's own thread while the pause runs, so this one pause takes
// real time (half a second at twenty times the speed); nothing here depends on how long.
TEST(WaitingPause, TheSpinnerTurnsDuringThePause) {
    // The call returns nothing here, so held also takes a void function. It fails once, so exactly
    // one pause runs while the spinner draws.
    std::string bytes = test::consoleError([] {
        Spinner::enabled = true;
        Clock::setSpeed(20);
        int attempts = 0;
        Waiting::held(Clock::now() + 1h, true, [&] {
            if (++attempts < 2) throw unreachable();
        });
        Clock::setSpeed(1);
        Spinner::enabled = false;
    });
    // A frame starts with a carriage return, and the erase-line escape ends the output.
    EXPECT_EQ(bytes.substr(0, 2), "\r[");
    EXPECT_TRUE(bytes.ends_with("\r\x1b[2K")) << "the line is clear before the next try";
}

TEST(WaitingTimeout, RefusesMinutesThatOverflowAsSeconds) {
    // Minutes are multiplied by 60 and negatives convert too. The largest multiple that fits is
    // accepted, and one past either end gives an empty result.
    EXPECT_EQ(Waiting::timeoutSeconds(60), 3600);
    EXPECT_EQ(Waiting::timeoutSeconds(-2), -120);
    EXPECT_EQ(Waiting::timeoutSeconds(std::numeric_limits<std::int64_t>::max() / 60), std::numeric_limits<std::int64_t>::max() / 60 * 60);
    EXPECT_FALSE(Waiting::timeoutSeconds(std::numeric_limits<std::int64_t>::max() / 60 + 1));
    EXPECT_FALSE(Waiting::timeoutSeconds(std::numeric_limits<std::int64_t>::min() / 60 - 1));

    // Holds the clock still so now and every deadline are read at the same moment.
    Clock::ManualTime clock;
    const auto now = Clock::now();
    EXPECT_EQ(Waiting::deadlineAfter(90), now + 90s);
    EXPECT_EQ(Waiting::deadlineAfter(0), now);
    // Non-positive counts give now, never a time in the past. The largest count saturates to the
    // latest Moment instead of overflowing.
    EXPECT_EQ(Waiting::deadlineAfter(-5), now);
    EXPECT_EQ(Waiting::deadlineAfter(std::numeric_limits<std::int64_t>::max()), Clock::Moment::max());
}

} // namespace
} // namespace morvu::WaitingTests
