#pragma once
// Text renderers for App Store versions and version changes. They fetch nothing and never fail;
// each returns lines (or one text) for the caller to print.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "MorvuCLI/Versions/StoreVersions.h"

namespace morvu::VersionText {

using Lines = std::vector<std::string>;

// The state dot of a version: green when out or approved, red when rejected, a dim hollow dot
// while being prepared or taken off, amber otherwise.
std::string dot(const StoreVersion& version, TextStyle style);
// One aligned line per version: dot and platform, number, build, state, and how it goes out.
Lines versions(const std::vector<StoreVersion>& versions, TextStyle style, Clock::Moment now);

// "attach build 45 to 1.2, set it to go out once approved and set its copyright", or, done,
// "Attached build 45 to 1.2, …". Empty when there is nothing to say.
std::string versionChange(std::string_view version, const std::optional<std::string>& build,
                          const std::optional<std::string>& releaseType, const std::optional<Clock::Moment>& earliest,
                          bool copyright, bool done, Clock::Moment now);

} // namespace morvu::VersionText
