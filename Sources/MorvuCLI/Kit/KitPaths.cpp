#include "MorvuCLI/Kit/KitPaths.h"

#include "MorvuCLI/Service/ServicePaths.h"

namespace morvu::KitPaths {

std::string whatsNew(std::int64_t appId) { return ServicePaths::app(appId) + "/whatsnew"; }

std::string flags(std::int64_t appId) { return ServicePaths::app(appId) + "/flags"; }

} // namespace morvu::KitPaths
