/*
 * Holds the run-wide state behind the long-poll helpers: when the last ask began, and whether the
 * polling interval has been said. `held` calls `pause` between retries, and `next` calls
 * `spaceAsk` before each ask and `notePolling` after it. The rest turns a --timeout into a
 * deadline and builds the pending failure.
 */
#include "MorvuCLI/Service/Waiting.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Terminal/Console.h"
#include "MorvuCLI/Terminal/Spinner.h"

namespace morvu::Waiting {

namespace {

// Set by the first notePolling that has a value; exchange tests and sets in one step, so two
// threads can't both print the sentence.
std::atomic<bool> saidPolling{false};

struct LastAsk {
    std::mutex mutex;
    std::optional<Clock::Ticks> began;
};

LastAsk& lastAsk() {
    static LastAsk last;
    return last;
}

} // namespace

namespace detail {

void pause() {
    Spinner::during([] { Clock::sleep(retryPause); });
}

void spaceAsk(Clock::Moment deadline) {
    auto& last = lastAsk();
    std::optional<Clock::Ticks> began;
    {
        std::lock_guard lock(last.mutex);
        began = last.began;
    }
    if (began) {
        // Example: the last ask began 0.5 s ago, so gap is 1500 ms; with 10 s left before the
        // deadline the wait is 1500 ms. Once the deadline has passed, left is negative and nothing
        // waits.
        auto gap = std::chrono::ceil<std::chrono::milliseconds>(*began + askGap - Clock::monotonic());
        auto left = deadline - Clock::now();
        // Never more than one gap, even should the clock have jumped since the last ask. Counted in
        // milliseconds, as moments are, so a deadline far off can't overflow.
        auto wait = std::min<std::chrono::milliseconds>({gap, left, askGap});
        if (wait > std::chrono::milliseconds::zero()) Spinner::during([&] { Clock::sleep(wait); });
    }
    std::lock_guard lock(last.mutex);
    last.began = Clock::monotonic();
}

void notePolling(std::optional<std::int64_t> polling) {
    if (!polling || saidPolling.exchange(true)) return;
    Console::error("The app has no App Store Connect webhook, so morvu checks Apple every " + Format::seconds(*polling) +
                   ". Setting it up in the morvu app (Settings \u2192 App Store Connect) makes it instant.");
}

void forgetPollingNotice() { saidPolling = false; }

} // namespace detail

std::optional<std::int64_t> timeoutSeconds(std::int64_t minutes) {
    std::int64_t seconds = 0;
    if (__builtin_mul_overflow(minutes, std::int64_t{60}, &seconds)) return std::nullopt;
    return seconds;
}

Clock::Moment deadlineAfter(std::int64_t seconds) {
    const auto now = Clock::now();
    if (seconds <= 0) return now;
    // Whole seconds left before the clock's last moment; adding that many or more would overflow,
    // so such counts are held at the last moment.
    const auto room = std::chrono::duration_cast<std::chrono::seconds>(Clock::Moment::max() - now).count();
    if (seconds >= room) return Clock::Moment::max();
    return now + std::chrono::seconds(seconds);
}

CLIError ranOut() {
    return CLIError(CLIError::Kind::pending, "The time ran out with it still on its way. Run it again to keep waiting.");
}

} // namespace morvu::Waiting
