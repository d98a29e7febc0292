#include "MorvuCLI/Account/Clipboard.h"

#include <cstring>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Program.h"

namespace morvu::Clipboard {

std::optional<std::vector<std::string>> command() {
    static const std::vector<std::vector<std::string>> programs{
        {"wl-copy"},
        {"xclip", "-selection", "clipboard"},
        {"xsel", "--clipboard", "--input"},
    };
    for (const auto& arguments : programs)
        if (Program::find(arguments.front())) return arguments;
    return std::nullopt;
}

void copy(std::string_view token) {
    auto arguments = command();
    if (!arguments)
        throw CLIError(CLIError::Kind::failed,
                       "No clipboard program was found (wl-copy, xclip or xsel). Install one, or use --file.");
    const std::string& program = arguments->front();
    auto finished = Program::run(program, std::vector<std::string>(arguments->begin() + 1, arguments->end()), token,
                                 Program::Streams::discarded);
    if (finished.status == -1 && finished.error != 0)
        throw CLIError(CLIError::Kind::failed, "Couldn't run " + program + ": " + std::strerror(finished.error));
    if (finished.status != 0) {
        std::string named;
        for (size_t i = 0; i < arguments->size() && i < 3; ++i) named += (i > 0 ? " " : "") + (*arguments)[i];
        throw CLIError(CLIError::Kind::failed, named + " failed (" + std::to_string(finished.status) + ").");
    }
    if (finished.error != 0)
        throw CLIError(CLIError::Kind::failed,
                       "Couldn't hand the token to " + program + ": " + std::strerror(finished.error) + ".");
}

} // namespace morvu::Clipboard
