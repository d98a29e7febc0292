#pragma once
// morvu intro-offers: a subscription's introductory offers. The texts its job commands and its
// changes share.
#include "MorvuCLI/Store/JobFollow.h"

namespace morvu::commands::introoffers {

// How the family names its jobs.
inline constexpr JobGroup jobs{"intro-offers", "an introductory offer", "what it made"};

// The help of the subscription's product ID, the argument of every offer command.
inline constexpr const char* productHelp = "The subscription's product ID.";

} // namespace morvu::commands::introoffers
