/*
 * Builds each listing path by appending a fixed suffix to the app path from ServicePaths or the
 * version path from VersionsPaths.
 */
#include "MorvuCLI/Listing/ListingPaths.h"

#include "MorvuCLI/Service/ServicePaths.h"
#include "MorvuCLI/Versions/VersionsPaths.h"

namespace morvu::ListingPaths {

std::string appInfo(std::int64_t appId) { return ServicePaths::app(appId) + "/appinfo"; }

// Categories and age rating build on appInfo, so changing its suffix moves both, while content
// rights builds on the app path directly and would not follow.
std::string categories(std::int64_t appId) { return appInfo(appId) + "/categories"; }

std::string ageRating(std::int64_t appId) { return appInfo(appId) + "/age-rating"; }

std::string contentRights(std::int64_t appId) { return ServicePaths::app(appId) + "/content-rights"; }

std::string texts(std::int64_t appId, std::string_view versionId) {
    return VersionsPaths::version(appId, versionId) + "/texts";
}

std::string review(std::int64_t appId, std::string_view versionId) {
    return VersionsPaths::version(appId, versionId) + "/review";
}

} // namespace morvu::ListingPaths
