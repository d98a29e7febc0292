#pragma once
// The service paths of an app's customer reviews. Only the app's ID, a number, is inserted.
#include <cstdint>
#include <string>

namespace morvu::ReviewsPaths {

// "/v1/apps/<appId>/reviews": one page of reviews.
std::string reviews(std::int64_t appId);
// "/v1/apps/<appId>/reviews/read": where read marks are set.
std::string read(std::int64_t appId);
// "/v1/apps/<appId>/reviews/replies": where replies are sent.
std::string replies(std::int64_t appId);

} // namespace morvu::ReviewsPaths
