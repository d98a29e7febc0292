#pragma once
// morvu events view: one in-app event in full.
#include "morvu/Frame/Command.h"

namespace morvu::commands::events::view {

// Adds `view` to the events family.
Subcommand add(CLI::App& events);

} // namespace morvu::commands::events::view
