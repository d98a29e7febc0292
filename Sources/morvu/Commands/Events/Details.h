#pragma once
// morvu events details: an in-app event's details page, what opens from its card.
#include "morvu/Frame/Command.h"

namespace morvu::commands::events::details {

// Adds `details` to the events family.
Subcommand add(CLI::App& events);

} // namespace morvu::commands::events::details
