#include "MorvuCLI/Assets/CatalogRequest.h"

#include <string>

namespace morvu {

Response<AssetCatalog> assetCatalog(const Client& client, std::int64_t appId) {
    return client.get<AssetCatalog>("/v1/apps/" + std::to_string(appId) + "/assets/sizes");
}

} // namespace morvu
