#pragma once
// morvu kit flags delete: removes a flag. No question on the terminal: the service asks for
// approval in the morvu app when it wants one.
#include "morvu/Frame/Command.h"

// Named `remove`, since `delete` is a keyword.
namespace morvu::commands::kit::flags::remove {

// Adds `delete` to the flags group.
Subcommand add(CLI::App& flags);

} // namespace morvu::commands::kit::flags::remove
