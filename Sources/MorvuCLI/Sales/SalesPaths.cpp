/*
 * Adds a sales suffix to the app path; the payouts path is fixed and tied to no app.
 */
#include "MorvuCLI/Sales/SalesPaths.h"

#include "MorvuCLI/Service/ServicePaths.h"

namespace morvu::SalesPaths {

std::string sales(std::int64_t appId) { return ServicePaths::app(appId) + "/sales"; }

std::string payouts() { return "/v1/payouts"; }

} // namespace morvu::SalesPaths
