/*
 * Builds the service paths shared across subsystems; only the plan id goes through
 * Client::segment.
 */
#include "MorvuCLI/Service/ServicePaths.h"

#include "MorvuCLI/Service/Client.h"

namespace morvu::ServicePaths {

std::string app(std::int64_t appId) { return "/v1/apps/" + std::to_string(appId); }

std::string plan(const UUID& id) { return "/v1/plans/" + Client::segment(id.text); }

std::string logout() { return "/v1/auth/logout"; }

} // namespace morvu::ServicePaths
