#pragma once
// morvu email view: one support email thread with all its messages, oldest first. Marks nothing
// read.
#include <cstdint>

#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::email::view {

struct View : Command {
    std::int64_t threadId = 0;
    AppOption target;
    GlobalOptions options;

    void run() override;
};

Subcommand add(CLI::App& email);

} // namespace morvu::commands::email::view
