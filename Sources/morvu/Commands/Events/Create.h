#pragma once
// morvu events create: make an in-app event, a draft, with its dates and settings, and its first
// language, card and details page if given.
#include "morvu/Frame/Command.h"

namespace morvu::commands::events::create {

// Adds `create` to the events family.
Subcommand add(CLI::App& events);

} // namespace morvu::commands::events::create
