#pragma once
// The service paths of store jobs: one job (a price change, an availability change, an
// introductory offer made or taken off) and its undo. The job's ID goes in lower case, as one
// percent-encoded segment; an empty ID, "." or ".." is refused with a CLIError before anything
// is sent.
#include <cstdint>
#include <string>
#include <string_view>

namespace morvu::StorePaths {

// "/v1/apps/<appId>/jobs/<id>".
std::string job(std::int64_t appId, std::string_view id);
// The job's path, then "/undo".
std::string undo(std::int64_t appId, std::string_view id);

} // namespace morvu::StorePaths
