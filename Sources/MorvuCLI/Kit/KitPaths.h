#pragma once
// The service paths of the app's kit: its What's New pages and its feature flags.
#include <cstdint>
#include <string>

namespace morvu::KitPaths {

// "/v1/apps/<appId>/whatsnew".
std::string whatsNew(std::int64_t appId);
// "/v1/apps/<appId>/flags".
std::string flags(std::int64_t appId);

} // namespace morvu::KitPaths
