#pragma once
// morvu kit whats-new: an app's What's New pages; upload one from a folder or an HTML file, then
// publish, unpublish, show in TestFlight or delete it. `kit whats-new` alone lists them.
#include "morvu/Frame/Command.h"

namespace morvu::commands::kit::whatsNew {

// Adds the `whats-new` group to the kit family.
Subcommand add(CLI::App& kit);

} // namespace morvu::commands::kit::whatsNew
