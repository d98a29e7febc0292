#include "MorvuCLI/Products/ProductsPaths.h"

#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Service/ServicePaths.h"

namespace morvu::ProductsPaths {

std::string products(std::int64_t appId) { return ServicePaths::app(appId) + "/products"; }

std::string product(std::int64_t appId, std::string_view productId) {
    return products(appId) + "/" + Client::segment(productId);
}

std::string submit(std::int64_t appId, std::string_view productId) { return product(appId, productId) + "/submit"; }

std::string localization(std::int64_t appId, std::string_view productId, std::string_view language) {
    return product(appId, productId) + "/localizations/" + Client::segment(language);
}

std::string groupLocalization(std::int64_t appId, std::string_view language) {
    return ServicePaths::app(appId) + "/groups/localizations/" + Client::segment(language);
}

std::string picture(std::int64_t appId, std::string_view productId, std::string_view word) {
    return product(appId, productId) + "/" + std::string(word);
}

std::string commit(std::string_view picturePath, std::string_view fileId) {
    return std::string(picturePath) + "/" + Client::segment(fileId) + "/commit";
}

} // namespace morvu::ProductsPaths
