#pragma once
// The service's wire words for platforms, App Store version states, release types, phased
// releases and TestFlight build states, put into English.
// A word no table lists comes back as it is, so a state the service adds later still shows.
#include <optional>
#include <string>
#include <string_view>

#include "MorvuCLI/Core/Clock.h"

namespace morvu::Format {

// "ios" → "iOS", "appletv" → "Apple TV".
std::string platform(std::string_view word);
// "iOS 1.2 (45)": the platform, the version and the build number in parentheses, each when given.
std::string version(std::string_view platform, const std::optional<std::string>& version,
                    const std::optional<std::string>& build);
// "waitingforreview" → "waiting for review".
std::string storeState(std::string_view state);
// How an approved version reaches users: "you release it", "out once approved", "out on its
// day", "out Tue 3:42 PM"; empty without a release type or with one no rule knows.
std::string goesOut(const std::optional<std::string>& releaseType, const std::optional<Clock::Moment>& date,
                    Clock::Moment now);
// "active" → "phased release under way"; an unknown word → "phased release <word>".
std::string phased(std::string_view state);
// "testing" → "ready to test".
std::string buildState(std::string_view state);

// Service text made safe to show on a terminal: control characters other than line feed and
// tab (C0, DEL and C1) are removed, so a name can't move the cursor or restyle the page.
std::string shown(std::string_view text);

} // namespace morvu::Format
