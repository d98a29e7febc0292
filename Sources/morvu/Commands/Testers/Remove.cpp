/*
 * Registers the testers `remove` subcommand: an AddressChange with removes set before its node is
 * made and its options are bound to that node.
 */
#include "morvu/Commands/Testers/Remove.h"

#include <CLI/CLI.hpp>
#include <memory>

#include "morvu/Commands/Testers/AddressChange.h"

namespace morvu::commands::testers::remove {

Subcommand add(CLI::App& testers) {
    auto remove = std::make_shared<AddressChange>();
    // This is the only setting that tells this AddressChange apart from reinvite's, which leaves
    // it as built.
    remove->removes = true;
    CLI::App* node = addCommand(testers, "remove",
                                "Take testers out of this app's TestFlight, every group of it; their testing of "
                                "your other apps stays. Waits for your approval.",
                                remove);
    remove->add(*node);
    return {node, remove};
}

} // namespace morvu::commands::testers::remove
