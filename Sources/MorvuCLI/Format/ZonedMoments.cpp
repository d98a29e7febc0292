/*
 * Writes moments as days, clock times and zone names in a given time zone through the Icu helpers,
 * and momentIn joins them as "day, clock zone". A day shows its year only when it falls in another
 * calendar year than now, both read in that zone.
 */
#include "MorvuCLI/Format/ZonedMoments.h"

#include "MorvuCLI/Format/Icu.h"

namespace morvu::Format {
namespace {

std::string yearOf(UDate when, const icu::TimeZone& zone) { return Icu::datePattern(when, "y", zone); }

bool sameYear(Clock::Moment a, Clock::Moment b, const icu::TimeZone& zone) {
    return yearOf(Icu::udate(a), zone) == yearOf(Icu::udate(b), zone);
}

// True for any zone whose ID holds "UTC" in any case, such as "Etc/UTC".
bool holdsUTC(const icu::TimeZone& zone) {
    icu::UnicodeString id;
    zone.getID(id);
    id.toUpper(Icu::locale());
    return id.indexOf(Icu::ustring("UTC")) >= 0;
}

} // namespace

std::string dayIn(Clock::Moment moment, const icu::TimeZone& zone, Clock::Moment now) {
    return Icu::date(Icu::udate(moment), sameYear(moment, now, zone) ? "EEEMMMd" : "yEEEMMMd", zone);
}

std::string monthDayIn(Clock::Moment moment, const icu::TimeZone& zone, Clock::Moment now) {
    return Icu::date(Icu::udate(moment), sameYear(moment, now, zone) ? "MMMd" : "yMMMd", zone);
}

std::string clockIn(Clock::Moment moment, const icu::TimeZone& zone) {
    return Icu::date(Icu::udate(moment), "hmm", zone);
}

std::string zoneName(Clock::Moment moment, const icu::TimeZone& zone, Clock::Moment now) {
    // "Z" writes the offset as "+0000" exactly when the zone stands at GMT.
    if (holdsUTC(zone) && Icu::datePattern(Icu::udate(now), "Z", zone) == "+0000") return "UTC";
    return Icu::datePattern(Icu::udate(moment), "z", zone);
}

std::string momentIn(Clock::Moment moment, const icu::TimeZone& zone, Clock::Moment now) {
    return dayIn(moment, zone, now) + ", " + clockIn(moment, zone) + " " + zoneName(moment, zone, now);
}

} // namespace morvu::Format
