#pragma once
// The dates of in-app events, shown in the time zone the events commands were given (not
// necessarily the user's own). A span names its zone once, at the end; single moments are
// Format::momentIn's.
#include <optional>
#include <string>

#include <unicode/timezone.h>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Events/Events.h"

namespace morvu::Format {

// The schedule's span: "Wed, Mar 5, 3:00 PM to 5:00 PM PST", the end's day named when it falls
// on another day; "no dates yet" without a start or an end.
std::string eventDates(const EventSchedule& schedule, const icu::TimeZone& zone, Clock::Moment now);
// The schedule's days alone: "Mar 5", or "Dec 30 – Jan 2, 2026"; nothing without a start or
// an end, so the caller can choose its own words.
std::optional<std::string> eventDays(const EventSchedule& schedule, const icu::TimeZone& zone, Clock::Moment now);

} // namespace morvu::Format
