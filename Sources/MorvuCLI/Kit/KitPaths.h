#pragma once
// The service paths of the app's kit: its check-ins, feature flags, experiments, update prompts
// and What's New pages.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "MorvuCLI/Core/Json.h"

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

// The service paths of the app's experiments, update prompts and What's New pages. A key or a
// version typed by the user stands as one percent-encoded segment; one that would name another
// address is refused before any request.
namespace morvu::KitPagesPaths {

// Why a typed value can't stand as one segment of a path ("." and ".." name another address, "?"
// and "#" would start a query or a fragment), said of `what` ("an experiment's key"); nothing when
// it can.
std::optional<std::string> refusal(std::string_view value, std::string_view what);

// "/v1/apps/<appId>/experiments".
std::string experiments(std::int64_t appId);
// ".../experiments/<key>", and its "/winner".
std::string experiment(std::int64_t appId, std::string_view key);
std::string experimentWinner(std::int64_t appId, std::string_view key);

// "/v1/apps/<appId>/updates", and below it "<platform>/minimum", "strict", "language" and "messages".
std::string updates(std::int64_t appId);
std::string updatesMinimum(std::int64_t appId, std::string_view platform);
std::string updatesStrict(std::int64_t appId);
std::string updatesLanguage(std::int64_t appId);
std::string updatesMessages(std::int64_t appId);

// ".../whatsnew/<platform>/<version>": where a page's bytes are uploaded.
std::string whatsNewUpload(std::int64_t appId, std::string_view platform, std::string_view version);
// ".../whatsnew/<page id in lower case>" followed by `suffix` ("", "/publishing", "/testflight").
std::string whatsNewPage(std::int64_t appId, const UUID& page, std::string_view suffix = {});

} // namespace morvu::KitPagesPaths
