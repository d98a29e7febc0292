#pragma once
// Which app a command means. The user names it by App Store ID, bundle ID, name or the start of
// the name, or not at all inside a linked repository. An App Store ID costs nothing, a linked
// folder one file read, anything else one request for the account's app list.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Apps/AppStatus.h"
#include "MorvuCLI/Core/CLIError.h"

namespace morvu {

struct Client;

namespace AppChoice {

// "This sign-in covers none of your apps. Add one in the morvu app."
CLIError noApps();

// The App Store ID a text stands for without asking anyone: at least six characters that read
// whole as a signed 64-bit decimal (one optional "+" or "-", ASCII digits, nothing else).
std::optional<std::int64_t> appStoreID(std::string_view text);

// The app of `apps` (in the service's order) that the text names: an exact ID or bundle ID
// first, then a whole name, then the start of a name (names compared ignoring case and
// accents). Throws CLIError: notFound when nothing matches, failed when several do.
const App& match(std::string_view text, const std::vector<App>& apps);

// The App Store ID for the text as typed (not trimmed), looking for the link file from
// `folder` upwards. Throws CLIError; a refused or unreadable app list fails as the client says.
std::int64_t resolve(const std::optional<std::string>& text, const Client& client, const std::filesystem::path& folder);

} // namespace AppChoice
} // namespace morvu
