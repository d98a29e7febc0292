#pragma once
#include <chrono>
#include <stop_token>
#include <vector>

namespace morvu {

// The one clock of the tool: every pause, poll interval and deadline reads it, so tests can run
// long waits quickly and check what was asked of it. MORVU_CLOCK_SPEED (a factor above 1, read
// only here) makes time pass that many times faster: pauses are shorter and both clocks advance
// faster, consistently. MORVU_CLOCK_PAUSES (a file name, read only here, for end-to-end tests)
// puts the whole run on manual time (see ManualTime) and appends every pause it asks for to that
// file, in milliseconds, one a line.
namespace Clock {

// A moment on the wall clock, in milliseconds: every date the service can send (years 0000 to
// 9999) fits, where nanoseconds would wrap after 2262.
using Moment = std::chrono::time_point<std::chrono::system_clock, std::chrono::milliseconds>;
using Ticks = std::chrono::steady_clock::time_point;

// The present moment on the wall clock (for deadlines against service times and for renderers).
Moment now();
// The monotonic clock, for measuring elapsed time.
Ticks monotonic();
// Pauses for the given time (shortened by the speed factor).
void sleep(std::chrono::milliseconds duration);
// Pauses unless a stop is requested first; returns false when the pause was cut short.
bool sleep(std::chrono::milliseconds duration, std::stop_token stop);
// Waits until the monotonic clock reaches `when`, unless a stop is requested first; returns false
// when cut short. For a pace that follows time rather than spends it (the spinner's frames): on
// manual time it waits for the pauses of other threads to carry the clock there.
bool sleepUntil(Ticks when, std::stop_token stop);
// The speed factor in force (1 unless set).
double speed();
// Sets the speed factor for in-process tests; the environment variable is read only once.
void setSpeed(double factor);

// Manual time, for tests. While one lives (one at a time), both clocks stand still except when
// something moves them: every `sleep` returns at once, having moved them on by the time it asked
// for (a pause cut short by its stop token moves nothing), and is noted in `pauses`; `advance`
// moves them without a note; `sleepUntil` returns once they reach its moment. The speed factor
// plays no part. The clocks start from the present, and the monotonic one never goes back behind
// an earlier manual time. Safe to use from any thread.
class ManualTime {
public:
    ManualTime();
    ~ManualTime();
    ManualTime(const ManualTime&) = delete;
    ManualTime& operator=(const ManualTime&) = delete;

    // Every pause longer than zero asked for since manual time began, in the order asked.
    std::vector<std::chrono::milliseconds> pauses() const;
    // The same, forgetting them, so that a test can look at one step at a time.
    std::vector<std::chrono::milliseconds> takePauses();
    // Moves both clocks on, as time passing elsewhere would; no pause is noted.
    void advance(std::chrono::milliseconds by);
};

} // namespace Clock
} // namespace morvu
