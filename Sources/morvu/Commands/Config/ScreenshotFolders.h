#pragma once
// morvu config screenshot-folders: how assets pull names a display's folder, shown or set.
#include "morvu/Frame/Command.h"

namespace morvu::commands::config::screenshotFolders {

// Adds `screenshot-folders` to the config group.
Subcommand add(CLI::App& config);

} // namespace morvu::commands::config::screenshotFolders
