#include <cmath>
#include <limits>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Icu.h"

namespace morvu::Format {
namespace {

constexpr double sixDaysInMilliseconds = 518'400'000.0;

// A day on the wire ("2025-03-05") as midnight UTC, or nothing.
std::optional<UDate> wireDay(std::string_view text) {
    if (text.size() != 10) return std::nullopt;
    auto midnight = IsoDate::parse(std::string(text) + "T00:00:00Z");
    if (!midnight) return std::nullopt;
    return Icu::udate(*midnight);
}

// A day read and written in UTC, so that it never shifts with the user's zone; the year is
// added only when it is not the current one.
std::optional<std::string> utcDay(std::string_view text, std::string_view skeleton, Clock::Moment now) {
    auto when = wireDay(text);
    if (!when) return std::nullopt;
    bool sameYear = IsoDate::format(now).substr(0, 4) == text.substr(0, 4);
    std::string withYear;
    if (!sameYear) withYear.push_back('y');
    withYear.append(skeleton);
    return Icu::date(*when, withYear, Icu::utc());
}

// One unit of days, hours or minutes, cut to whole units, never under one minute.
std::string span(std::int64_t totalSeconds) {
    totalSeconds = std::max<std::int64_t>(totalSeconds, 60);
    if (totalSeconds >= 86'400) return Icu::duration(totalSeconds / 86'400, Icu::DurationUnit::day);
    if (totalSeconds >= 3'600) return Icu::duration(totalSeconds / 3'600, Icu::DurationUnit::hour);
    return Icu::duration(totalSeconds / 60, Icu::DurationUnit::minute);
}

} // namespace

std::string moment(Clock::Moment moment, Clock::Moment now) {
    auto zone = Icu::userZone();
    UDate when = Icu::udate(moment), current = Icu::udate(now);
    if (Icu::localDay(when, *zone) == Icu::localDay(current, *zone)) return Icu::date(when, "jmm", *zone);
    if (std::fabs(when - current) < sixDaysInMilliseconds) return Icu::date(when, "EEEjmm", *zone);
    return Icu::date(when, "MMMdjmm", *zone);
}

std::string ago(Clock::Moment moment, Clock::Moment now) {
    auto zone = Icu::userZone();
    auto c = Icu::components(Icu::udate(now), Icu::udate(moment), *zone);
    // The largest calendar component that is not zero names the unit.
    std::pair<std::int32_t, URelativeDateTimeUnit> units[] = {
        {c.years, UDAT_REL_UNIT_YEAR},   {c.months, UDAT_REL_UNIT_MONTH},   {c.weeks, UDAT_REL_UNIT_WEEK},
        {c.days, UDAT_REL_UNIT_DAY},     {c.hours, UDAT_REL_UNIT_HOUR},     {c.minutes, UDAT_REL_UNIT_MINUTE},
        {c.seconds, UDAT_REL_UNIT_SECOND}};
    for (auto [amount, unit] : units)
        if (amount != 0) return Icu::relative(amount, unit);
    return Icu::relativeNow();
}

std::string day(std::string_view text, Clock::Moment now) {
    return utcDay(text, "MMMd", now).value_or(std::string(text));
}

std::string days(std::string_view from, std::optional<std::string_view> until, Clock::Moment now) {
    std::string out = "from " + day(from, now);
    if (until) out += " to " + day(*until, now);
    return out;
}

std::string payoutMonth(std::string_view text, Clock::Moment now) {
    return utcDay(text, "MMMM", now).value_or(std::string(text));
}

std::string minutes(std::int64_t minutes) {
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max() / 60;
    return span(std::clamp<std::int64_t>(minutes, -most, most) * 60);
}

std::string seconds(std::int64_t seconds) { return span(seconds); }

} // namespace morvu::Format
