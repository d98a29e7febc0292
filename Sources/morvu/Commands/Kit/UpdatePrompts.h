#pragma once
// morvu kit update-prompts: the update prompts MorvuKit shows in an app; the policy for each
// platform, the minimum version, strict mode, the update screen's language and the messages.
// `kit update-prompts` alone shows the policy.
#include "morvu/Frame/Command.h"

namespace morvu::commands::kit::updatePrompts {

// Adds the `update-prompts` group to the kit family.
Subcommand add(CLI::App& kit);

} // namespace morvu::commands::kit::updatePrompts
