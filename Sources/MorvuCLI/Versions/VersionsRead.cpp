/*
 * Fetches an app's version list with one GET, decoded as StoreVersions.
 */
#include "MorvuCLI/Versions/VersionsRead.h"

#include "MorvuCLI/Versions/VersionsPaths.h"

namespace morvu {

Response<StoreVersions> storeVersions(const Client& client, std::int64_t appId) {
    return client.get<StoreVersions>(VersionsPaths::versions(appId));
}

} // namespace morvu
