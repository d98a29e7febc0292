#pragma once
// morvu email list: one page of an app's newest support email threads, and the line that fetches
// the next, older page. Also what `email` alone runs, with the same options.
#include <memory>
#include <optional>
#include <string>

#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::email::list {

struct List : Command {
    AppOption target;
    std::optional<std::string> folder;
    std::optional<std::string> search;
    std::optional<std::string> before;
    GlobalOptions options;

    void add(CLI::App& cli);
    void run() override;
};

// Adds `list` to the email family, running `list`.
Subcommand add(CLI::App& email, const std::shared_ptr<List>& list);

} // namespace morvu::commands::email::list
