#pragma once
// The follow-up commands that travel with these answers (see Next).
#include <cstdint>
#include <string_view>
#include <vector>

#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Versions/StoreVersions.h"

namespace morvu::NextFor {

// What to do next with a version: check, push, submit or delete it while it is editable, cancel
// its review, release it, or steer its phased release.
Next::Commands version(const StoreVersion& version, std::int64_t app);

} // namespace morvu::NextFor
