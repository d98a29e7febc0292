/*
 * Deletes one flag by sending DELETE to its own path through ChangeOptions, without setting a
 * body.
 */
#include "morvu/Commands/Kit/FlagsDelete.h"

#include <CLI/CLI.hpp>
#include <memory>

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Service/Client.h"
#include "morvu/Commands/Kit/FlagTarget.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::kit::flags::remove {

struct Delete : Command {
    FlagTarget flag;
    ChangeOptions options;

    void add(CLI::App& cli) {
        flag.add(cli);
        options.add(cli);
    }

    void run() override {
        const auto client = Client::signedIn();
        Change change;
        change.method = "DELETE";
        // An empty suffix gives the flag's own path, with nothing after the key.
        change.path = flag.path(client, "");
        // The key passes through Unicode::onOneLine only for the message. The path uses the key
        // exactly as typed.
        change.done = "\u2713 Deleted " + Unicode::onOneLine(flag.key) + ".";
        options.change(client, change);
    }
};

Subcommand add(CLI::App& flags) {
    auto remove = std::make_shared<Delete>();
    CLI::App* node = addCommand(flags, "delete", "Delete a flag that's off everywhere, once no build reads it.", remove);
    remove->add(*node);
    return {node, remove};
}

} // namespace morvu::commands::kit::flags::remove
