#pragma once
// How the prices family names its jobs in the job commands and the hints that point to them.
#include "MorvuCLI/Store/JobFollow.h"

namespace morvu::commands::prices {

inline constexpr JobGroup pricesJobs{"prices", "a subscription's price change", "what it set"};

} // namespace morvu::commands::prices
