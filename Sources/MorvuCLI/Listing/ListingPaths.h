#pragma once
// The service paths of an app's listing: the app information beside it (categories, age rating,
// Content Rights) and the parts of one version's listing (the texts, what App Review is told).
// A version's ID stands in a path only as one percent-encoded segment; an empty ID, "." or ".."
// is refused with a CLIError before anything is sent.
#include <cstdint>
#include <string>
#include <string_view>

namespace morvu::ListingPaths {

// "/v1/apps/<appId>/appinfo".
std::string appInfo(std::int64_t appId);
// "/v1/apps/<appId>/appinfo/categories".
std::string categories(std::int64_t appId);
// "/v1/apps/<appId>/appinfo/age-rating".
std::string ageRating(std::int64_t appId);
// "/v1/apps/<appId>/content-rights".
std::string contentRights(std::int64_t appId);
// The version's path, then "/texts".
std::string texts(std::int64_t appId, std::string_view versionId);
// The version's path, then "/review": what App Review is told.
std::string review(std::int64_t appId, std::string_view versionId);

} // namespace morvu::ListingPaths
