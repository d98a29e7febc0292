#pragma once
// The follow-up commands that travel with these answers (see Next).
#include <cstdint>
#include <string_view>
#include <vector>

#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Kit/Kit.h"

namespace morvu::NextFor {

Next::Commands flag(const FeatureFlag& flag, std::int64_t app);

} // namespace morvu::NextFor
