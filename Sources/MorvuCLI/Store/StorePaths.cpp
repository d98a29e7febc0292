/*
 * Builds a job's path under its app and the undo path on top of it, lowering the ID in ASCII
 * before Client::segment makes it one path segment, so "ABC" and "abc" name the same job.
 */
#include "MorvuCLI/Store/StorePaths.h"

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Service/ServicePaths.h"

namespace morvu::StorePaths {

std::string job(std::int64_t appId, std::string_view id) {
    return ServicePaths::app(appId) + "/jobs/" + Client::segment(Unicode::asciiLowered(id));
}

std::string undo(std::int64_t appId, std::string_view id) { return job(appId, id) + "/undo"; }

} // namespace morvu::StorePaths
