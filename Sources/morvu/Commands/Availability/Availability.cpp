// morvu availability: where the app or a product is on sale, listed and changed, and the app's
// change followed as a job. `availability` alone lists.
#include "morvu/Commands/Availability/Availability.h"

#include <CLI/CLI.hpp>
#include <memory>

#include "morvu/Commands/Availability/Change.h"
#include "morvu/Commands/Availability/List.h"
#include "morvu/Commands/Prices/Status.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Families.h"

namespace morvu::commands::availability {

void add(CLI::App& root) {
    auto list = std::make_shared<list::List>();
    const auto [node, group] = addFamilyWithDefault(
        root, "availability",
        "Where the app, an in-app purchase or a subscription is on sale: list it, set, add or remove regions, and "
        "follow the app's job.",
        list);
    group->subcommands = {list::add(*node, list), change::add(*node, StoreAvailabilityHow::set),
                          change::add(*node, StoreAvailabilityHow::add),
                          change::add(*node, StoreAvailabilityHow::remove), prices::status::add(*node, jobs)};

    // Set last: subcommands made after it would show the family's discussion as their own.
    node->footer("The app's availability, or with --product an in-app purchase's or a subscription's. A change waits "
                 "for your approval and reaches customers at once: the app's goes country by country as your App "
                 "Store Connect key's hour allows, --wait following it; a product's is made in one go. Whether the "
                 "app goes on sale in countries Apple opens is set in App Store Connect; a product's takes "
                 "--new-countries or --no-new-countries.");
}

} // namespace morvu::commands::availability
