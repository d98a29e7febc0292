#pragma once
// The service paths of an app's screenshots and previews: Apple's display catalog, one version's
// asset sets and their commit, and the notice that uploads are done. A version's ID stands in a
// path only as one percent-encoded segment; an empty ID, "." or ".." is refused with a CLIError
// before anything is sent.
#include <cstdint>
#include <string>
#include <string_view>

namespace morvu::AssetsPaths {

// "/v1/apps/<appId>/assets/sizes": Apple's display catalog for the app.
std::string sizes(std::int64_t appId);
// "/v1/apps/<appId>/assets/uploaded".
std::string uploaded(std::int64_t appId);
// The version's path, then "/assets": what the version shows, and the plan of a push.
std::string assets(std::int64_t appId, std::string_view versionId);
// The version's path, then "/assets/commit".
std::string commit(std::int64_t appId, std::string_view versionId);

} // namespace morvu::AssetsPaths
