#pragma once
// The follow-up commands that travel with these answers (see Next).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Events/Events.h"
#include "MorvuCLI/Format/Next.h"

namespace morvu::NextFor {

// How the commands name an event: by its label, unless that is a name no shell word can hold
// (Next::canName), then by its ID, as an event without a name is.
const std::string& eventWord(const StoreEvent& event);

// What the event still lacks, in the order of its `missing` list.
std::vector<Next::Need> needs(const EventDetails& details);
Next::Commands event(const StoreEvent& event, std::int64_t app);
Next::Commands eventDetails(const EventDetails& details, std::int64_t app);

} // namespace morvu::NextFor
