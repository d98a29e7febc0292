#include "MorvuCLI/Core/Clock.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

namespace morvu::Clock {
namespace {

using std::chrono::milliseconds;

struct State {
    std::atomic<double> factor{1.0};
    Moment wallStart = std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
    Ticks steadyStart = std::chrono::steady_clock::now();

    // Manual time: the clocks stand at their start moved on by `moved`.
    std::atomic<bool> manual{false};
    std::mutex mutex; // guards everything below
    std::condition_variable_any movedOn;
    Moment manualWall{};
    Ticks manualSteady{};
    std::chrono::nanoseconds moved{0};
    Ticks reached{}; // the furthest the monotonic clock got on manual time
    std::vector<milliseconds> pauses;
    std::FILE* log = nullptr; // where a run on manual time notes its pauses

    State() {
        if (const char* text = std::getenv("MORVU_CLOCK_SPEED")) {
            char* end = nullptr;
            double value = std::strtod(text, &end);
            if (end != text && *end == '\0' && value >= 1.0 && value <= 1e6) factor = value;
        }
        if (const char* file = std::getenv("MORVU_CLOCK_PAUSES"); file && *file) {
            log = std::fopen(file, "ae");
            manualWall = wallStart;
            manualSteady = steadyStart;
            manual = true;
        }
    }

    Ticks manualNow() const { return manualSteady + moved; }

    void moveOn(std::chrono::nanoseconds by) {
        moved += by;
        reached = std::max(reached, manualNow());
        movedOn.notify_all();
    }
};

// Never destroyed: threads still winding down at exit (the spinner's) may read the clock.
State& state() {
    static State* s = new State;
    return *s;
}

template <class D>
D scaled(D elapsed, double factor) {
    return std::chrono::duration_cast<D>(std::chrono::duration<double, typename D::period>(elapsed.count() * factor));
}

std::chrono::microseconds realPause(std::chrono::nanoseconds duration) {
    return std::chrono::microseconds(
        static_cast<long long>(std::chrono::ceil<std::chrono::microseconds>(duration).count() / speed()));
}

// Waits on the real clock unless a stop is requested first; false when cut short.
bool realWait(std::chrono::microseconds duration, const std::stop_token& stop) {
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    wake.wait_for(lock, stop, duration, [] { return false; });
    return !stop.stop_requested();
}

// A pause on manual time: noted, and the clocks moved on unless it is cut short. Nothing when
// manual time is off.
std::optional<bool> manualPause(milliseconds duration, const std::stop_token& stop) {
    auto& s = state();
    if (!s.manual) return std::nullopt;
    std::lock_guard lock(s.mutex);
    if (!s.manual) return std::nullopt;
    s.pauses.push_back(duration);
    if (s.log) {
        std::fprintf(s.log, "%lld\n", static_cast<long long>(duration.count()));
        std::fflush(s.log);
    }
    if (stop.stop_requested()) return false;
    s.moveOn(duration);
    return true;
}

} // namespace

double speed() { return state().factor.load(); }

void setSpeed(double factor) { state().factor = factor < 1.0 ? 1.0 : factor; }

Moment now() {
    auto& s = state();
    if (s.manual) {
        std::lock_guard lock(s.mutex);
        if (s.manual) return s.manualWall + std::chrono::duration_cast<Moment::duration>(s.moved);
    }
    double f = s.factor.load();
    if (f == 1.0) return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
    auto elapsed = std::chrono::steady_clock::now() - s.steadyStart;
    return s.wallStart + std::chrono::duration_cast<Moment::duration>(scaled(elapsed, f));
}

Ticks monotonic() {
    auto& s = state();
    if (s.manual) {
        std::lock_guard lock(s.mutex);
        if (s.manual) return s.manualNow();
    }
    double f = s.factor.load();
    if (f == 1.0) return std::chrono::steady_clock::now();
    return s.steadyStart + scaled(std::chrono::steady_clock::now() - s.steadyStart, f);
}

namespace {

// A pause can come from a service's date or a user's number; beyond this it only risks
// overflowing the nanosecond clocks it is added to, and no wait of the tool lasts that long.
constexpr milliseconds longestPause = std::chrono::hours(24 * 366);

milliseconds bounded(milliseconds duration) { return std::min(duration, longestPause); }

} // namespace

void sleep(milliseconds duration) {
    if (duration.count() <= 0) return;
    duration = bounded(duration);
    if (manualPause(duration, {})) return;
    std::this_thread::sleep_for(realPause(duration));
}

bool sleep(milliseconds duration, std::stop_token stop) {
    if (duration.count() <= 0) return !stop.stop_requested();
    duration = bounded(duration);
    if (auto manual = manualPause(duration, stop)) return *manual;
    return realWait(realPause(duration), stop);
}

bool sleepUntil(Ticks when, std::stop_token stop) {
    auto& s = state();
    for (;;) {
        if (stop.stop_requested()) return false;
        if (s.manual) {
            std::unique_lock lock(s.mutex);
            if (s.manual) {
                // Should manual time end first, the moment was one of its own: the wait is over.
                s.movedOn.wait(lock, stop, [&] { return !s.manual || s.manualNow() >= when; });
                return !stop.stop_requested();
            }
        }
        auto left = when - monotonic();
        if (left <= Ticks::duration::zero()) return true;
        if (!realWait(realPause(left), stop)) return false;
    }
}

ManualTime::ManualTime() {
    auto& s = state();
    const Moment wall = now();
    const Ticks steady = monotonic();
    std::lock_guard lock(s.mutex);
    if (s.manual) throw std::logic_error("Manual time is on already.");
    s.manualWall = wall;
    s.manualSteady = std::max(steady, s.reached);
    s.moved = std::chrono::nanoseconds::zero();
    s.reached = s.manualSteady;
    s.pauses.clear();
    s.manual = true;
}

ManualTime::~ManualTime() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.manual = false;
    s.pauses.clear();
    s.movedOn.notify_all();
}

std::vector<milliseconds> ManualTime::pauses() const {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.pauses;
}

std::vector<milliseconds> ManualTime::takePauses() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    std::vector<milliseconds> taken;
    taken.swap(s.pauses);
    return taken;
}

void ManualTime::advance(milliseconds by) {
    if (by.count() <= 0) return;
    by = bounded(by);
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.moveOn(by);
}

} // namespace morvu::Clock
