#pragma once
// morvu kit flags rollout: turns an on-off flag on for more App Store users in dated steps, the
// first now.
#include "morvu/Frame/Command.h"

namespace morvu::commands::kit::flags::rollout {

// Adds `rollout` to the flags group.
Subcommand add(CLI::App& flags);

} // namespace morvu::commands::kit::flags::rollout
