#pragma once
// The moments of in-app events, shown in the time zone the events commands were given (not
// necessarily the user's own). A moment in full reads "Wed, Mar 5, 3:42 PM PST"; a span names
// its zone once, at the end.
#include <optional>
#include <string>

#include <unicode/timezone.h>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Events/Events.h"

namespace morvu::Format {

// The weekday, month and day in the zone ("Wed, Mar 5"), with the year when it is not the
// present's year in that zone ("Fri, Jan 2, 2026").
std::string eventDay(Clock::Moment moment, const icu::TimeZone& zone, Clock::Moment now);
// The clock time in the zone: "3:42 PM".
std::string eventClock(Clock::Moment moment, const icu::TimeZone& zone);
// The zone's short name at that moment ("PST" or "PDT"; "GMT+1" where en_US has no
// abbreviation), or "UTC" for a zone named for UTC that stands at GMT at present.
std::string zoneName(Clock::Moment moment, const icu::TimeZone& zone, Clock::Moment now = Clock::now());

// The day, the clock time and the zone's name: "Wed, Mar 5, 3:42 PM PST".
std::string eventTime(Clock::Moment moment, const icu::TimeZone& zone, Clock::Moment now);
// The schedule's span: "Wed, Mar 5, 3:00 PM to 5:00 PM PST", the end's day named when it falls
// on another day; "no dates yet" without a start or an end.
std::string eventDates(const EventSchedule& schedule, const icu::TimeZone& zone, Clock::Moment now);
// The schedule's days alone: "Mar 5", or "Dec 30 – Jan 2, 2026"; nothing without a start or
// an end, so the caller can choose its own words.
std::optional<std::string> eventDays(const EventSchedule& schedule, const icu::TimeZone& zone, Clock::Moment now);

} // namespace morvu::Format
