#pragma once
// The report of `morvu doctor`: each of the service's set-up checks with its mark, and a summary
// line counting what is left to fix.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "MorvuCLI/Apps/AppStatus.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::DoctorText {

// The report's lines, without line ends. A failed "webhook" check is a warning ("!"), any
// other failed check is one to fix ("✗").
std::vector<std::string> lines(const DoctorReport& report, TextStyle style);

// A check's name for people: "app_manager" → "App Manager", "some_new_key" → "Some new key".
std::string checkName(std::string_view key);

// A detail "what was found: what to do" as the sentence "What was found." and the instruction
// "What to do"; a detail without ": " is all sentence.
std::pair<std::string, std::optional<std::string>> split(std::string_view detail);

} // namespace morvu::DoctorText
