#pragma once
// morvu kit flags check: the flag keys the app's Swift code reads that morvu doesn't have; exit 1
// when there are any, so a CI step stops.
#include "morvu/Frame/Command.h"

namespace morvu::commands::kit::flags::check {

// Adds `check` to the flags group.
Subcommand add(CLI::App& flags);

} // namespace morvu::commands::kit::flags::check
