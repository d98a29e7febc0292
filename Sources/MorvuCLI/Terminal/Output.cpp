#include "MorvuCLI/Terminal/Output.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Terminal/Console.h"
#include "MorvuCLI/Terminal/Spinner.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu {
namespace {

// The first failure to write standard output, as errno; 0 while all went well.
std::atomic<int> firstOutputError{0};

void noteOutputError(int error) {
    int none = 0;
    firstOutputError.compare_exchange_strong(none, error != 0 ? error : EIO);
}

} // namespace

void printText(std::string_view text) {
    const std::string bytes = TextStyle::forTerminal(text);
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) noteOutputError(errno);
}

void printLine(std::string_view text) {
    printText(text);
    if (std::fputc('\n', stdout) == EOF) noteOutputError(errno);
}

int finishOutput() {
    if (std::fflush(stdout) != 0) noteOutputError(errno);
    if (std::ferror(stdout)) noteOutputError(EIO);
    int error = firstOutputError.load();
    // A reader that stopped reading (`| head`) wanted no more: that is no failure.
    return error == EPIPE ? 0 : error;
}

void Output::say(std::string_view text) const {
    // A message names outside things (files, events, locales): shown through the filter.
    const std::string shown = TextStyle::shown(text);
    if (quiet()) {
        Console::error(shown);
        return;
    }
    Spinner::writing([&] {
        printLine(TextStyle::current().line(shown));
        if (std::fflush(stdout) != 0) noteOutputError(errno);
    });
}

void Output::emit(const Json& dictionary, std::string_view done) const {
    std::string bytes;
    try {
        bytes = JsonText::strictCompact(dictionary);
    } catch (const std::exception&) {
        bytes = "{}";
    }
    emit(bytes, done, {});
}

void Output::emit(std::string_view bytes, std::string_view done, const std::map<std::string, std::string>& next) const {
    if (json()) {
        printLine(Format::json(bytes, Next(next)));
        return;
    }
    printLine(TextStyle::current().line(TextStyle::shown(done)));
}

} // namespace morvu
