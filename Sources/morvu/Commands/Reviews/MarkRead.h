#pragma once
// morvu reviews mark-read: read marks, as the morvu app sets them, on the reviews named or on all
// of the app's.
#include <cstdint>
#include <vector>

#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::reviews::markread {

struct MarkAsRead : Command {
    AppOption target;
    std::vector<std::int64_t> reviewIds;
    bool all = false;
    GlobalOptions options;

    void run() override;
};

Subcommand add(CLI::App& reviews);

} // namespace morvu::commands::reviews::markread
