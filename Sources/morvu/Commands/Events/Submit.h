#pragma once
// morvu events submit: send an in-app event to App Review, alone or with the version.
#include "morvu/Frame/Command.h"

namespace morvu::commands::events::submit {

// Adds `submit` to the events family.
Subcommand add(CLI::App& events);

} // namespace morvu::commands::events::submit
