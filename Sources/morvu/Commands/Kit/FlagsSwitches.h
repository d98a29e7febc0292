#pragma once
// morvu kit flags on, off, pause and resume: switch a flag, or hold and continue its rollout. Each
// posts its word to the flag's path, with no body.
#include <vector>

#include "morvu/Frame/Command.h"

namespace morvu::commands::kit::flags::switches {

// Adds `on`, `off`, `pause` and `resume` to the flags group, in that order.
std::vector<Subcommand> add(CLI::App& flags);

} // namespace morvu::commands::kit::flags::switches
