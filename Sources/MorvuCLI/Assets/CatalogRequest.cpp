/*
 * Fetches the display catalog with one GET on the sizes path, leaving decoding and errors to
 * Client::get.
 */
#include "MorvuCLI/Assets/CatalogRequest.h"

#include "MorvuCLI/Assets/AssetsPaths.h"

namespace morvu {

Response<AssetCatalog> assetCatalog(const Client& client, std::int64_t appId) {
    return client.get<AssetCatalog>(AssetsPaths::sizes(appId));
}

} // namespace morvu
