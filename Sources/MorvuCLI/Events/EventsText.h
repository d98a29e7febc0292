#pragma once
// In-app events for people: the events listing, the event page, and the small vocabularies of
// an event's state that other renderers reuse. Moments are shown in the zone the events
// commands were given.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/timezone.h>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Events/Events.h"
#include "MorvuCLI/Terminal/TextLayout.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::Format {

// "ready for review", "on the App Store", …; other states unchanged.
std::string eventState(std::string_view state);
// A green, amber or red "●" by state, or a dim "○" for no state or one without a colour.
std::string eventDot(const std::optional<std::string>& state, TextStyle style);

// Both take the answer as the service sent it: the service's texts are shown without control
// characters (EventsShown), while the commands suggested name the event by its own text.

// One aligned row per event: dot and name, state, badge, days. No events, no lines.
TextLayout::Lines events(const EventList& list, const icu::TimeZone& zone, TextStyle style, Clock::Moment now);
// The event's card: its facts, its languages with their media, and what App Review still
// needs (or how to submit it). `listed`: the app's events when the command has them, by which
// the commands check that the event's name leads back to it (NextFor::eventWord).
TextLayout::Lines eventDetails(const EventDetails& details, const icu::TimeZone& zone, TextStyle style,
                               Clock::Moment now, const std::vector<StoreEvent>* listed = nullptr);

// One change of an event: what changed and what it is now.
struct EventChange {
    std::string what;
    std::string to;
};
// "✓ Set Spring Sale's badge to challenge and its start to …."
std::string eventChange(std::string_view name, const std::vector<EventChange>& changes);

} // namespace morvu::Format
