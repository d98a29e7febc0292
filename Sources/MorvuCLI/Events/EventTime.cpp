/*
 * Reads event times from command-line text, and time-zone names, through ICU. parse trims the text
 * and tries zoned, a strict ISO 8601 shape with its own offset. Only when that shape doesn't fit
 * does it try day, a looser date with an optional clock time read in a given zone. Both read
 * digits through Cursor, check the fields with onCalendar, and give a Moment. zoned gets it by day
 * arithmetic and the offset, day through an ICU Gregorian calendar. zone tries a name as an
 * identifier, then upper-cased, then as a short abbreviation.
 */
#include "MorvuCLI/Events/EventTime.h"

#include <cstdint>
#include <string>

#include <unicode/gregocal.h>
#include <unicode/tzfmt.h>

#include "MorvuCLI/Format/Icu.h"

namespace morvu::EventTime {
namespace {

// Reads a text left to right; each step consumes only when it matches.
struct Cursor {
    std::string_view text;
    std::size_t at = 0;

    bool done() const { return at == text.size(); }
    bool digit() const { return !done() && text[at] >= '0' && text[at] <= '9'; }
    // Between `least` and `most` ASCII digits as a number (as many as there are, up to `most`).
    std::optional<int> number(std::size_t least, std::size_t most) {
        // Example: number(2, 2) on "7-" reads one digit, rewinds and fails, leaving the cursor on
        // the 7. number(1, 2) on "123" gives 12 and leaves the 3.
        std::size_t start = at;
        int value = 0;
        // With most as npos every digit is consumed, so a fraction such as .123456789012 is passed
        // over whole while value stops growing, and the int can't overflow.
        while (at - start < most && digit()) {
            int d = text[at++] - '0';
            if (value < 100000000) value = value * 10 + d; // only short numbers are read; the rest are skipped digits
        }
        if (at - start < least) {
            at = start;
            return std::nullopt;
        }
        return value;
    }
    bool take(char c) {
        if (done() || text[at] != c) return false;
        ++at;
        return true;
    }
    bool takeAny(std::string_view set) {
        if (done() || set.find(text[at]) == std::string_view::npos) return false;
        ++at;
        return true;
    }
    // Blanks within the text; a line break is none, so a text holding one is refused.
    bool blank() const { return !done() && std::string_view(" \t\v\f").find(text[at]) != std::string_view::npos; }
    // Returns how many blanks were skipped, so a caller can require at least one.
    std::size_t blanks() {
        std::size_t start = at;
        while (blank()) ++at;
        return at - start;
    }
};

// A wall-clock reading with no zone attached; seconds are never kept.
struct Wall {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
};

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The year isn't checked, since the four-digit reads keep it between 0 and 9999. Example:
// 2025-02-29 fails (28 days), while 2024-02-29 passes.
bool onCalendar(const Wall& wall) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (wall.month < 1 || wall.month > 12 || wall.day < 1) return false;
    int most = days[wall.month - 1] + (wall.month == 2 && leap(wall.year) ? 1 : 0);
    return wall.day <= most && wall.hour >= 0 && wall.hour <= 23 && wall.minute >= 0 && wall.minute <= 59;
}

// Days since 1970-01-01 of a Gregorian date (proleptic).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Counting January and February as the end of the year before puts the leap day last, so the
    // day of the year needs no leap test. Example: 2000-03-01 gives era 5, yoe 0 and doy 0, so 5 ×
    // 146097 − 719468 = 11017 days.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Example: 2026-11-20T16:00+01:00 subtracts 3600 seconds, giving 15:00 UTC that day.
Moment inOffset(const Wall& wall, std::int64_t offsetSeconds) {
    std::int64_t seconds = daysFromCivil(wall.year, static_cast<unsigned>(wall.month), static_cast<unsigned>(wall.day)) * 86400 +
                           wall.hour * 3600 + wall.minute * 60 - offsetSeconds;
    return Moment(std::chrono::seconds(seconds));
}

std::optional<Moment> inZone(const Wall& wall, const icu::TimeZone& zone) {
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar calendar(zone, Icu::locale(), status);
    if (U_FAILURE(status)) return std::nullopt;
    // This keeps dates before the Julian cutover on the same leap rule that onCalendar checked.
    calendar.setGregorianChange(-8.64e15, status); // Gregorian all the way back
    // A fall-back time that happens twice, such as 01:30, is the earlier instant. A time in a
    // skipped spring-forward hour lands after the gap.
    calendar.setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    calendar.setSkippedWallTimeOption(UCAL_WALLTIME_LAST);
    // clear() drops the fields the calendar took from the current time, so seconds and
    // milliseconds are zero and only the fields set below count.
    calendar.clear();
    calendar.set(wall.year, wall.month - 1, wall.day, wall.hour, wall.minute, 0);
    calendar.set(UCAL_MILLISECOND, 0);
    UDate when = calendar.getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    // UDate is milliseconds since 1970 as a double; the cast truncates any fraction.
    return Moment(std::chrono::milliseconds(static_cast<std::int64_t>(when)));
}

// Trims only spaces and tabs. A line break, vertical tab or form feed stays, and makes the text
// unreadable.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// "2026-11-20T16:00", optional seconds with an optional fraction, then "Z" or an offset.
std::optional<Moment> zoned(std::string_view text, bool& matched) {
    // matched tells parse whether the text had this shape at all, so a text that fits the shape
    // but has bad values isn't tried again as a day.
    matched = false;
    Cursor c{text};
    Wall wall;
    auto y = c.number(4, 4);
    if (!y || !c.take('-')) return std::nullopt;
    auto m = c.number(2, 2);
    if (!m || !c.take('-')) return std::nullopt;
    auto d = c.number(2, 2);
    if (!d || !c.take('T')) return std::nullopt;
    auto h = c.number(2, 2);
    if (!h || !c.take(':')) return std::nullopt;
    auto min = c.number(2, 2);
    if (!min) return std::nullopt;
    // Seconds and any fraction are read only to be checked, then dropped: 16:00:30.5Z is 16:00.
    if (c.take(':')) {
        if (!c.number(2, 2)) return std::nullopt;
        if (c.take('.') && !c.number(1, std::string_view::npos)) return std::nullopt;
    }
    std::int64_t offset = 0;
    if (!c.take('Z')) {
        // The sign is read before takeAny consumes it, because takeAny doesn't say which character
        // it took.
        bool negative = !c.done() && c.text[c.at] == '-';
        if (!c.takeAny("+-")) return std::nullopt;
        auto hours = c.number(2, 2);
        if (!hours) return std::nullopt;
        // The colon is optional: +0530 and +05:30 both give 19800 seconds.
        c.take(':');
        auto minutes = c.number(2, 2);
        if (!minutes) return std::nullopt;
        offset = (static_cast<std::int64_t>(*hours) * 3600 + *minutes * 60) * (negative ? -1 : 1);
    }
    if (!c.done()) return std::nullopt;
    // From here on the shape has matched, so a wrong value such as 2026-02-30T10:00Z gives nothing
    // and parse doesn't fall back to day.
    matched = true;
    // The widest offset a zone may have: eighteen hours either way.
    if (offset > 18 * 3600 || offset < -18 * 3600) return std::nullopt;
    wall = {*y, *m, *d, *h, *min};
    if (!onCalendar(wall)) return std::nullopt;
    return inOffset(wall, offset);
}

// "2026-11-20", then optionally blanks or "T", an hour, ":" and two-digit minutes, blanks and
// am or pm.
std::optional<Moment> day(std::string_view text, const icu::TimeZone& zone, bool endOfDay) {
    // A text like 2026-11-20T16:00 with no Z or offset fails zoned at the sign, and arrives here
    // to be read in zone.
    Cursor c{text};
    auto y = c.number(4, 4);
    if (!y || !c.take('-')) return std::nullopt;
    // The month and day may have one digit: 2026-2-3.
    auto m = c.number(1, 2);
    if (!m || !c.take('-')) return std::nullopt;
    auto d = c.number(1, 2);
    if (!d) return std::nullopt;
    // A day alone keeps this default: 00:00, or 23:59 for an end.
    Wall wall{*y, *m, *d, endOfDay ? 23 : 0, endOfDay ? 59 : 0};
    if (!c.done()) {
        // A time must be set off by at least one blank or a T, so "2026-11-2016:00" is refused.
        if (c.blanks() == 0 && !c.take('T')) return std::nullopt;
        auto h = c.number(1, 2);
        if (!h) return std::nullopt;
        std::optional<int> min;
        if (c.take(':')) {
            min = c.number(2, 2);
            if (!min) return std::nullopt;
        }
        c.blanks();
        std::optional<bool> pm;
        if (!c.done()) {
            // A dot may follow each letter of the marker: 4pm, 4 PM, 4 p.m. and 4p.m all read.
            char marker = c.text[c.at];
            if (!c.takeAny("aApP")) return std::nullopt;
            c.take('.');
            if (!c.takeAny("mM")) return std::nullopt;
            c.take('.');
            pm = marker == 'p' || marker == 'P';
        }
        if (!c.done()) return std::nullopt;
        int hour = *h;
        if (pm) {
            if (hour < 1 || hour > 12) return std::nullopt;
            // Example: 12am gives 0, 12pm gives 12 and 4pm gives 16; 13pm was refused just above.
            hour = hour % 12 + (*pm ? 12 : 0);
        } else if (!min) {
            return std::nullopt; // an hour alone could be anything
        }
        wall.hour = hour;
        wall.minute = min.value_or(0);
    }
    if (!onCalendar(wall)) return std::nullopt;
    return inZone(wall, zone);
}

} // namespace

std::optional<Moment> parse(std::string_view text, const icu::TimeZone& zone, bool endOfDay) {
    text = trimmed(text);
    bool matched = false;
    auto moment = zoned(text, matched);
    if (matched) return moment;
    return day(text, zone, endOfDay);
}

std::unique_ptr<icu::TimeZone> zone(std::string_view name) {
    name = trimmed(name);
    // An empty or all-blank name names no zone.
    if (name.empty()) return nullptr;
    // ICU answers an unknown ID with its unknown zone rather than null, so that zone counts as not
    // found here.
    auto known = [](const icu::UnicodeString& id) -> std::unique_ptr<icu::TimeZone> {
        std::unique_ptr<icu::TimeZone> found(icu::TimeZone::createTimeZone(id));
        if (!found || *found == icu::TimeZone::getUnknown()) return nullptr;
        return found;
    };
    const icu::UnicodeString id = Icu::ustring(name);
    if (auto found = known(id)) return found;
    // Upper-casing with the root locale doesn't depend on the user's language, and lets "cet" and
    // "utc" reach CET and UTC.
    icu::UnicodeString upper(id);
    upper.toUpper(icu::Locale::getRoot());
    if (auto found = known(upper)) return found;

    // English abbreviations of standard and daylight time, as en_US writes a zone's short name.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::TimeZoneFormat> format(icu::TimeZoneFormat::createInstance(Icu::locale(), status));
    if (U_FAILURE(status) || !format) return nullptr;
    icu::ParsePosition position(0);
    UTimeZoneFormatTimeType type = UTZFMT_TIME_TYPE_UNKNOWN;
    // The abbreviation is parsed from the upper-cased text, so "pdt" reads as PDT.
    std::unique_ptr<icu::TimeZone> parsed(format->parse(UTZFMT_STYLE_SPECIFIC_SHORT, upper, position, &type));
    // The whole name must be consumed, so a name that only begins with an abbreviation is refused.
    if (!parsed || position.getIndex() != upper.length() || *parsed == icu::TimeZone::getUnknown()) return nullptr;
    return parsed;
}

} // namespace morvu::EventTime
