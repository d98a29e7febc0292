#pragma once
// Testers' sessions and crashes by UTC day, put into lines for people. Pure: nothing here
// prints, reads the clock or fails.
#include <string>
#include <vector>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "MorvuCLI/TestFlight/FeedbackModels.h"

namespace morvu::TestFlightText {

// One aligned line per day, in the answer's order: the day ("Mar 5"), its sessions summed over
// every build ("1 session", "1,204 sessions", right-aligned), its crashes summed ("1 crash",
// "3 crashes"; nothing when none); then the dimmed note that the days are UTC days read once a
// day. `now` only decides whether a day shows its year.
std::vector<std::string> sessions(const TestFlightUsage& usage, const TextStyle& style, Clock::Moment now);

} // namespace morvu::TestFlightText
