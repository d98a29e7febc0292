#pragma once
// morvu versions list: the app's newest versions on every platform, and where each is. Also what
// `versions` alone runs, with the same options.
#include <memory>

#include "morvu/Frame/Command.h"
#include "morvu/Frame/PlatformListing.h"

namespace morvu::commands::versions::list {

struct List : PlatformListing {
    void run() override;
};

// Adds `list` to the versions family, running `list`.
Subcommand add(CLI::App& versions, const std::shared_ptr<List>& list);

} // namespace morvu::commands::versions::list
