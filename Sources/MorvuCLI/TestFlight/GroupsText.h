#pragma once
// The app's TestFlight groups put into lines for people. Pure: nothing here prints, reads the
// clock or fails.
#include <string>
#include <vector>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "MorvuCLI/TestFlight/TesterModels.h"

namespace morvu::TestFlightText {

// One aligned line per group, in the order given: its name (its ID where it has none), internal
// or external, its testers ("1 tester", "1,234 testers", right-aligned), and dimmed notes joined
// by " · ": "public link", "each new build since Mar 5", "morvu's group". Names have their control
// characters removed.
std::vector<std::string> groups(const std::vector<TesterGroup>& groups, const TextStyle& style, Clock::Moment now);

} // namespace morvu::TestFlightText
