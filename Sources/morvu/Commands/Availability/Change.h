#pragma once
// morvu availability set, add and remove: one command with one word changed, which puts the app
// or a product on sale in exactly these regions, in these too, or takes it off sale in them.
#include "MorvuCLI/Availability/AvailabilityChange.h"
#include "morvu/Frame/Command.h"

namespace CLI {
class App;
}

namespace morvu::commands::availability::change {

// Adds the command of that word to the availability family.
Subcommand add(CLI::App& family, StoreAvailabilityHow how);

} // namespace morvu::commands::availability::change
