#pragma once
// morvu kit whats-new publish, unpublish, testflight and delete: the changes to one uploaded
// page, named by its version and platform.
#include <vector>

#include "morvu/Frame/Command.h"

namespace morvu::commands::kit::whatsNew::pageChanges {

// Adds `publish`, `unpublish`, `testflight` and `delete` to the whats-new group, in that order.
std::vector<Subcommand> add(CLI::App& whatsNew);

} // namespace morvu::commands::kit::whatsNew::pageChanges
