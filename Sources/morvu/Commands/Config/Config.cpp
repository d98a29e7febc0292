// morvu config: the repo's settings in its morvu.json. Works offline, without a sign-in.
#include <CLI/CLI.hpp>
#include <memory>

#include "morvu/Commands/Config/ScreenshotFolders.h"
#include "morvu/Commands/Config/Show.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Families.h"

namespace morvu::commands::config {

// `morvu config` alone runs `config show`, with show's output options; named with a subcommand,
// runs that one.
void add(CLI::App& root) {
    auto byDefault = std::make_shared<show::Show>();
    const auto [config, group] =
        addFamilyWithDefault(root, "config", "The repo's settings in its morvu.json: show them, or set one.", byDefault,
                             [&byDefault](CLI::App& cli) { byDefault->options.add(cli); });
    group->subcommands = {show::add(*config), screenshotFolders::add(*config)};
}

} // namespace morvu::commands::config
