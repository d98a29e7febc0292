#pragma once
// morvu events list: the app's in-app events, where each stands and when it runs. Also what
// `events` alone runs, with the same options.
#include <memory>

#include "morvu/Commands/Events/EventOptions.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::events::list {

struct List : Command {
    TimeZoneOption time;
    AppOption target;
    TableOptions options;

    void add(CLI::App& cli);
    void run() override;
};

// Adds `list` to the events family, running `list`.
Subcommand add(CLI::App& events, const std::shared_ptr<List>& list);

} // namespace morvu::commands::events::list
