#pragma once
// The service paths of the app's experiments, update prompts and What's New pages. A key or a
// version typed by the user stands as one percent-encoded segment; one that would name another
// address is refused before any request.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "MorvuCLI/Core/Json.h"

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
