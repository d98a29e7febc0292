/*
 * Carries out the retries and the bounded concurrency declared alongside. `retried` runs its
 * attempts inside Spinner::during. `runFewAtOnce` starts one thread per index, at most `limit`
 * alive at once, and passes each result or error back to the calling thread through a
 * mutex-guarded queue. Both watch a stop token, and the internal one is fed by the caller's.
 */
#include "MorvuCLI/Service/Retry.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Terminal/Spinner.h"

namespace morvu {

namespace {
constexpr int attempts = 3;
// Pauses grow by this step per failure: 3 s after the first failed attempt, 6 s after the second;
// the third failure throws before any pause.
constexpr std::chrono::seconds pauseStep{3};
} // namespace

Http::Answer retried(const std::function<Http::Answer()>& exchange, const std::function<CLIError(int)>& refused,
                     const std::function<CLIError(const std::exception&)>& failed, std::stop_token stop) {
    return Spinner::during([&]() -> Http::Answer {
        // `failures` is the number of the current attempt, starting at 1.
        for (int failures = 1;; ++failures) {
            std::optional<Http::Answer> answer;
            std::optional<CLIError> last;
            try {
                answer = exchange();
            } catch (const Cancelled&) {
                // Caught ahead of std::exception so a cancellation is never turned into an error
                // by `failed`.
                throw;
            } catch (const std::exception& error) {
                last.emplace(failed(error));
            }
            if (answer) {
                if (answer->status >= 200 && answer->status <= 299) return std::move(*answer);
                last.emplace(refused(answer->status));
                // A refusal of the request itself won't change by asking again; a busy or
                // failing server, a rate limit or a non-HTTP answer might.
                if (answer->status >= 400 && answer->status <= 499 && answer->status != 429) throw *last;
            }
            // `last` is always set here, because the attempt either threw or got an answer outside
            // 2xx.
            if (failures == attempts) throw *last;
            // A false result from Clock::sleep is taken as a stop requested during the pause.
            if (!Clock::sleep(pauseStep * failures, stop)) throw Cancelled();
        }
    });
}

namespace detail {

void runFewAtOnce(std::size_t count, std::size_t limit, const std::function<void(std::size_t, std::stop_token)>& work,
                  const std::function<void(std::size_t)>& deliver, std::stop_token outer) {
    // With nothing to run, no stop source, callback or thread is made.
    if (count == 0) return;
    // An internal stop source lets a failure stop the workers without touching the caller's token;
    // the callback forwards a stop of the caller's token into it.
    std::stop_source stopping;
    std::stop_callback forward(outer, [&stopping] { stopping.request_stop(); });

    std::mutex mutex;
    std::condition_variable finishedOne;
    struct Finished {
        std::size_t index;
        std::exception_ptr error;
    };
    std::deque<Finished> finished;
    // One slot per index; only the slots already started hold a joinable thread.
    std::vector<std::jthread> threads(count);
    std::size_t started = 0;
    std::size_t running = 0;

    auto start = [&](std::size_t index) {
        // Everything but the index and the token is captured by reference; that holds only because
        // this function never returns while a thread runs, each being joined below or in
        // `abandon`.
        threads[index] = std::jthread([&, index, token = stopping.get_token()] {
            std::exception_ptr error;
            try {
                work(index, token);
            } catch (...) {
                error = std::current_exception();
            }
            // The result is queued under the mutex before the notify, so the waiting loop can
            // never miss it.
            std::lock_guard guard(mutex);
            finished.push_back({index, error});
            finishedOne.notify_one();
        });
        ++running;
    };
    // Stops and awaits everything still running; their results are dropped.
    auto abandon = [&] {
        stopping.request_stop();
        for (auto& thread : threads)
            if (thread.joinable()) thread.join();
    };

    try {
        while (started < count && started < limit) start(started++);
        while (running > 0) {
            Finished next{};
            {
                std::unique_lock lock(mutex);
                // The predicate covers results queued before the wait began, and spurious
                // wake-ups.
                finishedOne.wait(lock, [&] { return !finished.empty(); });
                next = finished.front();
                finished.pop_front();
            }
            // The thread has already queued its result, so this join only waits for it to exit.
            threads[next.index].join();
            --running;
            // A worker's error, or one thrown by `deliver`, goes to the catch below, which stops
            // and joins the rest before rethrowing.
            if (next.error) std::rethrow_exception(next.error);
            deliver(next.index);
            // The next index starts only after `deliver` returned, so no more than `limit` run at
            // once.
            if (started < count) start(started++);
        }
    } catch (...) {
        abandon();
        throw;
    }
}

} // namespace detail
} // namespace morvu
