#pragma once
// A thin layer over ICU for the formatters of Format. Everything here is created on first use,
// so a command that prints no dates or amounts never loads that data. Number formatters are
// immutable and shared by all threads; date, relative-phrase and duration formatters are not
// safe to share, so each thread keeps its own.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "MorvuCLI/Core/Clock.h"

#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace morvu::Icu {

// The one locale of every text for people: en_US.
const icu::Locale& locale();

icu::UnicodeString ustring(std::string_view utf8);
std::string utf8(const icu::UnicodeString& text);
// Milliseconds since 1970, as ICU counts time.
UDate udate(Clock::Moment moment);

// --- numbers (en_US) ---

// An exact decimal text ("1234.5", "-0.25") as currency `code` in en_US, standard
// presentation, with exactly `places` decimals (rounded half to even). Nothing when `code` is
// not a three-letter code.
std::optional<std::string> currency(std::string_view decimalText, std::string_view code, int places);
// An exact decimal text grouped in en_US with exactly `places` decimals (half to even).
std::string fixed(std::string_view decimalText, int places);
// The amount 1 as currency `code` in the narrow-symbol presentation of the user's own locale.
std::optional<std::string> narrowOne(std::string_view code);
// The amount 1 as currency `code` in `where`, standard presentation.
std::optional<std::string> oneIn(std::string_view code, const icu::Locale& where);
// A fraction as a whole percentage, half to even: 0.125 → "12%".
std::string percent(double fraction);
// Grouped, with at most `maxPlaces` decimals and no trailing zeros: 12500 → "12,500".
std::string decimal(double value, int maxPlaces);

// The likely full locale of a language tag ("und-SE" → sv_Latn_SE); the root locale when the
// tag does not read.
icu::Locale likely(std::string_view languageTag);

// --- dates ---

// The user's time zone (ICU's default, from TZ), as it stands now.
std::unique_ptr<icu::TimeZone> userZone();
// UTC.
const icu::TimeZone& utc();
// A moment formatted in en_US by a skeleton ("jmm", "EEEjmm", "MMMd", "yMMMM", …), which ICU
// turns into the en_US pattern with its own order and punctuation.
std::string date(UDate when, std::string_view skeleton, const icu::TimeZone& zone);
// The same with a literal pattern ("h:mm a", "z").
std::string datePattern(UDate when, std::string_view pattern, const icu::TimeZone& zone);
// The local calendar day number of a moment in a zone (days since 1970 in that zone's time).
std::int64_t localDay(UDate when, const icu::TimeZone& zone);

// --- relative phrases and durations ---

// The calendar components from `now` to `when` in the zone, largest first, signed (negative
// for the past). Weeks count whole weeks of the day difference within the month.
struct Components {
    std::int32_t years = 0, months = 0, weeks = 0, days = 0, hours = 0, minutes = 0, seconds = 0;
};
Components components(UDate now, UDate when, const icu::TimeZone& zone);
// A relative phrase with named forms and full units: (-1, day) → "yesterday", (3, day) →
// "in 3 days", (-2, hour) → "2 hours ago".
std::string relative(double amount, URelativeDateTimeUnit unit);
// "now".
std::string relativeNow();

enum class DurationUnit { minute, hour, day };
// A duration with the full unit name: "1 minute", "45 minutes", "3 days".
std::string duration(std::int64_t amount, DurationUnit unit);

} // namespace morvu::Icu
