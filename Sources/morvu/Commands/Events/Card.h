#pragma once
// morvu events card: an in-app event's card, what Today and Search show of it.
#include "morvu/Frame/Command.h"

namespace morvu::commands::events::card {

// Adds `card` to the events family.
Subcommand add(CLI::App& events);

} // namespace morvu::commands::events::card
