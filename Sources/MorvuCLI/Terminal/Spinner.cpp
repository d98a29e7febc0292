#include "MorvuCLI/Terminal/Spinner.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Terminal/Console.h"

namespace morvu::Spinner {
namespace {

constexpr std::string_view clearing = "\r\x1b[2K";

struct State {
    std::mutex lock;
    int running = 0;         // `during` calls in progress
    std::uint64_t turn = 0;  // frames drawn so far; a later spin carries on the cycle
    bool drawn = false;      // a frame stands on the terminal line
    bool held = false;       // drawing paused by `hold`
    std::jthread turning;    // the animation, while anything spins; destroyed (joined) first

    ~State() {
        if (turning.joinable()) {
            turning.request_stop();
            turning.join();
        }
    }

    void clearIfDrawn() {
        if (!drawn) return;
        Console::writeRaw(clearing);
        drawn = false;
    }
};

State& state() {
    static State s;
    return s;
}

constexpr std::chrono::milliseconds frameTime{100};

// Draws a frame every `frameTime` after `begun`. The beat follows the clock rather than spending
// it; should the clock jump (a stalled thread, a changed speed), the beat starts anew from the
// present instead of catching up or stalling.
void animate(std::stop_token stop, Clock::Ticks begun) {
    auto& s = state();
    Clock::Ticks next = begun;
    while (!stop.stop_requested()) {
        next += frameTime;
        const auto now = Clock::monotonic();
        if (next < now) next = now;
        if (next > now + frameTime) next = now + frameTime;
        if (!Clock::sleepUntil(next, stop)) break;
        std::lock_guard guard(s.lock);
        // Checked again under the lock, so nothing is drawn after `end` has cleared the line.
        if (stop.stop_requested() || s.held) continue;
        std::string frame = "\r[";
        frame += strokes[s.turn % strokes.size()];
        frame += "]";
        Console::writeRaw(frame);
        ++s.turn;
        s.drawn = true;
    }
}

} // namespace

namespace detail {

void begin() {
    auto& s = state();
    std::lock_guard guard(s.lock);
    if (++s.running == 1) s.turning = std::jthread(animate, Clock::monotonic());
}

void end() {
    auto& s = state();
    std::jthread finished;
    {
        std::lock_guard guard(s.lock);
        if (s.running == 0) return;
        if (--s.running > 0) return;
        s.turning.request_stop();
        finished = std::move(s.turning);
        s.clearIfDrawn();
    }
    // Joined outside the lock: the animation takes the lock once more before it sees the stop.
}

std::unique_lock<std::mutex> clearedLine() {
    auto& s = state();
    std::unique_lock line(s.lock);
    s.clearIfDrawn();
    return line;
}

} // namespace detail

void hold(bool held) {
    auto& s = state();
    std::lock_guard guard(s.lock);
    s.clearIfDrawn();
    s.held = held;
}

} // namespace morvu::Spinner
