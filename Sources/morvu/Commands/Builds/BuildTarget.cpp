/*
 * Implements the option groups the builds commands share. One names a build and resolves it among
 * the app's builds; another names a platform and reads the app's build list. A helper maps an
 * optional platform to the service's word.
 */
#include "morvu/Commands/Builds/BuildTarget.h"

#include <CLI/CLI.hpp>

namespace morvu::commands::builds {

void BuildTargetOptions::add(CLI::App& app) {
    app.add_option("build", build, "The build: its number (45), version and number (\"1.2 (45)\") or Apple's ID.")
        ->required();
    addBuildPlatform(app, platform, buildPlatformHelp);
    target.add(app);
}

BuildTarget::Resolved BuildTargetOptions::resolve(const Client& client) const {
    const auto appId = target.resolve(client);
    // An absent platform is passed as none, letting the lookup consider every platform.
    BuildTarget named{build, platform ? std::optional<std::string>(wireWord(*platform)) : std::nullopt};
    return named.resolve(client, appId);
}

void PlatformBuildsOptions::add(CLI::App& cli) {
    app.add(cli);
    addBuildPlatform(cli, platform, platformHelp);
}

PlatformBuildsOptions::Read PlatformBuildsOptions::read(const Client& client) const {
    const auto appId = app.resolve(client);
    // The app is resolved before its builds are fetched. Only the parsed value of the answer is
    // kept, not the raw body.
    return {chosenPlatform(platform), morvu::builds(client, appId).value};
}

std::optional<std::string> platformWord(const std::optional<BuildPlatform>& platform) {
    if (!platform) return std::nullopt;
    return std::string(wireWord(*platform));
}

} // namespace morvu::commands::builds
