#pragma once
#include <array>
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>

namespace morvu::Spinner {

// Whether the spinner may draw: set once at start-up, before the command runs. When off, every
// operation here just runs what it is given.
inline std::atomic<bool> enabled{false};

// The frames of the turning mark, in order.
inline constexpr std::array<std::string_view, 4> strokes{"|", "/", "\u2500", "\\"};

namespace detail {
void begin();
void end();
// Takes the spinner's lock and clears a drawn frame; the line is free while the lock is held.
std::unique_lock<std::mutex> clearedLine();
} // namespace detail

// Runs `operation` with the mark turning on standard error, first drawn 0.1 s in and every 0.1 s
// after. Nested and overlapping calls share one animation; the last to end stops it and clears the
// line, whether the operation returned or threw.
template <class Operation> decltype(auto) during(Operation&& operation) {
    if (!enabled) return std::invoke(std::forward<Operation>(operation));
    detail::begin();
    struct Ending {
        ~Ending() { detail::end(); }
    } ending;
    return std::invoke(std::forward<Operation>(operation));
}

// Runs `body` with the spinner's line cleared and the animation kept off the terminal until it
// returns. Every write to the terminal goes through here. The lock is not re-entrant: the body
// must not call `during`, `writing` or `hold`.
template <class Body> void writing(Body&& body) {
    if (!enabled) {
        std::invoke(std::forward<Body>(body));
        return;
    }
    auto line = detail::clearedLine();
    std::invoke(std::forward<Body>(body));
}

// True clears the mark and pauses drawing (while a progress line owns the terminal line); false
// lets the next tick draw again. Works whether or not the spinner is enabled.
void hold(bool held);

// For a process ending on a signal: no frame is drawn any more. Gives the bytes that erase a frame
// or progress line standing on the terminal (and close any open style), empty when nothing of the
// spinner's is there, for the caller to write as far as the terminal takes them
// (Console::tidyForExit). Takes no lock, so a thread stuck writing while it holds one can't keep
// the process from ending.
std::string stopForExit();

// For a process about to stop on a signal: the bytes that erase a frame or progress line standing
// on the terminal, empty when none. Drawing is not stopped: the next frame comes when the process
// goes on. Takes no lock, as stopForExit.
std::string eraseForStop();

} // namespace morvu::Spinner
