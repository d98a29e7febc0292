#pragma once
// The job subcommands that the store families share: `status` (how far a job has got, or follow
// it with --wait) and `undo` (take it back before its day).
#include "MorvuCLI/Store/JobFollow.h"

namespace CLI {
class App;
}

namespace morvu {

// Registers `status` and, when `withUndo`, `undo` under the family's group, after its own
// subcommands.
void addJobCommands(CLI::App& group, const JobGroup& family, bool withUndo);

} // namespace morvu
