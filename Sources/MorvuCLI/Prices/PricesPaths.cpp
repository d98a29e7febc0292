/*
 * Builds each path of the prices family and of Daroro by appending a fixed suffix to the app's own
 * service path, so every path shares that base.
 */
#include "MorvuCLI/Prices/PricesPaths.h"

#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Service/ServicePaths.h"

namespace morvu::PricesPaths {

std::string appPrice(std::int64_t appId) { return ServicePaths::app(appId) + "/price"; }

std::string productPrice(std::int64_t appId, std::string_view product) {
    // The ID goes through Client::segment before joining, so it stays within one segment between
    // "/products/" and "/price".
    return ServicePaths::app(appId) + "/products/" + Client::segment(product) + "/price";
}

// The suffix is plural "/prices", unlike productPrice's "/price".
std::string subscriptionPrices(std::int64_t appId, std::string_view product) {
    return ServicePaths::app(appId) + "/subscriptions/" + Client::segment(product) + "/prices";
}

std::string tiers(std::int64_t appId) { return ServicePaths::app(appId) + "/prices/tiers"; }

std::string products(std::int64_t appId) { return ServicePaths::app(appId) + "/products"; }

} // namespace morvu::PricesPaths

namespace morvu::DaroroPaths {

std::string daroro(std::int64_t appId) { return ServicePaths::app(appId) + "/daroro"; }

} // namespace morvu::DaroroPaths
