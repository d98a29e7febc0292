// morvu kit: MorvuKit, the SDK inside an app, from the terminal: which of its products checked in,
// the app's feature flags, experiments, update prompts and What's New pages. `kit` alone shows the
// check-ins.
#include <CLI/CLI.hpp>
#include <memory>

#include "morvu/Commands/Kit/Experiments.h"
#include "morvu/Commands/Kit/Flags.h"
#include "morvu/Commands/Kit/UpdatePrompts.h"
#include "morvu/Commands/Kit/View.h"
#include "morvu/Commands/Kit/WhatsNew.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Families.h"

namespace morvu::commands::kit {

void add(CLI::App& root) {
    auto view = std::make_shared<view::View>();
    const auto [kit, group] = addFamilyWithDefault(
        root, "kit", "MorvuKit in an app: its feature flags, experiments, update prompts and What's New pages.", view);
    group->subcommands = {view::add(*kit, view), flags::add(*kit), experiments::add(*kit), updatePrompts::add(*kit),
                          whatsNew::add(*kit)};

    // Set last: subcommands made after it would show the group's discussion as their own.
    kit->footer("morvu kit alone shows which of MorvuKit's products have checked in from the app, and when.");
}

} // namespace morvu::commands::kit
