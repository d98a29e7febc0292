/*
 * Checks a --scopes value by letting SignIn::scopes parse it, and rethrows its CLIError as a CLI11
 * ValidationError with the same description.
 */
#include "morvu/Commands/Account/Scopes.h"

#include <CLI/CLI.hpp>

#include "MorvuCLI/Account/SignIn.h"
#include "MorvuCLI/Core/CLIError.h"

namespace morvu::commands::account {

void checkScopes(const std::string& text) {
    try {
        SignIn::scopes(text);
    } catch (const CLIError& refused) {
        throw CLI::ValidationError(refused.description());
    }
}

} // namespace morvu::commands::account
