#pragma once
// Moments shown in a time zone the caller names (not necessarily the user's own), as the events
// commands and the plans of event changes show them. A moment in full reads
// "Wed, Mar 5, 3:42 PM PST".
#include <string>

#include <unicode/timezone.h>

#include "MorvuCLI/Core/Clock.h"

namespace morvu::Format {

// The weekday, month and day in the zone ("Wed, Mar 5"), with the year when it is not the
// present's year in that zone ("Fri, Jan 2, 2026").
std::string dayIn(Clock::Moment moment, const icu::TimeZone& zone, Clock::Moment now);
// The month and day in the zone ("Mar 5"), with the year when it is not the present's year in
// that zone ("Jan 2, 2026").
std::string monthDayIn(Clock::Moment moment, const icu::TimeZone& zone, Clock::Moment now);
// The clock time in the zone: "3:42 PM".
std::string clockIn(Clock::Moment moment, const icu::TimeZone& zone);
// The zone's short name at that moment ("PST" or "PDT"; "GMT+1" where en_US has no
// abbreviation), or "UTC" for a zone named for UTC that stands at GMT at present.
std::string zoneName(Clock::Moment moment, const icu::TimeZone& zone, Clock::Moment now = Clock::now());

// The day, the clock time and the zone's name: "Wed, Mar 5, 3:42 PM PST".
std::string momentIn(Clock::Moment moment, const icu::TimeZone& zone, Clock::Moment now);

} // namespace morvu::Format
