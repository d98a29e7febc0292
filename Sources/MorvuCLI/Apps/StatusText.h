#pragma once
// The page of `morvu status`: where each platform's versions stand, the recent TestFlight
// builds, the rating, the reviews and the chart ranks. Columns line up by visible width, styles
// never count towards a width, and no line ends in spaces.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Apps/AppStatus.h"
#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "MorvuCLI/Versions/StoreVersions.h"

namespace morvu::StatusText {

// The page's lines, without line ends. Without `versions` (the store versions could not be
// fetched) the version groups are drawn from the app record alone. `ranks` is how many chart
// ranks to list.
std::vector<std::string> lines(const AppStatus& status, const std::optional<std::vector<StoreVersion>>& versions,
                               std::int64_t ranks, TextStyle style, Clock::Moment now);

} // namespace morvu::StatusText
