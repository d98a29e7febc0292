// morvu kit: MorvuKit in an app, steered from the terminal.
#include <CLI/CLI.hpp>

#include "morvu/Commands/Kit/Experiments.h"
#include "morvu/Commands/Kit/UpdatePrompts.h"
#include "morvu/Commands/Kit/WhatsNew.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Families.h"

namespace morvu::commands::kit {

void add(CLI::App& root) {
    CLI::App* kit = addGroup(root, "kit", "MorvuKit in an app: its feature flags, experiments, update prompts and What's New pages.");

    // Experiments, update prompts and What's New pages: each group decides which of its own
    // commands runs, so the kit needs nothing of them here but their places in its help.
    experiments::add(*kit);
    updatePrompts::add(*kit);
    whatsNew::add(*kit);
}

} // namespace morvu::commands::kit
