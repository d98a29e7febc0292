#pragma once
// What every text of the kit commands shares: rows laid out as aligned lines, a flag's status
// mark, and a day for people. Renderers return lines and take `style` and `now`.
#include <string>
#include <vector>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Kit/Kit.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::MorvuKitText {

using Row = std::vector<std::string>;

// The rows as aligned lines (Columns), each row first losing its trailing cells that show
// nothing (empty, or styles alone). No rows, no lines.
std::vector<std::string> table(const std::vector<Row>& rows);

// A flag's status mark: red ● off; amber ● a share below everyone or a rollout under way, paused
// or unplaced; dim ○ serving false or its own default; green ● serving anything else to everyone.
// Only the App Store serving counts.
std::string dot(const FeatureFlag& flag, const TextStyle& style, Clock::Moment now);

// "Mar 5" in the user's zone, or "Mar 5, 2027" when its year isn't now's.
std::string day(Clock::Moment date, Clock::Moment now);

} // namespace morvu::MorvuKitText
