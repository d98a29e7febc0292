#pragma once
// morvu prices status: how far a job has got, country by country, and where it stopped; with --wait, followed.
#include "MorvuCLI/Store/JobFollow.h"
#include "morvu/Frame/Command.h"

namespace CLI {
class App;
}

namespace morvu::commands::prices::status {

// Adds `status` to a store family's group, for that family's jobs. A family that runs a command
// of its own when named alone lists it among its subcommands.
Subcommand add(CLI::App& group, const JobGroup& family);

} // namespace morvu::commands::prices::status
