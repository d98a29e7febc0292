#pragma once
// morvu kit update-prompts language and message: the update screen's language, and the app's own
// words on the update banner or screen, one language at a time.
#include <vector>

#include "morvu/Frame/Command.h"

namespace morvu::commands::kit::updatePrompts::words {

// Adds `language` and `message` to the update-prompts group, in that order.
std::vector<Subcommand> add(CLI::App& prompts);

} // namespace morvu::commands::kit::updatePrompts::words
