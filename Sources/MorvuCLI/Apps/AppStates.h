#pragma once
// The short phrases of the status pages: a version under App Review, one waiting for its
// release, and a chart rank's weekly move.
#include <string>

#include "MorvuCLI/Apps/AppStatus.h"
#include "MorvuCLI/Core/Clock.h"

namespace morvu::Format {

// "iOS 1.2 (45) waiting for review for 2 hours", "iOS 1.2 approved 3 days ago".
std::string review(const ReviewingVersion& version, Clock::Moment now);
// "iOS 1.2 ready to release", "iOS 1.2 releases Tue 3:42 PM".
std::string release(const ReleaseWaiting& version, Clock::Moment now);
// A rank's move since last week: "NEW", "▲4", "▼7", "=", or empty when it wasn't ranked then.
std::string change(const Rank& rank);

} // namespace morvu::Format
