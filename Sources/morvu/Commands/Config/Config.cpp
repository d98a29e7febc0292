// morvu config: the repo's settings in its morvu.json. Works offline, without a sign-in.
#include <CLI/CLI.hpp>
#include <memory>

#include "morvu/Commands/Config/ScreenshotFolders.h"
#include "morvu/Commands/Config/Show.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Families.h"

namespace morvu::commands::config {

// `morvu config` alone runs `config show`, with the group's own output options; named with a
// subcommand, runs that one. The group's node is parsed after its subcommand's, so it decides.
void add(CLI::App& root) {
    auto group = std::make_shared<CommandGroup>();
    auto byDefault = std::make_shared<show::Show>();

    auto* config = addCommand(root, "config", "The repo's settings in its morvu.json: show them, or set one.", group);
    config->require_subcommand(0, 1);
    byDefault->options.add(*config);

    const Subcommand shown = show::add(*config);
    const Subcommand folders = screenshotFolders::add(*config);

    group->subcommands = {shown, folders};
    group->fallback = byDefault;
}

} // namespace morvu::commands::config
