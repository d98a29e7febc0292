#pragma once
// The read of an app's App Store versions (the whole listing's is Listing/StoreListing's). The
// service answers for every platform at once; callers narrow by platform themselves.
#include <cstdint>
#include <string>

#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Versions/StoreVersions.h"

namespace morvu {

// GET /v1/apps/<id>/versions: the versions in the service's order, with the body as received.
Response<StoreVersions> storeVersions(const Client& client, std::int64_t appId);

} // namespace morvu
