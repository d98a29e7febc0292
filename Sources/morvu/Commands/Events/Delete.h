#pragma once
// morvu events delete: delete an in-app event, as Apple allows.
#include "morvu/Frame/Command.h"

// Named `remove`, since `delete` is a keyword.
namespace morvu::commands::events::remove {

// Adds `delete` to the events family.
Subcommand add(CLI::App& events);

} // namespace morvu::commands::events::remove
