#pragma once
// morvu submit send: a version to App Review and, with --wait, the wait for its decision. Also
// what `submit` given a version (or nothing) runs, with the same options.
#include <cstdint>
#include <memory>

#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"
#include "morvu/Frame/VersionTargetOptions.h"

namespace morvu::commands::submit::send {

struct Send : Command {
    VersionTargetOptions version;
    bool wait = false;
    std::int64_t timeout = 1440;
    ChangeOptions options;

    void add(CLI::App& cli);
    void run() override;
};

// Adds `send` to the submit family, running `send`; left out of the help's list of subcommands.
Subcommand add(CLI::App& submit, const std::shared_ptr<Send>& send);

} // namespace morvu::commands::submit::send
