#pragma once
// The service paths that belong to no subsystem: an app's own path, which every subsystem's paths
// about one app start from, a change's plan, and the end of a sign-in. Each subsystem writes the
// rest of its paths in its own <Folder>Paths file, on top of these.
#include <cstdint>
#include <string>

#include "MorvuCLI/Core/Json.h"

namespace morvu::ServicePaths {

// "/v1/apps/<appId>".
std::string app(std::int64_t appId);
// "/v1/plans/<id>": where a change waiting for approval is polled.
std::string plan(const UUID& id);
// "/v1/auth/logout".
std::string logout();

} // namespace morvu::ServicePaths
