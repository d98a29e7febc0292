/*
 * Wraps ICU behind plain UTF-8 string functions, nearly all tied to the fixed en_US locale;
 * narrowOne and oneIn are the exceptions. Formatters are built on first use and then kept.
 * Currency formatters and date patterns go in process-wide maps guarded by mutexes, while date,
 * calendar, relative and measure formatters live per thread with no lock. A date is formatted by
 * turning a skeleton into a pattern (patternFor), fetching that thread's formatter for the pattern
 * (formatterFor), and setting the zone just before formatting (formatWith). ICU failures come back
 * as nothing, an empty string, zeros or a fallback value rather than as exceptions.
 */
#include "MorvuCLI/Format/Icu.h"

#include <cmath>
#include <map>
#include <mutex>

#include <unicode/calendar.h>
#include <unicode/dtptngen.h>
#include <unicode/measfmt.h>
#include <unicode/measunit.h>
#include <unicode/measure.h>
#include <unicode/numberformatter.h>
#include <unicode/smpdtfmt.h>

namespace morvu::Icu {
namespace {

namespace number = icu::number;

// Checks only the shape, three ASCII letters in either case, so "usd" passes and "US1" fails;
// whether ICU knows the code is left to CurrencyUnit.
bool isCurrencyCode(std::string_view code) {
    if (code.size() != 3) return false;
    for (char c : code)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    return true;
}

std::optional<icu::CurrencyUnit> currencyUnit(std::string_view code) {
    if (!isCurrencyCode(code)) return std::nullopt;
    // ASCII letters widen unchanged to UTF-16, and the trailing zero ends the string CurrencyUnit
    // reads.
    char16_t iso[4] = {char16_t(code[0]), char16_t(code[1]), char16_t(code[2]), 0};
    UErrorCode status = U_ZERO_ERROR;
    icu::CurrencyUnit unit(iso, status);
    if (U_FAILURE(status)) return std::nullopt;
    return unit;
}

// formatDecimal reads the decimal text itself, so "1234.5" is formatted exactly without passing
// through a double; text it cannot read sets status and yields nothing.
std::optional<std::string> formatted(const number::LocalizedNumberFormatter& formatter, std::string_view decimalText) {
    UErrorCode status = U_ZERO_ERROR;
    auto result = formatter.formatDecimal(icu::StringPiece(decimalText.data(), static_cast<int32_t>(decimalText.size())), status);
    if (U_FAILURE(status)) return std::nullopt;
    auto text = result.toString(status);
    if (U_FAILURE(status)) return std::nullopt;
    return utf8(text);
}

// Patterns by skeleton, made once per process: the generator is costly and not thread-safe,
// its answers never change.
icu::UnicodeString patternFor(std::string_view skeleton) {
    static std::mutex mutex;
    static std::map<std::string, icu::UnicodeString, std::less<>> patterns;
    static std::unique_ptr<icu::DateTimePatternGenerator> generator;
    std::lock_guard lock(mutex);
    // std::less<> lets the string_view be looked up without building a std::string.
    if (auto found = patterns.find(skeleton); found != patterns.end()) return found->second;
    UErrorCode status = U_ZERO_ERROR;
    // The generator is made on the first miss, under the lock. If making it fails it stays null,
    // and a later miss tries again.
    if (!generator) generator.reset(icu::DateTimePatternGenerator::createInstance(locale(), status));
    icu::UnicodeString pattern;
    if (generator && U_SUCCESS(status)) pattern = generator->getBestPattern(ustring(skeleton), status);
    // When no pattern comes back, the skeleton is used as a literal pattern. That fallback is
    // cached, so the skeleton is not retried.
    if (U_FAILURE(status) || pattern.isEmpty()) pattern = ustring(skeleton);
    patterns.emplace(std::string(skeleton), pattern);
    return pattern;
}

// One date formatter per pattern and thread.
icu::SimpleDateFormat* formatterFor(const icu::UnicodeString& pattern) {
    // Thread-local, so no lock is needed. A formatter that fails to build is not stored, and the
    // next call tries again.
    thread_local std::map<icu::UnicodeString, std::unique_ptr<icu::SimpleDateFormat>> formatters;
    auto found = formatters.find(pattern);
    if (found == formatters.end()) {
        UErrorCode status = U_ZERO_ERROR;
        auto made = std::make_unique<icu::SimpleDateFormat>(pattern, locale(), status);
        if (U_FAILURE(status)) return nullptr;
        found = formatters.emplace(pattern, std::move(made)).first;
    }
    return found->second.get();
}

std::string formatWith(const icu::UnicodeString& pattern, UDate when, const icu::TimeZone& zone) {
    icu::SimpleDateFormat* formatter = formatterFor(pattern);
    if (!formatter) return {};
    // A kept formatter still holds the zone of its last use, so the zone is compared and reset
    // before every format.
    if (formatter->getTimeZone() != zone) formatter->setTimeZone(zone);
    icu::UnicodeString out;
    formatter->format(when, out);
    return utf8(out);
}

icu::RelativeDateTimeFormatter* relativeFormatter() {
    // The lambda runs once per thread. If building fails, that thread keeps null for good and
    // callers return an empty string.
    thread_local std::unique_ptr<icu::RelativeDateTimeFormatter> formatter = [] {
        UErrorCode status = U_ZERO_ERROR;
        auto made = std::make_unique<icu::RelativeDateTimeFormatter>(locale(), nullptr, UDAT_STYLE_LONG,
                                                                     UDISPCTX_CAPITALIZATION_NONE, status);
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return formatter.get();
}

} // namespace

const icu::Locale& locale() {
    // A function-local static, built on the first call.
    static const icu::Locale enUS("en_US");
    return enUS;
}

icu::UnicodeString ustring(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

UDate udate(Clock::Moment moment) {
    // The tick count is passed through unchanged, so it is milliseconds only when Clock::Moment's
    // duration is.
    return static_cast<UDate>(moment.time_since_epoch().count());
}

std::optional<std::string> currency(std::string_view decimalText, std::string_view code, int places) {
    // A formatter per currency and precision, kept for the process: making one costs far more
    // than using it, and a kept one is compiled by ICU after its first few uses. Map nodes never
    // move, so a formatter is used outside the lock.
    static std::mutex mutex;
    static std::map<std::string, number::LocalizedNumberFormatter, std::less<>> formatters;
    // Keys look like "EUR/2". Letter case is kept, so "eur/2" is a separate entry.
    std::string key = std::string(code) + "/" + std::to_string(places);
    const number::LocalizedNumberFormatter* formatter = nullptr;
    {
        std::lock_guard lock(mutex);
        auto found = formatters.find(key);
        if (found == formatters.end()) {
            auto unit = currencyUnit(code);
            // An unusable code returns without an entry, so it is checked again on every call.
            if (!unit) return std::nullopt;
            found = formatters
                        .emplace(key, number::NumberFormatter::withLocale(locale())
                                          .unit(*unit)
                                          .unitWidth(UNUM_UNIT_WIDTH_SHORT)
                                          .precision(number::Precision::fixedFraction(places))
                                          .roundingMode(UNUM_ROUND_HALFEVEN))
                        .first;
        }
        // Entries are never erased and std::map nodes do not move, so this pointer stays valid
        // after the lock is released.
        formatter = &found->second;
    }
    return formatted(*formatter, decimalText);
}

std::string fixed(std::string_view decimalText, int places) {
    static const auto base = number::NumberFormatter::withLocale(locale()).roundingMode(UNUM_ROUND_HALFEVEN);
    // Calling precision on the const base returns a new formatter and leaves base unchanged. If
    // formatting fails, the input comes back as is, so "abc" stays "abc".
    return formatted(base.precision(number::Precision::fixedFraction(places)), decimalText).value_or(std::string(decimalText));
}

std::optional<std::string> narrowOne(std::string_view code) {
    auto unit = currencyUnit(code);
    if (!unit) return std::nullopt;
    // Uses the process default locale, not en_US, and builds a fresh formatter on each call.
    return formatted(
        number::NumberFormatter::withLocale(icu::Locale::getDefault()).unit(*unit).unitWidth(UNUM_UNIT_WIDTH_NARROW), "1");
}

std::optional<std::string> oneIn(std::string_view code, const icu::Locale& where) {
    auto unit = currencyUnit(code);
    if (!unit) return std::nullopt;
    return formatted(number::NumberFormatter::withLocale(where).unit(*unit).unitWidth(UNUM_UNIT_WIDTH_SHORT), "1");
}

std::string percent(double fraction) {
    // The scale multiplies by 100 before rounding, so 0.375 becomes 37.5, which rounds half to
    // even to "38%".
    static const auto formatter = number::NumberFormatter::withLocale(locale())
                                      .unit(icu::NoUnit::percent())
                                      .scale(number::Scale::powerOfTen(2))
                                      .precision(number::Precision::integer())
                                      .roundingMode(UNUM_ROUND_HALFEVEN);
    UErrorCode status = U_ZERO_ERROR;
    auto out = formatter.formatDouble(fraction, status).toString(status);
    return U_SUCCESS(status) ? utf8(out) : std::string();
}

std::string decimal(double value, int maxPlaces) {
    static const auto base = number::NumberFormatter::withLocale(locale()).roundingMode(UNUM_ROUND_HALFEVEN);
    UErrorCode status = U_ZERO_ERROR;
    // maxFraction drops trailing zeros: (0.25, 6) gives "0.25", and (2.5, 0) rounds half to even
    // to "2".
    auto out = base.precision(number::Precision::maxFraction(maxPlaces)).formatDouble(value, status).toString(status);
    return U_SUCCESS(status) ? utf8(out) : std::string();
}

icu::Locale likely(std::string_view languageTag) {
    UErrorCode status = U_ZERO_ERROR;
    // Failure here or in addLikelySubtags both give the root locale.
    icu::Locale tagged = icu::Locale::forLanguageTag(icu::StringPiece(languageTag.data(), static_cast<int32_t>(languageTag.size())), status);
    if (U_FAILURE(status)) return icu::Locale::getRoot();
    tagged.addLikelySubtags(status);
    if (U_FAILURE(status)) return icu::Locale::getRoot();
    return tagged;
}

// The caller owns the zone. It is read fresh on each call, so a changed default is seen.
std::unique_ptr<icu::TimeZone> userZone() { return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createDefault()); }

const icu::TimeZone& utc() {
    // Built once; the returned reference lives for the process.
    static const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone("Etc/UTC"));
    return *zone;
}

std::string date(UDate when, std::string_view skeleton, const icu::TimeZone& zone) {
    return formatWith(patternFor(skeleton), when, zone);
}

std::string datePattern(UDate when, std::string_view pattern, const icu::TimeZone& zone) {
    return formatWith(ustring(pattern), when, zone);
}

std::int64_t localDay(UDate when, const icu::TimeZone& zone) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t raw = 0, dst = 0;
    // With local=false, `when` is read as UTC. raw and dst are the zone's standard and daylight
    // offsets in milliseconds, and a failure counts as UTC.
    zone.getOffset(when, false, raw, dst, status);
    if (U_FAILURE(status)) raw = dst = 0;
    // floor keeps moments before 1970 on negative days: −1 ms in UTC is day −1, not 0. For
    // example, 90,000,000 ms in a +2 h zone gives 97,200,000 / 86,400,000 = 1.125, which is day 1.
    return static_cast<std::int64_t>(std::floor((when + raw + dst) / 86'400'000.0));
}

Components components(UDate now, UDate when, const icu::TimeZone& zone) {
    // One calendar per thread. If building it fails, every call returns all zeros.
    thread_local std::unique_ptr<icu::Calendar> calendar = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Calendar> made(icu::Calendar::createInstance(locale(), status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    Components c;
    if (!calendar) return c;
    // As with date formatters, the calendar keeps its last zone, so the zone is checked and reset
    // before each use.
    if (calendar->getTimeZone() != zone) calendar->setTimeZone(zone);
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(now, status);
    // Each difference moves the calendar on by the whole units counted, so the next field
    // counts only what is left.
    c.years = calendar->fieldDifference(when, UCAL_YEAR, status);
    c.months = calendar->fieldDifference(when, UCAL_MONTH, status);
    int32_t days = calendar->fieldDifference(when, UCAL_DATE, status);
    // Integer division truncates toward zero, so weeks and days keep the same sign: 17 gives 2
    // weeks and 3 days, and −10 gives −1 week and −3 days.
    c.weeks = days / 7;
    c.days = days % 7;
    c.hours = calendar->fieldDifference(when, UCAL_HOUR_OF_DAY, status);
    c.minutes = calendar->fieldDifference(when, UCAL_MINUTE, status);
    c.seconds = calendar->fieldDifference(when, UCAL_SECOND, status);
    // Status carries across every fieldDifference call. Any failure along the way discards all
    // components.
    if (U_FAILURE(status)) return Components{};
    return c;
}

std::string relative(double amount, URelativeDateTimeUnit unit) {
    auto* formatter = relativeFormatter();
    if (!formatter) return {};
    UErrorCode status = U_ZERO_ERROR;
    // The amount is passed as a double, and its sign picks past or future.
    auto out = formatter->formatToValue(amount, unit, status).toString(status);
    return U_SUCCESS(status) ? utf8(out) : std::string();
}

std::string relativeNow() {
    auto* formatter = relativeFormatter();
    if (!formatter) return {};
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString out;
    formatter->format(UDAT_DIRECTION_PLAIN, UDAT_ABSOLUTE_NOW, out, status);
    return U_SUCCESS(status) ? utf8(out) : std::string();
}

std::string duration(std::int64_t amount, DurationUnit unit) {
    // One wide-width measure formatter per thread. If building it fails, calls return an empty
    // string.
    thread_local std::unique_ptr<icu::MeasureFormat> formatter = [] {
        UErrorCode status = U_ZERO_ERROR;
        auto made = std::make_unique<icu::MeasureFormat>(locale(), UMEASFMT_WIDTH_WIDE, status);
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    if (!formatter) return {};
    // Any unit other than day or hour is formatted as minutes.
    icu::MeasureUnit measureUnit = unit == DurationUnit::day    ? icu::MeasureUnit::getDay()
                                   : unit == DurationUnit::hour ? icu::MeasureUnit::getHour()
                                                                : icu::MeasureUnit::getMinute();
    UErrorCode status = U_ZERO_ERROR;
    // Measure adopts the unit pointer that clone() returns.
    icu::Measure measure(icu::Formattable(static_cast<int64_t>(amount)), measureUnit.clone(), status);
    if (U_FAILURE(status)) return {};
    icu::UnicodeString out;
    icu::FieldPosition position;
    formatter->formatMeasures(&measure, 1, out, position, status);
    return U_SUCCESS(status) ? utf8(out) : std::string();
}

} // namespace morvu::Icu
