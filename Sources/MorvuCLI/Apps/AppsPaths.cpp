/*
 * Builds the service paths for the account's app list and for one app's status and doctor checks
 * under ServicePaths::app.
 */
#include "MorvuCLI/Apps/AppsPaths.h"

#include "MorvuCLI/Service/ServicePaths.h"

namespace morvu::AppsPaths {

std::string apps() { return "/v1/apps"; }

std::string status(std::int64_t appId) { return ServicePaths::app(appId) + "/status"; }

std::string doctor(std::int64_t appId) { return ServicePaths::app(appId) + "/doctor"; }

} // namespace morvu::AppsPaths
