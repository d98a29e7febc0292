#pragma once
// morvu offer-codes deactivate: turn an offer off for good, or only one batch of its codes or one
// custom code.
#include "morvu/Frame/Command.h"

namespace morvu::commands::offercodes::deactivate {

// Adds `deactivate` to the offer-codes family.
Subcommand add(CLI::App& family);

} // namespace morvu::commands::offercodes::deactivate
