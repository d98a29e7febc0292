#pragma once
// The service path of the purchasing-power suggestion (Daroro).
#include <cstdint>
#include <string>

namespace morvu::DaroroPaths {

// "/v1/apps/<appId>/daroro".
std::string daroro(std::int64_t appId);

} // namespace morvu::DaroroPaths
