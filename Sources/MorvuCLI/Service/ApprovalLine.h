#pragma once
// The one line that says a change waits for approval in the morvu app, whoever waits: a single
// change, a step of a command that does several things, or a sign-in.
#include <string>
#include <string_view>

#include "MorvuCLI/Core/Clock.h"

namespace morvu::ApprovalLine {

// When the waiting line names its deadline.
enum class Deadline {
    shown,      // always: a sign-in, and each step of a command that does several things
    withinADay, // only when it is less than a day away, so near enough to matter today (a single change)
};

// "● Waiting for your approval in the morvu app to <what>, until <deadline>…": " to <what>" only
// when `what` is not empty, the deadline as `Format::moment` writes it and as `shown` chooses.
std::string waiting(std::string_view what, Clock::Moment deadline, Clock::Moment now, Deadline shown);

// "● Waiting for your approval in the morvu app.": the last word of a command whose change still
// waits for approval when it ends.
std::string stillWaiting();

} // namespace morvu::ApprovalLine
