#pragma once
// The service paths of an app's in-app purchases and subscriptions. Every product ID, language and
// file ID goes in as one percent-encoded segment, whoever gave it (the user or the service); an
// empty one, "." or ".." is refused with a CLIError before anything is sent.
#include <cstdint>
#include <string>
#include <string_view>

namespace morvu::ProductsPaths {

// "/v1/apps/<appId>/products".
std::string products(std::int64_t appId);
// "/v1/apps/<appId>/products/<productId>".
std::string product(std::int64_t appId, std::string_view productId);
// The product's path, then "/submit".
std::string submit(std::int64_t appId, std::string_view productId);
// The product's path, then "/localizations/<language>".
std::string localization(std::int64_t appId, std::string_view productId, std::string_view language);
// "/v1/apps/<appId>/groups/localizations/<language>": the group is named in the body.
std::string groupLocalization(std::int64_t appId, std::string_view language);
// The product's path, then "/" and the picture's word ("screenshot" or "images"): where a
// picture's upload is reserved, and where the promotional image is taken off.
std::string picture(std::int64_t appId, std::string_view productId, std::string_view word);
// A reservation's path, then "/<fileId>/commit".
std::string commit(std::string_view picturePath, std::string_view fileId);

} // namespace morvu::ProductsPaths
