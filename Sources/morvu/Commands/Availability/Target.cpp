/*
 * Registers --product and the app option on a command, then turns them into the app's ID and the
 * service path of the app's or the product's availability.
 */
#include "morvu/Commands/Availability/Target.h"

#include <CLI/CLI.hpp>

#include "MorvuCLI/Availability/AvailabilityPaths.h"
#include "morvu/Frame/StoreOptions.h"

namespace morvu::commands::availability {

void AvailabilityTarget::add(CLI::App& cli) {
    cli.add_option("--product", product,
                   "An in-app purchase's or a subscription's product ID. The app's own availability when left out.")
        ->option_text("<product>");
    target.add(cli);
    checkProductId(cli, product);
}

AvailabilityTarget::Resolved AvailabilityTarget::resolve(const Client& client) const {
    // The app is resolved first, because the path needs its ID even when --product names a
    // product.
    const std::int64_t appId = target.resolve(client);
    return {appId, AvailabilityPaths::availability(appId, product)};
}

} // namespace morvu::commands::availability
