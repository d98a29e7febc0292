#pragma once
// Finds the service path of the event a user names: Apple's ID or the event's reference name.
#include <cstdint>
#include <string>
#include <string_view>

#include "MorvuCLI/Service/Client.h"

namespace morvu::Events {

// The path of the event the user typed. A reference without "/" goes into the path at once (one
// encoded segment; the service reads it as an ID or a reference name), with no request. One with
// "/" is looked up in the app's event list: the first event whose name, trimmed of spaces and
// tabs, equals it in any letter case gives its ID. None does: CLIError notFound "The app has no
// event named <reference>: morvu events lists them." The list's errors pass unchanged.
std::string path(std::string_view reference, const Client& client, std::int64_t appId);

} // namespace morvu::Events
