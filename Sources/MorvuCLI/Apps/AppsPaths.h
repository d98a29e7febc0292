#pragma once
// The service paths of the apps a sign-in covers: the list, and one app's status and checks.
#include <cstdint>
#include <string>

namespace morvu::AppsPaths {

// "/v1/apps".
std::string apps();
// "/v1/apps/<appId>/status".
std::string status(std::int64_t appId);
// "/v1/apps/<appId>/doctor".
std::string doctor(std::int64_t appId);

} // namespace morvu::AppsPaths
