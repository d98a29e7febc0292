#include "MorvuCLI/Terminal/Output.h"

#include <cstdio>
#include <unistd.h>

#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Terminal/Console.h"
#include "MorvuCLI/Terminal/Spinner.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu {

void printText(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void printLine(std::string_view text) {
    printText(text);
    std::fputc('\n', stdout);
}

void Output::say(std::string_view text) const {
    if (quiet()) {
        Console::error(text);
        return;
    }
    Spinner::writing([&] {
        printLine(TextStyle::current().line(text));
        std::fflush(stdout);
    });
}

void Output::emit(const Json& dictionary, std::string_view done) const {
    std::string bytes;
    try {
        bytes = dictionary.dump(-1, ' ', false, Json::error_handler_t::strict);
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
    printLine(TextStyle::current().line(done));
}

} // namespace morvu
