/*
 * Fetches an app's versions and builds the path of one of them.
 */
#include "MorvuCLI/Versions/ListingFetch.h"

#include <string>

namespace morvu {

Response<StoreVersions> storeVersions(const Client& client, std::int64_t appId) {
    return client.get<StoreVersions>("/v1/apps/" + std::to_string(appId) + "/versions");
}

std::string versionPath(std::int64_t appId, const StoreVersion& version) {
    // Only the service's ID is encoded; std::to_string gives the app ID as plain digits.
    return "/v1/apps/" + std::to_string(appId) + "/versions/" + Client::segment(version.versionId);
}

} // namespace morvu
