#include "MorvuCLI/Events/EventTimes.h"

#include "MorvuCLI/Format/Icu.h"

namespace morvu::Format {
namespace {

std::string yearOf(UDate when, const icu::TimeZone& zone) { return Icu::datePattern(when, "y", zone); }

bool sameYear(Clock::Moment a, Clock::Moment b, const icu::TimeZone& zone) {
    return yearOf(Icu::udate(a), zone) == yearOf(Icu::udate(b), zone);
}

bool sameDay(Clock::Moment a, Clock::Moment b, const icu::TimeZone& zone) {
    return Icu::localDay(Icu::udate(a), zone) == Icu::localDay(Icu::udate(b), zone);
}

// Month and day, with the year only when it is not the present's.
std::string monthDay(Clock::Moment moment, const icu::TimeZone& zone, Clock::Moment now) {
    return Icu::date(Icu::udate(moment), sameYear(moment, now, zone) ? "MMMd" : "yMMMd", zone);
}

bool holdsUTC(const icu::TimeZone& zone) {
    icu::UnicodeString id;
    zone.getID(id);
    id.toUpper(Icu::locale());
    return id.indexOf(Icu::ustring("UTC")) >= 0;
}

} // namespace

std::string eventDay(Clock::Moment moment, const icu::TimeZone& zone, Clock::Moment now) {
    return Icu::date(Icu::udate(moment), sameYear(moment, now, zone) ? "EEEMMMd" : "yEEEMMMd", zone);
}

std::string eventClock(Clock::Moment moment, const icu::TimeZone& zone) {
    return Icu::date(Icu::udate(moment), "hmm", zone);
}

std::string zoneName(Clock::Moment moment, const icu::TimeZone& zone, Clock::Moment now) {
    // "Z" writes the offset as "+0000" exactly when the zone stands at GMT.
    if (holdsUTC(zone) && Icu::datePattern(Icu::udate(now), "Z", zone) == "+0000") return "UTC";
    return Icu::datePattern(Icu::udate(moment), "z", zone);
}

std::string eventTime(Clock::Moment moment, const icu::TimeZone& zone, Clock::Moment now) {
    return eventDay(moment, zone, now) + ", " + eventClock(moment, zone) + " " + zoneName(moment, zone, now);
}

std::string eventDates(const EventSchedule& schedule, const icu::TimeZone& zone, Clock::Moment now) {
    if (!schedule.eventStart || !schedule.eventEnd) return "no dates yet";
    auto start = *schedule.eventStart, end = *schedule.eventEnd;
    std::string endPart = sameDay(start, end, zone) ? eventClock(end, zone)
                                                    : eventDay(end, zone, now) + ", " + eventClock(end, zone);
    return eventDay(start, zone, now) + ", " + eventClock(start, zone) + " to " + endPart + " " +
           zoneName(end, zone, now);
}

std::optional<std::string> eventDays(const EventSchedule& schedule, const icu::TimeZone& zone, Clock::Moment now) {
    if (!schedule.eventStart || !schedule.eventEnd) return std::nullopt;
    auto start = *schedule.eventStart, end = *schedule.eventEnd;
    if (sameDay(start, end, zone)) return monthDay(start, zone, now);
    return monthDay(start, zone, now) + " \u2013 " + monthDay(end, zone, now);
}

} // namespace morvu::Format
