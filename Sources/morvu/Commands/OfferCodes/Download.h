#pragma once
// morvu offer-codes download: write an offer's batch of one-time codes to a file only the user can
// read, its newest batch still on unless --batch names one. The codes are never printed.
#include "morvu/Frame/Command.h"

namespace morvu::commands::offercodes::download {

// Adds `download` to the offer-codes family.
Subcommand add(CLI::App& family);

} // namespace morvu::commands::offercodes::download
