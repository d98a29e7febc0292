#pragma once
// morvu builds list: the app's newest builds on every platform, and where each is. Also what
// `builds` alone runs, with the same options.
#include <memory>

#include "morvu/Frame/Command.h"
#include "morvu/Frame/PlatformListing.h"

namespace morvu::commands::builds::list {

struct List : PlatformListing {
    void run() override;
};

// Adds `list` to the builds family, running `list`.
void add(CLI::App& builds, const std::shared_ptr<List>& list);

} // namespace morvu::commands::builds::list
