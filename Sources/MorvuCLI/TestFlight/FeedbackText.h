#pragma once
// What testers sent from TestFlight, put into lines for people. Pure: nothing here prints, reads
// the clock or fails.
#include <string>
#include <vector>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "MorvuCLI/TestFlight/FeedbackModels.h"

namespace morvu::TestFlightText {

// For each piece of feedback, in the order given, an aligned header line (bold "Crash" or
// "Screenshot", when it was sent relative to now, the build, the tester's email, the dimmed
// feedback ID) and then each non-empty line of its note, indented by two blanks. When any is a
// crash, an empty line and a dimmed "Next: morvu testflight crash-log <ID>" for the first crash
// close the list. Everything the tester or the service wrote has its control characters removed
// (a note keeps its tabs), so no escape sequence in it reaches the terminal.
std::vector<std::string> feedback(const std::vector<TesterFeedback>& feedback, const TextStyle& style,
                                  Clock::Moment now);

} // namespace morvu::TestFlightText
