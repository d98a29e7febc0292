#pragma once
// morvu kit flags set: what a flag serves on the App Store (to everyone or a share of users), or
// with --testflight in TestFlight.
#include "morvu/Frame/Command.h"

namespace morvu::commands::kit::flags::set {

// Adds `set` to the flags group.
Subcommand add(CLI::App& flags);

} // namespace morvu::commands::kit::flags::set
