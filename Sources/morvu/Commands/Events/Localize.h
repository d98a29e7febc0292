#pragma once
// morvu events localize: an in-app event's name and descriptions in one language, or the
// language taken off.
#include "morvu/Frame/Command.h"

namespace morvu::commands::events::localize {

// Adds `localize` to the events family.
Subcommand add(CLI::App& events);

} // namespace morvu::commands::events::localize
