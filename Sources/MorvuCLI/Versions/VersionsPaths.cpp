/*
 * Builds each versions path by concatenation on ServicePaths::app. The phased, submit and cancel
 * paths are layered on version(), so they share its single encoded identifier segment, and any
 * check Client::segment applies to an ID happens for all of them.
 */
#include "MorvuCLI/Versions/VersionsPaths.h"

#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Service/ServicePaths.h"

namespace morvu::VersionsPaths {

std::string versions(std::int64_t appId) { return ServicePaths::app(appId) + "/versions"; }

std::string versionsWait(std::int64_t appId) { return versions(appId) + "/wait"; }

std::string listing(std::int64_t appId) { return ServicePaths::app(appId) + "/listing"; }

std::string version(std::int64_t appId, std::string_view versionId) {
    // Client::segment turns the service-supplied ID into one segment, so characters such as '/' in
    // it cannot add a path level.
    return versions(appId) + "/" + Client::segment(versionId);
}

std::string phased(std::int64_t appId, std::string_view versionId) { return version(appId, versionId) + "/phased"; }

std::string submit(std::int64_t appId, std::string_view versionId) { return version(appId, versionId) + "/submit"; }

std::string cancel(std::int64_t appId, std::string_view versionId) { return version(appId, versionId) + "/cancel"; }

std::string release(std::int64_t appId, std::string_view platform) {
    // The platform word goes through the same segment encoding as a version ID.
    return ServicePaths::app(appId) + "/release/" + Client::segment(platform);
}

std::string reviewTimes() { return "/v1/review-times"; }

} // namespace morvu::VersionsPaths
