#pragma once
// The service paths of the prices family: the three roads of a price change, a country's price
// points and the app's products. Product IDs go in as typed, each one percent-encoded segment; an
// empty ID, "." or ".." is refused with a CLIError before anything is sent.
#include <cstdint>
#include <string>
#include <string_view>

namespace morvu::PricesPaths {

// "/v1/apps/<appId>/price": the app's own price.
std::string appPrice(std::int64_t appId);
// "/v1/apps/<appId>/products/<product>/price": an in-app purchase's price.
std::string productPrice(std::int64_t appId, std::string_view product);
// "/v1/apps/<appId>/subscriptions/<product>/prices": an auto-renewable subscription's prices.
std::string subscriptionPrices(std::int64_t appId, std::string_view product);
// "/v1/apps/<appId>/prices/tiers": a country's price points.
std::string tiers(std::int64_t appId);
// "/v1/apps/<appId>/products": the app's in-app purchases and subscriptions.
std::string products(std::int64_t appId);

} // namespace morvu::PricesPaths

// The service path of the purchasing-power suggestion (Daroro).
namespace morvu::DaroroPaths {

// "/v1/apps/<appId>/daroro".
std::string daroro(std::int64_t appId);

} // namespace morvu::DaroroPaths
