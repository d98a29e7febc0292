#include "MorvuCLI/Terminal/Console.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <pthread.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Core/Files.h"
#include "MorvuCLI/Terminal/KoalaArt.h"
#include "MorvuCLI/Terminal/Spinner.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::Console {
namespace {

std::atomic<int> inputFd{0};
std::atomic<int> outputFd{1};
std::atomic<int> errorFd{2};

constexpr std::string_view eraseLine = "\r\x1b[2K";

// The koala hides the cursor while it peeks; a process ended or stopped meanwhile shows it again.
std::atomic<bool> cursorHidden{false};

// What stands on the terminal that a stop erases or hides and a continued process draws again:
// the progress line, the koala's rows while it peeks (its rows as last written, the cursor on the
// line below them), and a question while its answer is awaited (the shell's notice of the stop and
// its echo of the command on `fg` stand below it by then, so it is asked again there).
struct Drawn {
    std::mutex lock;
    std::string progress;
    std::vector<std::string> picture;
    std::string question;
};

// Holds the tool's writes to standard error back while the process stops (Ctrl-Z) and until it
// goes on, so that what the stop leaves on the terminal is the last thing written, and no frame
// is cut in two by it. The two counters are looked at the other way round from each other
// (a writer announces itself, then looks at `held`; a stop sets `held`, then looks at `writers`),
// so one of the two always sees the other.
struct Gate {
    std::atomic<int> writers{0};
    std::atomic<bool> held{false};
    std::mutex lock;
    std::condition_variable opened;
};

// Never destroyed: threads may write while the process exits.
Drawn& drawn() {
    static Drawn* kept = new Drawn;
    return *kept;
}
Gate& gate() {
    static Gate* kept = new Gate;
    return *kept;
}

// Writes the bytes as writeRaw does, with `update` (what stands on the terminal afterwards) done
// at the same moment as far as a stop can tell.
template <class Update> void draw(std::string_view bytes, Update update) {
    const std::string shown = TextStyle::forTerminal(bytes);
    auto& g = gate();
    for (;;) {
        ++g.writers;
        if (!g.held) break;
        --g.writers;
        std::unique_lock guard(g.lock);
        g.opened.wait(guard, [&] { return !g.held; });
    }
    update();
    Files::writeAll(errorFd.load(), shown);
    --g.writers;
}

bool termIsDumb() {
    const char* term = std::getenv("TERM");
    return term && std::strcmp(term, "dumb") == 0;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// COLUMNS as a whole decimal number: an optional sign and digits only, within 64 bits.
std::optional<std::int64_t> columnsVariable() {
    const char* text = std::getenv("COLUMNS");
    if (!text) return std::nullopt;
    std::string_view value(text);
    bool negative = false;
    if (!value.empty() && (value.front() == '+' || value.front() == '-')) {
        negative = value.front() == '-';
        value.remove_prefix(1);
    }
    if (value.empty() || value.front() == '+' || value.front() == '-') return std::nullopt;
    std::uint64_t magnitude = 0;
    auto [end, problem] = std::from_chars(value.data(), value.data() + value.size(), magnitude);
    if (problem != std::errc() || end != value.data() + value.size()) return std::nullopt;
    constexpr auto largest = static_cast<std::uint64_t>(INT64_MAX);
    if (negative) {
        if (magnitude > largest + 1) return std::nullopt;
        return magnitude == largest + 1 ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
    }
    if (magnitude > largest) return std::nullopt;
    return static_cast<std::int64_t>(magnitude);
}

// Writes the bytes from a thread of its own and waits for it no longer than `bound`. A write to a
// terminal whose output is stopped waits until it is started again, maybe never; a write that is
// still waiting when the process ends goes with it. Not a pause of the tool's, so not the clock's.
void writeWithin(int fd, std::string bytes, std::chrono::milliseconds bound) {
    struct Written {
        std::mutex lock;
        std::condition_variable told;
        bool done = false;
    };
    auto written = std::make_shared<Written>();
    try {
        std::thread([fd, bytes = std::move(bytes), written] {
            // What leaves the terminal tidy reaches it from the background too (a terminal with
            // TOSTOP would otherwise stop the process on it, in the middle of its end or stop).
            sigset_t ttou;
            sigemptyset(&ttou);
            sigaddset(&ttou, SIGTTOU);
            ::pthread_sigmask(SIG_BLOCK, &ttou, nullptr);
            Files::writeAll(fd, bytes);
            std::lock_guard guard(written->lock);
            written->done = true;
            written->told.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        return; // no thread to spare: the line is left as it is
    }
    std::unique_lock guard(written->lock);
    written->told.wait_for(guard, bound, [&] { return written->done; });
}

std::string up(int rows) { return "\x1b[" + std::to_string(rows) + "A"; }
std::string down(int rows) { return "\x1b[" + std::to_string(rows) + "B"; }

} // namespace

Streams streams() { return Streams{inputFd.load(), outputFd.load(), errorFd.load()}; }

void useStreams(Streams streams) {
    inputFd = streams.input;
    outputFd = streams.output;
    errorFd = streams.error;
}

void writeRaw(std::string_view bytes) { draw(bytes, [] {}); }

void error(std::string_view text) {
    std::string line(text);
    line += '\n';
    Spinner::writing([&] { writeRaw(line); });
}

bool ask(std::string_view question) {
    std::string prompt(question);
    prompt += " [y/N] ";
    draw(prompt, [&] {
        std::lock_guard guard(drawn().lock);
        drawn().question = prompt;
    });
    struct Answered {
        ~Answered() {
            std::lock_guard guard(drawn().lock);
            drawn().question.clear();
        }
    } answered;

    // A byte at a time, so nothing after the answer's line is taken from standard input.
    std::string answer;
    int fd = inputFd.load();
    for (;;) {
        char c;
        ssize_t got = ::read(fd, &c, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0 || c == '\n') break;
        answer += c;
    }
    std::size_t first = 0, last = answer.size();
    while (first < last && isBlank(answer[first])) ++first;
    while (last > first && isBlank(answer[last - 1])) --last;
    std::string word = answer.substr(first, last - first);
    for (char& c : word)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return word == "y" || word == "yes";
}

void progress(std::string_view text) {
    Spinner::hold(true);
    std::string line(eraseLine);
    line += text;
    draw(line, [&] {
        std::lock_guard guard(drawn().lock);
        drawn().progress = line;
    });
}

void progressDone() {
    draw(eraseLine, [] {
        std::lock_guard guard(drawn().lock);
        drawn().progress.clear();
    });
    Spinner::hold(false);
}

std::int64_t width() {
    int fd = outputFd.load();
    winsize size{};
    if (::isatty(fd) && ::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col != 0) return size.ws_col;
    // A width of 0 or less would lay tables out with no room at all.
    if (auto columns = columnsVariable(); columns && *columns > 0) return *columns;
    return 80;
}

bool outputIsTerminal() { return ::isatty(outputFd.load()) != 0; }

bool spins() { return ::isatty(outputFd.load()) && ::isatty(errorFd.load()) && !termIsDumb(); }

bool styles() {
    return ::isatty(outputFd.load()) && !std::getenv("NO_COLOR") && !std::getenv("CI") && !termIsDumb();
}

void peek(const std::vector<std::string>& beside) {
    bool truecolor = KoalaArt::supportsTruecolor();
    const auto art = KoalaArt::smallLines(false, truecolor);
    const auto blink = KoalaArt::smallLines(true, truecolor);
    const int n = static_cast<int>(art.size());
    const int m = static_cast<int>(beside.size());
    const int eyes = KoalaArt::smallEyes;
    // The text stands vertically centred beside the picture.
    const int offset = n - m + 1 > 0 ? (n - m + 1) / 2 : 0;
    auto besideRow = [&](int row) -> std::string {
        if (row < offset || row - offset >= m) return "";
        return "   " + beside[static_cast<std::size_t>(row - offset)];
    };

    // The rows as they stand once `bytes` are written, for a continued process to draw again.
    std::vector<std::string> rows(static_cast<std::size_t>(n));
    auto drawRows = [&](const std::string& bytes) {
        draw(bytes, [&] {
            std::lock_guard guard(drawn().lock);
            drawn().picture = rows;
        });
    };

    // Room for the picture below the current line, and the cursor hidden.
    draw(std::string(static_cast<std::size_t>(n), '\n') + "\x1b[?25l", [&] {
        cursorHidden = true;
        std::lock_guard guard(drawn().lock);
        drawn().picture = rows;
    });

    // The koala rises from the bottom edge, one row a frame.
    for (int k = 1; k <= n; ++k) {
        std::string frame = up(n);
        for (int row = 0; row < n; ++row) {
            auto& shown = rows[static_cast<std::size_t>(row)];
            shown = row >= n - k ? art[static_cast<std::size_t>(row - (n - k))] : "";
            frame += eraseLine;
            frame += shown;
            frame += '\n';
        }
        drawRows(frame);
        Clock::sleep(std::chrono::milliseconds(35));
    }

    std::string whole = up(n);
    for (int row = 0; row < n; ++row) {
        auto& shown = rows[static_cast<std::size_t>(row)];
        shown = art[static_cast<std::size_t>(row)] + besideRow(row);
        whole += eraseLine;
        whole += shown;
        whole += '\n';
    }
    drawRows(whole);
    Clock::sleep(std::chrono::milliseconds(450));

    // A blink: only the eyes' row is redrawn, closed and then open.
    for (const auto* picture : {&blink, &art}) {
        auto& shown = rows[static_cast<std::size_t>(eyes)];
        shown = (*picture)[static_cast<std::size_t>(eyes)] + besideRow(eyes);
        std::string frame = up(n - eyes);
        frame += eraseLine;
        frame += shown;
        frame += down(n - eyes);
        frame += '\r';
        drawRows(frame);
        Clock::sleep(std::chrono::milliseconds(140));
    }

    draw("\x1b[?25h", [] {
        cursorHidden = false;
        std::lock_guard guard(drawn().lock);
        drawn().picture.clear();
    });
}

void tidyForExit() {
    std::string bytes = Spinner::stopForExit();
    if (cursorHidden) bytes += "\x1b[?25h";
    if (!bytes.empty()) writeWithin(errorFd.load(), std::move(bytes), std::chrono::seconds(1));
}

void holdForStop(bool writersFirst) {
    auto& g = gate();
    g.held = true;
    // A write under way is let finish (a frame, a line), but not waited for beyond a moment: it
    // may be stuck on a terminal whose output is stopped. (Not a pause of the tool's, so not the
    // clock's.)
    for (int wait = 0; writersFirst && g.writers > 0 && wait < 250; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::string bytes = Spinner::eraseForStop();
    if (cursorHidden) bytes += "\x1b[?25h";
    if (!bytes.empty()) bytes += "\x1b[0m";
    if (!bytes.empty()) writeWithin(errorFd.load(), std::move(bytes), std::chrono::seconds(1));
}

void resumeAfterStop() {
    const int fd = errorFd.load();
    std::string bytes;
    // Drawn again only in the foreground: a job continued in the background (bg) leaves the
    // terminal to the shell.
    if (::tcgetpgrp(fd) == ::getpgrp()) {
        if (cursorHidden) bytes += "\x1b[?25l";
        std::lock_guard guard(drawn().lock);
        const auto& picture = drawn().picture;
        if (!picture.empty()) {
            // The shell wrote below the picture while the tool stood still: it is drawn whole
            // again in fresh room, where the frames still to come expect it.
            const int n = static_cast<int>(picture.size());
            bytes += std::string(picture.size(), '\n') + up(n);
            for (const auto& row : picture) {
                bytes += eraseLine;
                bytes += row;
                bytes += '\n';
            }
        } else {
            bytes += drawn().progress;
        }
        bytes += drawn().question;
    }
    if (!bytes.empty()) writeWithin(fd, TextStyle::forTerminal(bytes), std::chrono::seconds(1));
    auto& g = gate();
    {
        std::lock_guard guard(g.lock);
        g.held = false;
    }
    g.opened.notify_all();
}

} // namespace morvu::Console
