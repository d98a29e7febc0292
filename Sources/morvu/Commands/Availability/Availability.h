#pragma once
// morvu availability: where the app, an in-app purchase or a subscription is on sale. The texts
// its job commands and its changes share.
#include "MorvuCLI/Store/JobFollow.h"

namespace morvu::commands::availability {

// How the family names the app's availability job. The family has no undo command, so no job
// card points at one.
inline constexpr JobGroup jobs{"availability", "an availability change", "what it set", false};

} // namespace morvu::commands::availability
