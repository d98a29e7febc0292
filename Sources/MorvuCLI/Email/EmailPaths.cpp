/*
 * Builds an app's support email paths on top of the app's service path; a thread's path is the
 * threads path plus its number.
 */
#include "MorvuCLI/Email/EmailPaths.h"

#include "MorvuCLI/Service/ServicePaths.h"

namespace morvu::EmailPaths {

std::string threads(std::int64_t appId) { return ServicePaths::app(appId) + "/email/threads"; }

std::string thread(std::int64_t appId, std::int64_t threadId) {
    return threads(appId) + "/" + std::to_string(threadId);
}

} // namespace morvu::EmailPaths
