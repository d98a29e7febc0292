#pragma once
// morvu testers remove: testers out of this app's TestFlight, every group of it.
#include "morvu/Frame/Command.h"

namespace morvu::commands::testers::remove {

// Adds `remove` to the testers family.
Subcommand add(CLI::App& testers);

} // namespace morvu::commands::testers::remove
