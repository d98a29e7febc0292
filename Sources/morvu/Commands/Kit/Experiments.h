#pragma once
// morvu kit experiments: an app's experiments and their results; end one with a winner, run it
// again, or delete it. `kit experiments` alone lists them.
#include "morvu/Frame/Command.h"

namespace morvu::commands::kit::experiments {

// Adds the `experiments` group to the kit family.
Subcommand add(CLI::App& kit);

} // namespace morvu::commands::kit::experiments
