/*
 * Checks retried, which repeats an HTTP exchange on outcomes that may pass, and fewAtOnce, which
 * runs work items on several threads under a limit. The Retried fixture scripts each attempt's
 * status and records when it ran. refusedFn and failedFn count how often retried turns a status or
 * an exception into a CLIError. The fewAtOnce tests use real threads and sleeps with bounded
 * waits, so a slow machine fails a check instead of hanging. They check the peak concurrency,
 * which thread receives results, the delivery order, how failures propagate and how stop requests
 * reach items.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Service/Retry.h"

namespace morvu::RetryTests {
namespace {

using namespace std::chrono_literals;
using Kind = CLIError::Kind;

using Pauses = std::vector<std::chrono::milliseconds>;

// Exchanges that answer from a script and note when each one ran, on manual time: pauses return
// at once and the test reads what was asked of the clock.
class Retried : public ::testing::Test {
protected:
    // Stores the script, then runs retried with next as the exchange and the fixture's stop token.
    // An error comes out as a thrown CLIError made by refusedFn or failedFn.
    Http::Answer run(std::vector<int> statuses) {
        script = std::move(statuses);
        return retried([this] { return next(); }, refusedFn(), failedFn(), stop.get_token());
    }

    // Each attempt's number indexes the script, clamped to its last entry, so a script shorter
    // than the attempts repeats its final status. A negative status throws instead and stands for
    // a transport failure. For example, with {-1, 200} the first attempt throws "reset 1" and the
    // second returns 200.
    Http::Answer next() {
        times.push_back(Clock::monotonic());
        int status = script.at(std::min(times.size(), script.size()) - 1);
        if (status < 0) throw std::runtime_error("reset " + std::to_string(times.size()));
        Http::Answer answer;
        answer.status = status;
        answer.body = "body " + std::to_string(status);
        return answer;
    }

    // The message carries the status and the number of attempts made so far, so a test can tell
    // which attempt's refusal retried finally threw.
    std::function<CLIError(int)> refusedFn() {
        return [this](int status) {
            ++refusals;
            return CLIError(Kind::unavailable, "refused " + std::to_string(status) + " #" + std::to_string(times.size()));
        };
    }
    std::function<CLIError(const std::exception&)> failedFn() {
        return [this](const std::exception& e) {
            ++failures;
            return CLIError(Kind::unavailable, std::string("failed: ") + e.what());
        };
    }

    // Expects retried to throw and returns the CLIError. If an answer comes back instead, it
    // records a failure and returns a placeholder error so the caller's checks still run.
    CLIError error(std::vector<int> statuses) {
        try {
            run(std::move(statuses));
        } catch (const CLIError& e) {
            return e;
        }
        ADD_FAILURE() << "retried gave an answer";
        return CLIError(Kind::failed, "");
    }

    // The manual time between attempt i and attempt i+1. Nothing else moves the clock, so this
    // equals the pause asked for in between.
    Clock::Ticks::duration gap(size_t i) const { return times.at(i + 1) - times.at(i); }

    Clock::ManualTime clock;
    std::vector<int> script;
    std::vector<Clock::Ticks> times;
    int refusals = 0;
    int failures = 0;
    // Source of the token that run passes to retried; the cancellation test requests the stop
    // through it in the middle of an exchange.
    std::stop_source stop;
};

// For each of these 4xx statuses, retried gives up after the first attempt with no pause, even
// though the script's next answer would succeed.
TEST_F(Retried, ARefusalOfTheRequestIsFinalAtOnce) {
    // Only times is cleared between statuses, so the empty pauses list also shows that no earlier
    // status paused.
    for (int status : {400, 403, 404, 413, 499}) {
        times.clear();
        auto e = error({status, 200});
        EXPECT_EQ(times.size(), 1u) << status;
        EXPECT_TRUE(clock.pauses().empty()) << status;
        EXPECT_EQ(e.description(), "refused " + std::to_string(status) + " #1");
    }
}

// Three attempts at most: with 429 every time, 3 s and then 6 s separate them, and the scripted
// 200 is never reached.
TEST_F(Retried, RateLimitsAreTriedThreeTimesWithGrowingPauses) {
    auto e = error({429, 429, 429, 200});
    ASSERT_EQ(times.size(), 3u);
    EXPECT_EQ(clock.pauses(), (Pauses{3s, 6s})) << "no pause after the last attempt";
    EXPECT_EQ(gap(0), 3s);
    EXPECT_EQ(gap(1), 6s);
    EXPECT_EQ(refusals, 3) << "the refusal is made for every failed attempt";
    EXPECT_EQ(e.description(), "refused 429 #3") << "the error is the last attempt's";
}

// A 5xx followed by success returns the successful answer unchanged, after one 3 s pause.
TEST_F(Retried, AServerErrorThenSuccessGivesTheSuccess) {
    auto answer = run({503, 200});
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, "body 200");
    ASSERT_EQ(times.size(), 2u);
    EXPECT_EQ(clock.pauses(), (Pauses{3s}));
}

// Status 0, 1xx, 3xx and 5xx each lead to another attempt, while the 2xx statuses here (200, 204,
// 299) end it with that answer. After three 0s the error is the refusal made for the third
// attempt.
TEST_F(Retried, NonHttpAnswersAndOtherStatusesAreTriedAgain) {
    for (auto statuses : std::vector<std::vector<int>>{{0, 0, 204}, {302, 101, 200}, {500, 0, 299}}) {
        times.clear();
        EXPECT_EQ(run(statuses).status, statuses[2]);
        EXPECT_EQ(times.size(), 3u);
    }
    times.clear();
    EXPECT_EQ(error({0, 0, 0, 200}).description(), "refused 0 #3");
}

// Exceptions from the exchange count as attempts under the same limit of three. failedFn runs for
// each one, and the last exception's message reaches the caller; a single throw followed by 200
// recovers.
TEST_F(Retried, ThrownErrorsAreTriedAgainAndTheLastOneReported) {
    auto e = error({-1, -1, -1, 200});
    EXPECT_EQ(times.size(), 3u);
    EXPECT_EQ(failures, 3);
    EXPECT_EQ(e.description(), "failed: reset 3");

    times.clear();
    EXPECT_EQ(run({-1, 200}).status, 200);
}

TEST_F(Retried, CancellationEndsItAtOnceWithoutAnError) {
    // The stop comes while the first exchange runs: the pause after it is asked for and cut
    // short, and the clock does not move. (That a stop wakes a pause already under way is the
    // clock's own affair.)
    script = {503, 200};
    // Under manual time the clock moves only through pauses that run their full length, so an
    // unchanged reading shows the pause ended early.
    const auto begun = Clock::monotonic();
    EXPECT_THROW(retried(
                     [this] {
                         auto answer = next();
                         stop.request_stop();
                         return answer;
                     },
                     refusedFn(), failedFn(), stop.get_token()),
                 Cancelled);
    EXPECT_EQ(clock.pauses(), (Pauses{3s}));
    EXPECT_EQ(Clock::monotonic(), begun) << "the 3 s pause was cut short";
    EXPECT_EQ(times.size(), 1u);
    EXPECT_EQ(refusals, 1) << "made for the 503, not for the cancellation";

    // A Cancelled thrown by the exchange itself passes straight through, with no further attempt
    // and no call to failedFn. This call leaves out the stop token.
    int calls = 0;
    EXPECT_THROW(retried([&]() -> Http::Answer {
                     ++calls;
                     throw Cancelled();
                 },
                         refusedFn(), failedFn()),
                 Cancelled);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(failures, 0);
}

// Work that takes a while and counts how many run at once.
struct InFlight {
    // now counts the bodies that are running at this moment; peak keeps the largest value that now
    // has reached.
    std::atomic<int> now{0};
    std::atomic<int> peak{0};

    template <class Body> auto during(Body&& body) {
        // Raises peak to running unless another thread already stored a value at least as large. A
        // failed exchange reloads seen with the current peak, so the loop ends as soon as peak is
        // at least running.
        int running = ++now;
        int seen = peak.load();
        while (running > seen && !peak.compare_exchange_weak(seen, running)) {}
        // The guard lowers now when body returns or throws, so a failing item never leaves the
        // count raised.
        struct Leave {
            std::atomic<int>& now;
            ~Leave() { --now; }
        } leave{now};
        return body();
    }
};

// 24 items under a limit of 3 must never have more than three running at once. Every result must
// reach the callback, and the callback runs on the thread that called fewAtOnce.
TEST(FewAtOnce, NeverMoreThanTheLimitInFlight) {
    std::vector<int> items(24);
    for (int i = 0; i < 24; ++i) items[i] = i;
    InFlight flight;
    auto caller = std::this_thread::get_id();
    std::vector<int> seen;
    fewAtOnce(
        3, items,
        [&](int item, std::stop_token) {
            return flight.during([&] {
                // The first three wait for one another (for a while at most), so the limit is
                // reached however busy the machine is; a fourth at once would show as a peak of 4.
                for (int i = 0; item < 3 && i < 10000 && flight.now.load() < 3; ++i) std::this_thread::sleep_for(1ms);
                // Durations of 5 to 20 ms, chosen by item % 4, make items finish in a different
                // order from the one they started in.
                std::this_thread::sleep_for(std::chrono::milliseconds(5 + item % 4 * 5));
                return item * 10;
            });
        },
        [&](int result) {
            EXPECT_EQ(std::this_thread::get_id(), caller) << "results are handed over on the calling thread";
            seen.push_back(result);
        });
    EXPECT_EQ(flight.peak.load(), 3);
    // Results arrive in the order items finish, so they are sorted before being compared with
    // item*10.
    std::sort(seen.begin(), seen.end());
    ASSERT_EQ(seen.size(), 24u);
    for (int i = 0; i < 24; ++i) EXPECT_EQ(seen[i], i * 10);
}

TEST(FewAtOnce, ResultsComeInTheOrderTheyFinish) {
    // Each item says how many results must be handed over before it finishes, so the order in
    // which they finish is fixed whatever the machine's load (a wrong order gives up and fails).
    std::vector<int> before{2, 0, 1};
    std::atomic<int> handedOver{0};
    std::vector<int> order;
    fewAtOnce(
        3, before,
        [&](int count, std::stop_token) {
            // The 30 s bound makes a wrong order fail the check instead of hanging.
            for (int i = 0; i < 30000 && handedOver.load() < count; ++i) std::this_thread::sleep_for(1ms);
            return count;
        },
        [&](int result) {
            order.push_back(result);
            ++handedOver;
        });
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

// A limit of 0 or below behaves like 1: one item at a time. The results returned match the input
// order even though later items are shorter.
TEST(FewAtOnce, ALimitBelowOneWorksOneAtATimeInOrder) {
    for (int limit : {0, -3, 1}) {
        InFlight flight;
        std::vector<int> items{5, 1, 4, 2, 3};
        // Without a result callback, this form returns the results as a vector.
        auto order = fewAtOnce(limit, items, [&](int ms, std::stop_token) {
            return flight.during([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(ms * 3));
                return ms;
            });
        });
        EXPECT_EQ(order, items) << limit;
        EXPECT_EQ(flight.peak.load(), 1) << limit;
    }
}

// With a limit above the item count, all six must run together. If one were held back, the others
// would wait out the 10 s bound and return less than 6.
TEST(FewAtOnce, ALargeLimitStartsEveryItemAtOnce) {
    std::vector<int> items(6, 0);
    std::atomic<int> arrived{0};
    auto results = fewAtOnce(100, items, [&](int, std::stop_token) {
        ++arrived;
        // Each waits for all the others: only possible when every one runs at the same time.
        auto until = std::chrono::steady_clock::now() + 10s;
        while (arrived.load() < 6 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
        return arrived.load();
    });
    for (int r : results) EXPECT_EQ(r, 6);
}

// An empty input calls neither the work nor the callback.
TEST(FewAtOnce, NoItemsNoWork) {
    int calls = 0;
    fewAtOnce(
        4, std::vector<int>{}, [&](int, std::stop_token) { return ++calls; }, [&](int) { ++calls; });
    EXPECT_EQ(calls, 0);
}

// Item 2 throws after 50 ms while items 0 and 1 sleep on their stop tokens. The stop wakes them,
// but each still takes 30 ms before throwing Cancelled. fewAtOnce must wait for both, rethrow item
// 2's error rather than their Cancelled, start none of items 3 to 5, and deliver nothing.
TEST(FewAtOnce, TheFirstFailureStopsAndAwaitsTheRest) {
    std::vector<int> items{0, 1, 2, 3, 4, 5};
    std::atomic<int> stoppedAndDone{0};
    std::atomic<int> started{0};
    std::vector<int> delivered;
    try {
        fewAtOnce(
            3, items,
            [&](int item, std::stop_token stop) {
                ++started;
                if (item == 2) {
                    std::this_thread::sleep_for(50ms);
                    throw std::runtime_error("the third failed");
                }
                // Clock::sleep returns false when the stop token ends the pause early.
                if (!Clock::sleep(10s, stop)) {
                    std::this_thread::sleep_for(30ms); // still busy after the stop: must be awaited
                    ++stoppedAndDone;
                    throw Cancelled();
                }
                return item;
            },
            [&](int result) { delivered.push_back(result); });
        FAIL() << "the failure was not passed on";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "the third failed");
    }
    EXPECT_EQ(stoppedAndDone.load(), 2) << "both others were stopped and had finished before the error came";
    EXPECT_EQ(started.load(), 3) << "nothing more was started";
    EXPECT_TRUE(delivered.empty());
}

// A throw from the result callback counts as a failure too. Item 1 finishes after 100 ms and its
// delivery throws, so the item still sleeping its 40 s must be stopped and the CLIError passed on.
TEST(FewAtOnce, AFailureOfEachStopsTheRest) {
    std::vector<int> items{1, 400, 400, 400};
    std::atomic<int> stopped{0};
    EXPECT_THROW(fewAtOnce(
                     2, items,
                     [&](int ms, std::stop_token stop) {
                         if (!Clock::sleep(std::chrono::milliseconds(ms * 100), stop)) ++stopped;
                         return ms;
                     },
                     [&](int) { throw CLIError(Kind::failed, "each said no"); }),
                 CLIError);
    EXPECT_EQ(stopped.load(), 1) << "the one still running was stopped";
}

// The token given to fewAtOnce must reach the token of every item. The stopper thread requests the
// stop after 50 ms, while all three items are sleeping.
TEST(FewAtOnce, AStopFromOutsideReachesEveryItem) {
    std::stop_source outer;
    std::vector<int> items{1, 2, 3};
    // A jthread joins when it is destroyed, and it is declared after outer, so it ends before
    // outer does.
    std::jthread stopper([&] {
        std::this_thread::sleep_for(50ms);
        outer.request_stop();
    });
    // Each item's pause ends only by the stop: Cancelled comes from no other place.
    EXPECT_THROW(fewAtOnce(
                     3, items,
                     [](int, std::stop_token stop) {
                         if (!Clock::sleep(30s, stop)) throw Cancelled();
                     },
                     outer.get_token()),
                 Cancelled);
}

} // namespace
} // namespace morvu::RetryTests
