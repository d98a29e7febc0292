#include "MorvuCLI/Terminal/Console.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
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

// The koala hides the cursor while it peeks; a process ended meanwhile shows it again.
std::atomic<bool> cursorHidden{false};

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

void writeRaw(std::string_view bytes) { Files::writeAll(errorFd.load(), TextStyle::forTerminal(bytes)); }

void error(std::string_view text) {
    std::string line(text);
    line += '\n';
    Spinner::writing([&] { writeRaw(line); });
}

bool ask(std::string_view question) {
    std::string prompt(question);
    prompt += " [y/N] ";
    writeRaw(prompt);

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
    writeRaw(line);
}

void progressDone() {
    writeRaw(eraseLine);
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

    // Room for the picture below the current line, and the cursor hidden.
    cursorHidden = true;
    writeRaw(std::string(static_cast<std::size_t>(n), '\n') + "\x1b[?25l");

    // The koala rises from the bottom edge, one row a frame.
    for (int k = 1; k <= n; ++k) {
        std::string frame = up(n);
        for (int row = 0; row < n; ++row) {
            frame += eraseLine;
            if (row >= n - k) frame += art[static_cast<std::size_t>(row - (n - k))];
            frame += '\n';
        }
        writeRaw(frame);
        Clock::sleep(std::chrono::milliseconds(35));
    }

    std::string whole = up(n);
    for (int row = 0; row < n; ++row) {
        whole += eraseLine;
        whole += art[static_cast<std::size_t>(row)];
        whole += besideRow(row);
        whole += '\n';
    }
    writeRaw(whole);
    Clock::sleep(std::chrono::milliseconds(450));

    // A blink: only the eyes' row is redrawn, closed and then open.
    for (const auto* picture : {&blink, &art}) {
        std::string frame = up(n - eyes);
        frame += eraseLine;
        frame += (*picture)[static_cast<std::size_t>(eyes)];
        frame += besideRow(eyes);
        frame += down(n - eyes);
        frame += '\r';
        writeRaw(frame);
        Clock::sleep(std::chrono::milliseconds(140));
    }

    writeRaw("\x1b[?25h");
    cursorHidden = false;
}

void tidyForExit() {
    std::string bytes = Spinner::stopForExit();
    if (cursorHidden) bytes += "\x1b[?25h";
    if (!bytes.empty()) writeWithin(errorFd.load(), std::move(bytes), std::chrono::seconds(1));
}

} // namespace morvu::Console
