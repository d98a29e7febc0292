#pragma once
// morvu kit flags list: every flag, with its type and values. Also what `kit flags` alone runs,
// with the same options.
#include <memory>

#include "morvu/Frame/AppCommand.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::kit::flags::list {

struct List : AppCommand<TableOptions> {
    void run() override;
};

// Adds `list` to the flags group, running `list`.
Subcommand add(CLI::App& flags, const std::shared_ptr<List>& list);

} // namespace morvu::commands::kit::flags::list
