#pragma once
// morvu prices undo: a job taken back while its day is still to come.
#include "MorvuCLI/Store/JobFollow.h"

namespace CLI {
class App;
}

namespace morvu::commands::prices::undo {

// Adds `undo` to a store family's group, for that family's jobs.
void add(CLI::App& group, const JobGroup& family);

} // namespace morvu::commands::prices::undo
