#pragma once
// morvu offer-codes list: a product's offer codes, each with its batches of codes and custom
// codes. Also what `offer-codes <product ID>` runs, with the same options.
#include <memory>
#include <string>

#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::offercodes::list {

struct List : Command {
    std::string productId;
    AppOption target;
    TableOptions options;

    void add(CLI::App& cli);
    void run() override;
};

// Adds `list` to the offer-codes family, running `list`.
Subcommand add(CLI::App& family, const std::shared_ptr<List>& list);

} // namespace morvu::commands::offercodes::list
