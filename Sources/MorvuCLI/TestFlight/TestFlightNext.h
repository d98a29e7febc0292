#pragma once
// The follow-up commands that travel with these answers (see Next).
#include <cstdint>
#include <string_view>
#include <vector>

#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/TestFlight/Builds.h"
#include "MorvuCLI/TestFlight/TestInfo.h"

namespace morvu::NextFor {

// What the test information still lacks, in the order of its `missing` list.
std::vector<Next::Need> needs(const TestInfo& info);
Next::Commands build(const ManagedBuild& build, std::int64_t app);

} // namespace morvu::NextFor
