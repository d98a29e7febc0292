#pragma once
// The follow-up commands that travel with these answers (see Next).
#include <cstdint>
#include <string_view>
#include <vector>

#include "MorvuCLI/Events/Events.h"
#include "MorvuCLI/Format/Next.h"

namespace morvu::NextFor {

// What the event still lacks, in the order of its `missing` list.
std::vector<Next::Need> needs(const EventDetails& details);
Next::Commands event(const StoreEvent& event, std::int64_t app);
Next::Commands eventDetails(const EventDetails& details, std::int64_t app);

} // namespace morvu::NextFor
