#pragma once
// morvu kit experiments end, rerun and delete: the changes to one experiment, named by its key.
#include <vector>

#include "morvu/Frame/Command.h"

namespace morvu::commands::kit::experiments::changes {

// Adds `end`, `rerun` and `delete` to the experiments group, in that order.
std::vector<Subcommand> add(CLI::App& experiments);

} // namespace morvu::commands::kit::experiments::changes
