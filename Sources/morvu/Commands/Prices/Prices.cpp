// morvu prices: the app's, an in-app purchase's or a subscription's prices, and the jobs that
// change a subscription's.
#include <CLI/CLI.hpp>

#include "morvu/Commands/Prices/Daroro.h"
#include "morvu/Commands/Prices/PricesJobs.h"
#include "morvu/Commands/Prices/Set.h"
#include "morvu/Commands/Prices/Status.h"
#include "morvu/Commands/Prices/Tiers.h"
#include "morvu/Commands/Prices/Undo.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Families.h"

namespace morvu::commands::prices {

void add(CLI::App& root) {
    CLI::App* prices = addGroup(root, "prices",
                                "Change the price of the app, an in-app purchase or a subscription, starting on a "
                                "date you choose, and follow or undo a subscription's change.");
    set::add(*prices);
    tiers::add(*prices);
    daroro::add(*prices);
    status::add(*prices, pricesJobs);
    undo::add(*prices, pricesJobs);
}

} // namespace morvu::commands::prices
