/*
 * Registers the version argument, --platform and --app on a command, then turns the filled fields
 * into a VersionTarget and resolves it to an App Store ID and one store version; add must run
 * before the parse, the rest after it.
 */
#include "morvu/Frame/VersionTargetOptions.h"

#include <CLI/CLI.hpp>

namespace morvu {

void VersionTargetOptions::add(CLI::App& app) {
    app.add_option("version", version, "The version, as 1.2. The one being prepared when left out.");
    addBuildPlatform(app, platform, platformHelp);
    target.add(app);
}

std::string VersionTargetOptions::platformWord() const { return chosenPlatform(platform); }

VersionTarget VersionTargetOptions::value() const { return VersionTarget{version, platformWord(), target.app}; }

// Reads with storeVersions and keeps only the chosen ID and version.
std::pair<std::int64_t, StoreVersion> VersionTargetOptions::resolve(const Client& client, bool orLive) const {
    auto chosen = resolve<StoreVersions>(client, orLive, &storeVersions);
    return {chosen.appId, std::move(chosen.version)};
}

std::string command(const AppOption& option, std::string_view words, const std::optional<std::string>& platform) {
    return VersionTarget::command(words, platform, option.app);
}

} // namespace morvu
