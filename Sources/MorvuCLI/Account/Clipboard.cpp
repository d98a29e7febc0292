/*
 * Finds a Linux clipboard program and hands the token to it on standard input, through
 * SignIn::handOver with the program's own output discarded.
 */
#include "MorvuCLI/Account/Clipboard.h"

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Program.h"
#include "MorvuCLI/Account/SignIn.h"

namespace morvu::Clipboard {

std::optional<std::vector<std::string>> command() {
    // Searched in this order, so wl-copy wins whenever it is installed, even under X. The list is
    // built once.
    static const std::vector<std::vector<std::string>> programs{
        {"wl-copy"},
        {"xclip", "-selection", "clipboard"},
        {"xsel", "--clipboard", "--input"},
    };
    // Only the program name is looked up; its arguments are passed as they stand.
    for (const auto& arguments : programs)
        if (Program::find(arguments.front())) return arguments;
    return std::nullopt;
}

void copy(std::string_view token) {
    auto arguments = command();
    if (!arguments)
        throw CLIError(CLIError::Kind::failed,
                       "No clipboard program was found (wl-copy, xclip or xsel). Install one, or use --file.");
    SignIn::handOver(*arguments, token, Program::Streams::discarded);
}

} // namespace morvu::Clipboard
