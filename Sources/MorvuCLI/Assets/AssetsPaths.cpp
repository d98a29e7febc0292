/*
 * Builds service path strings by adding fixed suffixes to the app and version paths; commit
 * extends assets, so both share the version path's checks.
 */
#include "MorvuCLI/Assets/AssetsPaths.h"

#include "MorvuCLI/Service/ServicePaths.h"
#include "MorvuCLI/Versions/VersionsPaths.h"

namespace morvu::AssetsPaths {

std::string sizes(std::int64_t appId) { return ServicePaths::app(appId) + "/assets/sizes"; }

std::string uploaded(std::int64_t appId) { return ServicePaths::app(appId) + "/assets/uploaded"; }

std::string assets(std::int64_t appId, std::string_view versionId) {
    return VersionsPaths::version(appId, versionId) + "/assets";
}

std::string commit(std::int64_t appId, std::string_view versionId) { return assets(appId, versionId) + "/commit"; }

} // namespace morvu::AssetsPaths
