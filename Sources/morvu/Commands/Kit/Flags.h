#pragma once
// morvu kit flags: an app's feature flags. `kit flags` alone lists them.
#include "morvu/Frame/Command.h"

namespace morvu::commands::kit::flags {

// Adds the flags group to the kit family.
Subcommand add(CLI::App& kit);

} // namespace morvu::commands::kit::flags
