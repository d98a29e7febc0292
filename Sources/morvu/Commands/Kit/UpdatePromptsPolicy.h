#pragma once
// morvu kit update-prompts minimum and strict: the oldest version allowed on a platform, and
// whether the app's servers refuse requests without the app's version.
#include <vector>

#include "morvu/Frame/Command.h"

namespace morvu::commands::kit::updatePrompts::policy {

// Adds `minimum` and `strict` to the update-prompts group, in that order.
std::vector<Subcommand> add(CLI::App& prompts);

} // namespace morvu::commands::kit::updatePrompts::policy
