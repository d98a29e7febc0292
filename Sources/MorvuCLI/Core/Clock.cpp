#include "MorvuCLI/Core/Clock.h"

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace morvu::Clock {
namespace {

struct State {
    std::atomic<double> factor{1.0};
    Moment wallStart = std::chrono::system_clock::now();
    Ticks steadyStart = std::chrono::steady_clock::now();

    State() {
        if (const char* text = std::getenv("MORVU_CLOCK_SPEED")) {
            char* end = nullptr;
            double value = std::strtod(text, &end);
            if (end != text && *end == '\0' && value >= 1.0 && value <= 1e6) factor = value;
        }
    }
};

State& state() {
    static State s;
    return s;
}

template <class D>
D scaled(D elapsed, double factor) {
    return std::chrono::duration_cast<D>(std::chrono::duration<double, typename D::period>(elapsed.count() * factor));
}

} // namespace

double speed() { return state().factor.load(); }

void setSpeed(double factor) { state().factor = factor < 1.0 ? 1.0 : factor; }

Moment now() {
    auto& s = state();
    double f = s.factor.load();
    if (f == 1.0) return std::chrono::system_clock::now();
    auto elapsed = std::chrono::steady_clock::now() - s.steadyStart;
    return s.wallStart + std::chrono::duration_cast<std::chrono::system_clock::duration>(scaled(elapsed, f));
}

Ticks monotonic() {
    auto& s = state();
    double f = s.factor.load();
    if (f == 1.0) return std::chrono::steady_clock::now();
    return s.steadyStart + scaled(std::chrono::steady_clock::now() - s.steadyStart, f);
}

static std::chrono::microseconds realPause(std::chrono::milliseconds duration) {
    double f = speed();
    return std::chrono::microseconds(static_cast<long long>(
        std::chrono::duration_cast<std::chrono::microseconds>(duration).count() / f));
}

void sleep(std::chrono::milliseconds duration) {
    if (duration.count() <= 0) return;
    std::this_thread::sleep_for(realPause(duration));
}

bool sleep(std::chrono::milliseconds duration, std::stop_token stop) {
    if (duration.count() <= 0) return !stop.stop_requested();
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    wake.wait_for(lock, stop, realPause(duration), [] { return false; });
    return !stop.stop_requested();
}

} // namespace morvu::Clock
