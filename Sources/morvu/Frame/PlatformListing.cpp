/*
 * Adds the app, platform filter and table output options to the command.
 */
#include "morvu/Frame/PlatformListing.h"

#include <CLI/CLI.hpp>

namespace morvu {

void PlatformListing::add(CLI::App& cli) {
    app.add(cli);
    addBuildPlatform(cli, platform, listPlatformHelp);
    output.add(cli);
}

} // namespace morvu
