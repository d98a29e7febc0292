// morvu prices: a subscription's prices, and the jobs that change them.
#include <CLI/CLI.hpp>

#include "MorvuCLI/Store/JobFollow.h"
#include "morvu/Commands/Prices/Daroro.h"
#include "morvu/Commands/Prices/Status.h"
#include "morvu/Commands/Prices/Undo.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Families.h"

namespace morvu::commands::prices {

constexpr JobGroup pricesJobs{"prices", "a subscription's price change", "what it set"};

void add(CLI::App& root) {
    CLI::App* prices = addGroup(root, "prices", "A subscription's prices and the jobs that change them.");
    daroro::add(*prices);
    status::add(*prices, pricesJobs);
    undo::add(*prices, pricesJobs);
}

} // namespace morvu::commands::prices
