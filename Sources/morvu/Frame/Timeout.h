#pragma once
// --timeout of the commands that wait (builds upload and wait, submit), and the deadline it sets.
#include <cstdint>
#include <string>

#include "MorvuCLI/Core/Clock.h"

namespace CLI {
class App;
}

namespace morvu {

// Declares `--timeout <timeout>` (minutes) into `timeout`. It becomes seconds on the clock; a count of
// minutes that can't is refused before anything is sent, with or without --wait.
void addTimeout(CLI::App& cli, std::int64_t& timeout, const std::string& help);

// The moment the minutes of a --timeout that `addTimeout` let through run out, counted from now.
Clock::Moment timeoutDeadline(std::int64_t timeout);

} // namespace morvu
