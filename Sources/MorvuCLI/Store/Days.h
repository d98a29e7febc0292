#pragma once
// Calendar days as users type them for a price, an offer or a code to start or end: a day
// written YYYY-MM-DD that exists in the Gregorian calendar, or "soonest" (also "tomorrow"), the
// first day that has begun nowhere on Earth yet. Days are UTC calendar days; no time of day or
// time zone travels with them.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "MorvuCLI/Core/Clock.h"

namespace morvu::StoreDay {

// The offset of the earliest time zone on Earth, UTC+14.
inline constexpr std::chrono::seconds earliestZone{50400};

// The day as YYYY-MM-DD, or nothing. "soonest" and "tomorrow" (any letter case, not trimmed)
// give the day after the present day in UTC+14; a typed day must exist (2026-02-30 doesn't) and
// may lie in the past.
std::optional<std::string> parse(std::string_view text, Clock::Moment now = Clock::now());

} // namespace morvu::StoreDay
