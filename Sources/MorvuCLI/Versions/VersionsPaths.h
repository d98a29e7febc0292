#pragma once
// The service paths of an app's App Store versions: the list, one version and what is done to
// it, the long poll of App Review's decisions, and App Review's waiting times. A version's ID
// comes from the service, so it stands in a path only as one percent-encoded segment; an empty
// ID, "." or ".." is refused with a CLIError before anything is sent.
#include <cstdint>
#include <string>
#include <string_view>

namespace morvu::VersionsPaths {

// "/v1/apps/<appId>/versions": read the list, or make a version.
std::string versions(std::int64_t appId);
// "/v1/apps/<appId>/versions/wait".
std::string versionsWait(std::int64_t appId);
// "/v1/apps/<appId>/listing": the versions with the app information.
std::string listing(std::int64_t appId);
// "/v1/apps/<appId>/versions/<versionId>": where changes to one version go.
std::string version(std::int64_t appId, std::string_view versionId);
// "/v1/apps/<appId>/versions/<versionId>/phased".
std::string phased(std::int64_t appId, std::string_view versionId);
// "/v1/apps/<appId>/versions/<versionId>/submit".
std::string submit(std::int64_t appId, std::string_view versionId);
// "/v1/apps/<appId>/versions/<versionId>/cancel".
std::string cancel(std::int64_t appId, std::string_view versionId);
// "/v1/apps/<appId>/release/<platform>": releases the approved version of the platform.
std::string release(std::int64_t appId, std::string_view platform);
// "/v1/review-times".
std::string reviewTimes();

} // namespace morvu::VersionsPaths
