#pragma once
// The sending of one examined card or details page, for `events card`, `events details` and
// `events create`: the plan (or, on a dry run, only the plan's dry run), the parts to Apple, the
// report of the upload, and the placement on the event through the change flow, with the line or
// JSON answer each ending calls for.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Events/EventMediaUpload.h"
#include "MorvuCLI/Service/Client.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::events {

// `path` is the event's service path and `event` the event as the user named it, for the lines.
// `locales` none: every language the event has. Only when `last` does it print a JSON answer;
// otherwise its line goes to people (standard error with JSON output). `next` ends the done text.
void sendMedia(EventMediaUpload& upload, const Client& client, std::int64_t appId, const std::string& path,
               std::string_view event, const std::optional<std::vector<std::string>>& locales,
               const ChangeOptions& options, bool last, std::string_view next);

} // namespace morvu::commands::events
