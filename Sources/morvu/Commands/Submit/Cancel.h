#pragma once
// morvu submit cancel: a version taken back from App Review, to change it and submit it again.
#include "morvu/Frame/Command.h"

namespace morvu::commands::submit::cancel {

// Adds `cancel` to the submit family.
Subcommand add(CLI::App& submit);

} // namespace morvu::commands::submit::cancel
