/*
 * Builds each review path by adding a fixed suffix to the app path from ServicePaths, so read and
 * replies sit under reviews.
 */
#include "MorvuCLI/Reviews/ReviewsPaths.h"

#include "MorvuCLI/Service/ServicePaths.h"

namespace morvu::ReviewsPaths {

std::string reviews(std::int64_t appId) { return ServicePaths::app(appId) + "/reviews"; }

std::string read(std::int64_t appId) { return reviews(appId) + "/read"; }

std::string replies(std::int64_t appId) { return reviews(appId) + "/replies"; }

} // namespace morvu::ReviewsPaths
