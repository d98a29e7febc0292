#pragma once
// morvu products list: the app's in-app purchases and subscriptions, and where each is. Also what
// `products` alone runs, with the same options.
#include <memory>

#include "morvu/Frame/AppCommand.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::products::list {

struct List : AppCommand<TableOptions> {
    void run() override;
};

// Adds `list` to the products family, running `list`.
Subcommand add(CLI::App& products, const std::shared_ptr<List>& list);

} // namespace morvu::commands::products::list
