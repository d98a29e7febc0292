#pragma once
#include <chrono>
#include <stop_token>

namespace morvu {

// The one clock of the tool: every pause, poll interval and deadline reads it, so tests can run
// long waits quickly. MORVU_CLOCK_SPEED (a factor above 1, read only here) makes time pass
// that many times faster: pauses are shorter and both clocks advance faster, consistently.
namespace Clock {

using Moment = std::chrono::system_clock::time_point;
using Ticks = std::chrono::steady_clock::time_point;

// The present moment on the wall clock (for deadlines against service times and for renderers).
Moment now();
// The monotonic clock, for measuring elapsed time.
Ticks monotonic();
// Pauses for the given time (shortened by the speed factor).
void sleep(std::chrono::milliseconds duration);
// Pauses unless a stop is requested first; returns false when the pause was cut short.
bool sleep(std::chrono::milliseconds duration, std::stop_token stop);
// The speed factor in force (1 unless set).
double speed();
// Sets the speed factor for in-process tests; the environment variable is read only once.
void setSpeed(double factor);

} // namespace Clock
} // namespace morvu
