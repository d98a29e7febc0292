#pragma once
// How one serving of a feature flag stands, in a short phrase for the flags listing.
#include <string>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Kit/Kit.h"

namespace morvu::Format {

// "on", "on for 25%", "\"blue\" for 10%, else \"green\"", "rolling out, 5% → 25% in 2 days",
// "rolling out, paused at 5%".
std::string serve(const FlagServe& serve, Clock::Moment now);

} // namespace morvu::Format
