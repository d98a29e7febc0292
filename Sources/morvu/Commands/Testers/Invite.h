#pragma once
// morvu testers invite: testers by email into external groups, in requests of at most 50
// addresses; Apple emails each the invite.
#include "morvu/Frame/Command.h"

namespace morvu::commands::testers::invite {

// Adds `invite` to the testers family.
Subcommand add(CLI::App& testers);

} // namespace morvu::commands::testers::invite
