#pragma once
// morvu testers list: the app's testers in every group, or one group's, and where each is. Also
// what `testers` alone runs, with the same options.
#include <memory>
#include <optional>
#include <string>

#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::testers::list {

struct List : Command {
    std::optional<std::string> group;
    AppOption target;
    TableOptions options;

    void add(CLI::App& cli);
    void run() override;
};

// Adds `list` to the testers family, running `list`.
Subcommand add(CLI::App& testers, const std::shared_ptr<List>& list);

} // namespace morvu::commands::testers::list
