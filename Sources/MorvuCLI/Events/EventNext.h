#pragma once
// The follow-up commands that travel with these answers (see Next).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Events/Events.h"
#include "MorvuCLI/Format/Next.h"

namespace morvu::NextFor {

// How the commands name an event: by its name when that leads back to it, else by its ID, as an
// event without a name is. A name no shell word can hold (Next::canName) never does. A name with
// "/" is looked up in the app's event list (Events::named: trimmed of spaces and tabs, any letter
// case, the first listed wins), so it leads back only when that lookup over `listed`, the events
// the command has at hand, finds this event; with no list at hand it goes by its ID. A name
// without "/" goes to the service as it stands.
const std::string& eventWord(const StoreEvent& event, const std::vector<StoreEvent>* listed = nullptr);

// What the event still lacks, in the order of its `missing` list. `listed` as for eventWord.
std::vector<Next::Need> needs(const EventDetails& details, const std::vector<StoreEvent>* listed = nullptr);
Next::Commands event(const StoreEvent& event, std::int64_t app, const std::vector<StoreEvent>* listed = nullptr);
Next::Commands eventDetails(const EventDetails& details, std::int64_t app,
                            const std::vector<StoreEvent>* listed = nullptr);

} // namespace morvu::NextFor
