/*
 * Formats an event schedule's span or days in a given zone, using the ZonedMoments helpers. A
 * schedule without both a start and an end gets a fallback instead.
 */
#include "MorvuCLI/Events/EventTimes.h"

#include "MorvuCLI/Format/Icu.h"
#include "MorvuCLI/Format/ZonedMoments.h"

namespace morvu::Format {
namespace {

// Days are compared in zone, so two moments on the same UTC day may still count as different days
// here.
bool sameDay(Clock::Moment a, Clock::Moment b, const icu::TimeZone& zone) {
    return Icu::localDay(Icu::udate(a), zone) == Icu::localDay(Icu::udate(b), zone);
}

} // namespace

std::string eventDates(const EventSchedule& schedule, const icu::TimeZone& zone, Clock::Moment now) {
    if (!schedule.eventStart || !schedule.eventEnd) return "no dates yet";
    auto start = *schedule.eventStart, end = *schedule.eventEnd;
    std::string endPart =
        sameDay(start, end, zone) ? clockIn(end, zone) : dayIn(end, zone, now) + ", " + clockIn(end, zone);
    // The zone is named once, for the end's moment, so a span across a daylight-saving change
    // shows the end's abbreviation.
    return dayIn(start, zone, now) + ", " + clockIn(start, zone) + " to " + endPart + " " + zoneName(end, zone, now);
}

std::optional<std::string> eventDays(const EventSchedule& schedule, const icu::TimeZone& zone, Clock::Moment now) {
    if (!schedule.eventStart || !schedule.eventEnd) return std::nullopt;
    auto start = *schedule.eventStart, end = *schedule.eventEnd;
    if (sameDay(start, end, zone)) return monthDayIn(start, zone, now);
    // When the days differ, they are joined by an en dash with a space on each side.
    return monthDayIn(start, zone, now) + " \u2013 " + monthDayIn(end, zone, now);
}

} // namespace morvu::Format
