#pragma once
// The list of `morvu apps` and the page of `morvu config show`.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Apps/AppStatus.h"
#include "MorvuCLI/Apps/Project.h"
#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::AppsText {

// One line per app in the service's order (name, version, bundle ID, App Store ID, and a marks
// column when an app is pre-launch or is `linked`), each followed by its versions at App Review
// and its versions waiting to be released. No apps, no lines.
std::vector<std::string> apps(const std::vector<App>& apps, std::optional<std::int64_t> linked, TextStyle style,
                              Clock::Moment now);

// The link file's name over its folder, then the linked app and the display-folder naming
// (`folders`, "names" or "ids"; "(to start with)" when the file does not set it).
std::vector<std::string> config(const ProjectLink& link, const std::filesystem::path& file, std::string_view folders,
                                TextStyle style);

} // namespace morvu::AppsText
