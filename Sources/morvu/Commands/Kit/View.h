#pragma once
// morvu kit view: which of MorvuKit's products have checked in from the app, and when. What `kit`
// alone runs, with the same options; left out of the family's help.
#include <memory>

#include "morvu/Frame/AppCommand.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::kit::view {

struct View : AppCommand<GlobalOptions> {
    void run() override;
};

// Adds the hidden `view` to the kit family, running `view`.
Subcommand add(CLI::App& kit, const std::shared_ptr<View>& view);

} // namespace morvu::commands::kit::view
