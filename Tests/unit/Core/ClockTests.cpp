#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <stop_token>
#include <thread>
#include <vector>

#include "MorvuCLI/Core/Clock.h"

namespace morvu::ClockTests {
namespace {

using namespace std::chrono_literals;
using Pauses = std::vector<std::chrono::milliseconds>;

TEST(ManualTime, PausesReturnAtOnceMovingBothClocksByWhatTheyAsked) {
    Clock::ManualTime clock;
    const auto wall = Clock::now();
    const auto ticks = Clock::monotonic();
    EXPECT_EQ(Clock::now(), wall) << "time stands still between pauses";

    Clock::sleep(1500ms);
    std::stop_source stop;
    EXPECT_TRUE(Clock::sleep(10s, stop.get_token()));
    Clock::sleep(0ms);
    Clock::sleep(-5ms);
    EXPECT_EQ(Clock::now() - wall, 11500ms);
    EXPECT_EQ(Clock::monotonic() - ticks, 11500ms);
    EXPECT_EQ(clock.pauses(), (Pauses{1500ms, 10s})) << "only pauses longer than zero are noted";

    // A pause whose stop came first is noted but moves nothing.
    stop.request_stop();
    EXPECT_FALSE(Clock::sleep(3s, stop.get_token()));
    EXPECT_EQ(Clock::monotonic() - ticks, 11500ms);

    // Advancing moves the clocks without a note; taking the pauses forgets them.
    clock.advance(2s);
    EXPECT_EQ(Clock::now() - wall, 13500ms);
    EXPECT_EQ(clock.takePauses(), (Pauses{1500ms, 10s, 3s}));
    EXPECT_TRUE(clock.pauses().empty());
    EXPECT_THROW(Clock::ManualTime(), std::logic_error) << "one at a time";
}

TEST(ManualTime, TheMonotonicClockNeverGoesBackBehindAnEarlierManualTime) {
    Clock::Ticks reached;
    {
        Clock::ManualTime first;
        Clock::sleep(std::chrono::hours(24));
        reached = Clock::monotonic();
    }
    Clock::ManualTime second;
    EXPECT_GE(Clock::monotonic(), reached);
    EXPECT_LT(Clock::now() - std::chrono::system_clock::now(), 1h) << "the wall clock starts from the present";
}

TEST(ManualTime, SleepUntilWaitsForOtherThreadsToMoveTheClock) {
    Clock::ManualTime clock;
    const auto start = Clock::monotonic();
    std::atomic<bool> reached{false};
    std::jthread waiter([&] { reached = Clock::sleepUntil(start + 100ms, {}); });
    Clock::sleep(99ms);
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(reached.load()) << "not before its moment";
    Clock::sleep(1ms);
    waiter.join();
    EXPECT_TRUE(reached.load());
    EXPECT_EQ(Clock::monotonic() - start, 100ms) << "waiting moved nothing";
    EXPECT_TRUE(Clock::sleepUntil(start, {})) << "a moment already reached waits for nothing";

    // A moment the clock never reaches: only the stop ends the wait.
    std::stop_source stop;
    std::jthread stopper([&] {
        std::this_thread::sleep_for(20ms);
        stop.request_stop();
    });
    EXPECT_FALSE(Clock::sleepUntil(start + 24h, stop.get_token()));
}

// On the real clock a stop wakes a pause already under way: the pauses are far longer than the
// stop takes to come, so a pause that ran its course would say so.
TEST(RealClock, AStopCutsAPauseShort) {
    for (bool until : {false, true}) {
        std::stop_source stop;
        std::jthread stopper([&] {
            std::this_thread::sleep_for(50ms);
            stop.request_stop();
        });
        bool finished = until ? Clock::sleepUntil(Clock::monotonic() + 30s, stop.get_token())
                              : Clock::sleep(30s, stop.get_token());
        EXPECT_FALSE(finished) << (until ? "sleepUntil" : "sleep");
    }
}

} // namespace
} // namespace morvu::ClockTests
