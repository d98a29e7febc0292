#pragma once
// Finds the service path of the event a user names: Apple's ID or the event's reference name.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Events/Events.h"
#include "MorvuCLI/Service/Client.h"

namespace morvu::Events {

// The path of the event the user typed. A reference without "/" goes into the path at once (one
// encoded segment; the service reads it as an ID or a reference name), with no request. One with
// "/" is looked up in the app's event list: the first event whose name, trimmed of spaces and
// tabs, equals it in any letter case gives its ID. None does: CLIError notFound "The app has no
// event named <reference>: morvu events lists them." The list's errors pass unchanged.
std::string path(std::string_view reference, const Client& client, std::int64_t appId);

// The same path, with the app's events when it read them to find it (a reference with "/"), so
// that what the command suggests next can be checked against the same list.
struct Found {
    std::string path;
    std::optional<std::vector<StoreEvent>> listed;
};
Found find(std::string_view reference, const Client& client, std::int64_t appId);

// The event a reference with "/" names among the listed ones, as `path` finds it: the first
// whose name, trimmed of spaces and tabs, equals it in any letter case. Nothing when none does.
const StoreEvent* named(std::string_view reference, const std::vector<StoreEvent>& listed);

} // namespace morvu::Events
