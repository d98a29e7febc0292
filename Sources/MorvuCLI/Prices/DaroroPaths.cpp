/*
 * Builds the Daroro service path by appending "/daroro" to the app's path.
 */
#include "MorvuCLI/Prices/DaroroPaths.h"

#include "MorvuCLI/Service/ServicePaths.h"

namespace morvu::DaroroPaths {

std::string daroro(std::int64_t appId) { return ServicePaths::app(appId) + "/daroro"; }

} // namespace morvu::DaroroPaths
