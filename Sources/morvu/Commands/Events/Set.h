#pragma once
// morvu events set: change an in-app event's name, settings or dates; only what's given.
#include "morvu/Frame/Command.h"

namespace morvu::commands::events::set {

// Adds `set` to the events family.
Subcommand add(CLI::App& events);

} // namespace morvu::commands::events::set
