#include "MorvuCLI/Terminal/Spinner.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Terminal/Console.h"

namespace morvu::Spinner {
namespace {

constexpr std::string_view clearing = "\r\x1b[2K";

// Kept apart from the state, as atomics, for stopForExit: it runs while the process ends on a
// signal, may not wait on the lock (its holder may be stuck writing to the terminal), and may
// come while the state is destroyed at exit.
std::atomic<bool> lineTaken{false}; // a frame stands, or a progress line holds the line
std::atomic<bool> ending{false};    // stopForExit has begun: no frame is drawn any more
std::atomic<bool> drawing{false};   // a frame is being written now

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
        // Once the end on a signal has begun, its tidying has cleared the line (or is about to):
        // a command still winding down on another thread must not write after it.
        if (ending) {
            drawn = false;
            return;
        }
        Console::writeRaw(clearing);
        drawn = false;
        lineTaken = held;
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
        // Announced before `ending` is looked at, the other way round from stopForExit: one of
        // the two always sees the other, so no frame follows the last clearing.
        drawing = true;
        if (ending) {
            drawing = false;
            break;
        }
        std::string frame = "\r[";
        frame += strokes[s.turn % strokes.size()];
        frame += "]";
        Console::writeRaw(frame);
        ++s.turn;
        s.drawn = true;
        lineTaken = true;
        drawing = false;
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
    lineTaken = held;
}

std::string stopForExit() {
    ending = true;
    // A frame being written is let finish (a few bytes); a writer stuck on a stopped terminal is
    // not waited for beyond a moment. (Not a pause of the tool's, so not the clock's: no test
    // speeds it up or records it.)
    for (int wait = 0; drawing && wait < 200; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!lineTaken && !drawing) return {};
    lineTaken = false;
    // Back to column 0 with the line erased, and whatever style was open closed, so the shell's
    // prompt starts on a clean line.
    return std::string(clearing) + "\x1b[0m";
}

std::string eraseForStop() { return lineTaken ? std::string(clearing) : std::string(); }

} // namespace morvu::Spinner
