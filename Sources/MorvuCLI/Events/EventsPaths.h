#pragma once
// The service paths of an app's in-app events. What the user typed (an event's reference or ID,
// a language) and what the service gave (an event's ID) stands in a path only as one
// percent-encoded segment; an empty value, "." or ".." is refused with a CLIError before anything
// is sent, so no value can reach another address.
#include <cstdint>
#include <string>
#include <string_view>

namespace morvu::EventsPaths {

// "/v1/apps/<appId>/events": the list, and where an event is made.
std::string events(std::int64_t appId);
// "/v1/apps/<appId>/events/<event>": one event by its ID or reference name.
std::string event(std::int64_t appId, std::string_view event);
// "<event path>/localizations/<language>".
std::string localization(std::string_view eventPath, std::string_view language);
// "<event path>/media": the plan and the placement of a card or details page.
std::string media(std::string_view eventPath);
// "<event path>/submit" and "<event path>/cancel".
std::string submit(std::string_view eventPath);
std::string cancel(std::string_view eventPath);

} // namespace morvu::EventsPaths
