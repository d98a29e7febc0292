#pragma once
// morvu availability list: where it's on sale now, and whether Apple puts it on sale in countries
// it opens. Also what `availability` alone runs, with the same options.
#include <memory>

#include "morvu/Commands/Availability/Target.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::availability::list {

struct List : Command {
    AvailabilityTarget of;
    TableOptions options;

    void add(CLI::App& cli);
    void run() override;
};

// Adds `list` to the availability family, running `list`.
Subcommand add(CLI::App& family, const std::shared_ptr<List>& list);

} // namespace morvu::commands::availability::list
