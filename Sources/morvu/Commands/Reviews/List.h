#pragma once
// morvu reviews list: one page of an app's newest reviews, and the line that fetches the next,
// older page. Also what `reviews` alone runs, with the same options.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"
#include "morvu/Frame/StoreOptions.h"

namespace morvu::commands::reviews::list {

struct List : Command {
    AppOption target;
    bool unread = false;
    std::optional<std::string> search;
    RegionsOption regions;
    std::optional<std::int64_t> before;
    TableOptions options;

    void add(CLI::App& cli);
    void run() override;
};

// Adds `list` to the reviews family, running `list`.
Subcommand add(CLI::App& reviews, const std::shared_ptr<List>& list);

} // namespace morvu::commands::reviews::list
