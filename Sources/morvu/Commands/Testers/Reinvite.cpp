/*
 * Registers the testers `reinvite` subcommand, backed by an AddressChange left as built, so unlike
 * remove it never sets removes.
 */
#include "morvu/Commands/Testers/Reinvite.h"

#include <CLI/CLI.hpp>
#include <memory>

#include "morvu/Commands/Testers/AddressChange.h"

namespace morvu::commands::testers::reinvite {

Subcommand add(CLI::App& testers) {
    auto reinvite = std::make_shared<AddressChange>();
    CLI::App* node =
        addCommand(testers, "reinvite", "Have Apple email testers who haven't accepted their invite again.", reinvite);
    reinvite->add(*node);
    return {node, reinvite};
}

} // namespace morvu::commands::testers::reinvite
