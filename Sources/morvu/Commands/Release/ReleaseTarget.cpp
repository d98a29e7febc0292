/*
 * Binds the platform and app options, and `read` resolves the app, gives the platform in the
 * service's word and fetches every store version for the caller to search.
 */
#include "morvu/Commands/Release/ReleaseTarget.h"

#include <CLI/CLI.hpp>

namespace morvu::commands::release {

void ReleaseTargetOptions::add(CLI::App& cli) {
    addBuildPlatform(cli, platform, platformHelp);
    app.add(cli);
}

ReleaseTargetOptions::Read ReleaseTargetOptions::read(const Client& client) const {
    const std::int64_t appId = app.resolve(client);
    return {appId, chosenPlatform(platform), storeVersions(client, appId).value};
}

} // namespace morvu::commands::release
