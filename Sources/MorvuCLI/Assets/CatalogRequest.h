#pragma once
// The fetch of Apple's display catalog for an app, with the answer's bytes as the service sent
// them (the JSON forms of `assets sizes` pass them through).
#include <cstdint>

#include "MorvuCLI/Assets/DisplayCatalog.h"
#include "MorvuCLI/Service/Client.h"

namespace morvu {

// GET /v1/apps/<id>/assets/sizes, decoded as the catalog. A refusal, a failed transfer or an
// answer that does not decode is the client's CLIError; nothing is added here.
Response<AssetCatalog> assetCatalog(const Client& client, std::int64_t appId);

} // namespace morvu
