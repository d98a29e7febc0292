#pragma once
// morvu offer-codes create: make an offer code (the deal), with no codes yet.
#include "morvu/Frame/Command.h"

namespace morvu::commands::offercodes::create {

// Adds `create` to the offer-codes family.
Subcommand add(CLI::App& family);

} // namespace morvu::commands::offercodes::create
