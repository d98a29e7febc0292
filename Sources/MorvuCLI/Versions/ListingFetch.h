#pragma once
// The read of an app's App Store versions (the whole listing's is Listing/StoreListing's) and the
// path of one version. The service answers for every platform at once; callers narrow by
// platform themselves.
#include <cstdint>
#include <string>

#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Versions/StoreVersions.h"

namespace morvu {

// GET /v1/apps/<id>/versions: the versions in the service's order, with the body as received.
Response<StoreVersions> storeVersions(const Client& client, std::int64_t appId);

// "/v1/apps/<id>/versions/<versionId>", where changes to one version go; the ID comes from the
// service, so it stands in the path only as one percent-encoded segment.
std::string versionPath(std::int64_t appId, const StoreVersion& version);

} // namespace morvu
