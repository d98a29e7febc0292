#pragma once
// morvu config show: the app this repo is linked to, and its settings. Also what `config` alone
// runs, with the group's own output options.
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::config::show {

struct Show : Command {
    GlobalOptions options;

    void run() override;
};

// Adds `show` to the config group.
Subcommand add(CLI::App& config);

} // namespace morvu::commands::config::show
