#pragma once
// Event times as users type them on the command line: a day with an optional time of day, read
// in a time zone they name (or their own), or a full ISO 8601 moment with its own offset. And
// the time-zone names they may give: an identifier, or an abbreviation in any letter case.
#include <memory>
#include <optional>
#include <string_view>

#include <unicode/timezone.h>

#include "MorvuCLI/Core/Json.h"

namespace morvu::EventTime {

// The tail of every refusal of a time.
inline constexpr std::string_view rule = "a day and a time: 2026-11-20 16:00, or 2026-11-20 4pm";

// The moment a text names, or nothing. "2026-11-20T16:00Z" and "2026-11-20T16:00:30+01:00" are
// read in their own offset (seconds and fractions dropped); otherwise a day ("2026-11-20",
// "2026-2-3"), optionally followed by blanks or "T" and a time ("16:00", "4pm", "4 p.m.",
// "12:30am"), is read on the Gregorian calendar in `zone`. A day alone is 00:00, or 23:59 when
// `endOfDay`. A date the calendar lacks (February 30), an hour or minute out of range, and an
// hour without minutes or am/pm give nothing. Spaces and tabs around the text are ignored.
// A wall-clock time that a daylight-saving change skips is read as the zone's own calendar
// reads it, an hour on; one that happens twice is its first.
std::optional<Moment> parse(std::string_view text, const icu::TimeZone& zone, bool endOfDay);

// The zone a name stands for: an identifier ("Europe/Stockholm", "UTC", "GMT+2"), else the name
// in upper case as an identifier ("cet", "pst"), else an English abbreviation of the zone's
// standard or daylight time ("PDT", "EDT"). Nothing for a name no zone has. Spaces and tabs
// around the name are ignored.
std::unique_ptr<icu::TimeZone> zone(std::string_view name);

} // namespace morvu::EventTime
