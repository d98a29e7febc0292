#pragma once
// morvu versions delete: a version never sent to App Review, its listing's text with it.
#include "morvu/Frame/Command.h"

// Named `remove`, since `delete` is a keyword.
namespace morvu::commands::versions::remove {

// Adds `delete` to the versions family.
Subcommand add(CLI::App& versions);

} // namespace morvu::commands::versions::remove
