/*
 * Registers a flag's key and its app option on a command, refuses a bad key while the command line
 * is parsed, and turns both into the flag's service path once the signed-in client has resolved
 * the app.
 */
#include "morvu/Commands/Kit/FlagTarget.h"

#include <CLI/CLI.hpp>

#include "MorvuCLI/Kit/KitPaths.h"
#include "morvu/Frame/Command.h"

namespace morvu::commands::kit {

void FlagTarget::add(CLI::App& cli) {
    cli.add_option("key", key, "The flag's key.")->required();
    target.add(cli);
    addValidation(cli, [this] {
        if (auto refusal = KitPaths::flagKeyRefusal(key)) throw CLI::ValidationError(*refusal);
    });
}

std::string FlagTarget::path(const Client& client, std::string_view suffix) const {
    const auto appId = target.resolve(client);
    return KitPaths::flag(appId, key, suffix);
}

} // namespace morvu::commands::kit
