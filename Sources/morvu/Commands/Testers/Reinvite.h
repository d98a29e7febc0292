#pragma once
// morvu testers reinvite: Apple emails testers who haven't accepted their invite again.
#include "morvu/Frame/Command.h"

namespace morvu::commands::testers::reinvite {

// Adds `reinvite` to the testers family.
Subcommand add(CLI::App& testers);

} // namespace morvu::commands::testers::reinvite
