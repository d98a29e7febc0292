#pragma once
// morvu reviews reply: replies through App Store Connect, one from the command line or several
// from a JSON file, sent as a change that may wait for approval in the morvu app.
#include <cstdint>
#include <optional>
#include <string>

#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::reviews::reply {

struct Reply : Command {
    std::optional<std::int64_t> reviewId;
    std::optional<std::string> text;
    std::optional<std::string> file;
    bool wait = false;
    AppOption target;
    ChangeOptions options;

    void run() override;
};

Subcommand add(CLI::App& reviews);

} // namespace morvu::commands::reviews::reply
