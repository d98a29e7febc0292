#pragma once
// morvu kit flags create: makes a flag, serving its default to everyone until it's set.
#include "morvu/Frame/Command.h"

namespace morvu::commands::kit::flags::create {

// Adds `create` to the flags group.
Subcommand add(CLI::App& flags);

} // namespace morvu::commands::kit::flags::create
