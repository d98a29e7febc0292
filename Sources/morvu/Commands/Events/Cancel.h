#pragma once
// morvu events cancel: take an in-app event back from App Review.
#include "morvu/Frame/Command.h"

namespace morvu::commands::events::cancel {

// Adds `cancel` to the events family.
Subcommand add(CLI::App& events);

} // namespace morvu::commands::events::cancel
