/*
 * Builds the flags group under kit. One shared List object is both the group's default and its
 * `list` subcommand, so `kit flags` alone and `kit flags list` run the same code with the same
 * options. The other subcommands are then registered and recorded in the group in the order help
 * shows them.
 */
#include "morvu/Commands/Kit/Flags.h"

#include <CLI/CLI.hpp>
#include <memory>

#include "morvu/Commands/Kit/FlagsCheck.h"
#include "morvu/Commands/Kit/FlagsCreate.h"
#include "morvu/Commands/Kit/FlagsDelete.h"
#include "morvu/Commands/Kit/FlagsList.h"
#include "morvu/Commands/Kit/FlagsRollout.h"
#include "morvu/Commands/Kit/FlagsSet.h"
#include "morvu/Commands/Kit/FlagsSwitches.h"

namespace morvu::commands::kit::flags {

Subcommand add(CLI::App& kit) {
    auto list = std::make_shared<list::List>();
    const auto [flags, group] = addFamilyWithDefault(
        kit, "flags", "An app's feature flags: what each serves on the App Store and in TestFlight.", list);
    group->subcommands = {list::add(*flags, list), check::add(*flags),  create::add(*flags),
                          set::add(*flags),        rollout::add(*flags)};
    // The switches arrive as a vector of four commands, so they are appended one by one between
    // rollout and delete.
    for (const auto& subcommand : switches::add(*flags)) group->subcommands.push_back(subcommand);
    group->subcommands.push_back(remove::add(*flags));
    return {flags, group};
}

} // namespace morvu::commands::kit::flags
