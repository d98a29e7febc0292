#pragma once
// The service paths of the app's kit: its What's New pages and its feature flags.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morvu::KitPaths {

// "/v1/apps/<appId>/whatsnew".
std::string whatsNew(std::int64_t appId);
// "/v1/apps/<appId>/flags".
std::string flags(std::int64_t appId);

// --- the SDK's check-ins and one flag ---

// "/v1/apps/<appId>/morvukit".
std::string morvuKit(std::int64_t appId);
// "/v1/apps/<appId>/flags/<key><suffix>". A key may hold slashes, which stay: each part between
// them is percent-encoded on its own ("%" too), so the service gets the key as typed. The suffix
// ("", "/appstore", "/off", …) is the caller's own constant. Throws CLIError (usage) for a key
// that `flagKeyRefusal` refuses.
std::string flag(std::int64_t appId, std::string_view key, std::string_view suffix);
// Why a key can't name one flag in a path, or nothing: "?" and "#" would start a query or a
// fragment, and a part between slashes that is empty, "." or ".." would name another address.
std::optional<std::string> flagKeyRefusal(std::string_view key);

} // namespace morvu::KitPaths
