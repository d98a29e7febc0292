#pragma once
// The service paths of sales and payouts. Only an app's ID, a number, is inserted.
#include <cstdint>
#include <string>

namespace morvu::SalesPaths {

// "/v1/apps/<appId>/sales": one app's sales over the days asked for.
std::string sales(std::int64_t appId);
// "/v1/payouts": the account's payouts, for all of its apps at once.
std::string payouts();

} // namespace morvu::SalesPaths
