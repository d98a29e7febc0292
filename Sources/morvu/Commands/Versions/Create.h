#pragma once
// morvu versions create: a new App Store version, ready to prepare.
#include "morvu/Frame/Command.h"

namespace morvu::commands::versions::create {

// Adds `create` to the versions family.
Subcommand add(CLI::App& versions);

} // namespace morvu::commands::versions::create
