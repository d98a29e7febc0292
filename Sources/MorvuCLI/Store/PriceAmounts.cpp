/*
 * Reads typed amounts of money into exact decimals. StoreNumber::plain checks the shape of digits
 * and point itself and only then hands the text to Decimal::parse. The price, percentage and
 * multiplier readers are built on plain; the percentage reader first takes off a trailing percent
 * sign and one leading sign. StoreDiscount::read adds the discount rules on top of the percentage
 * reader and throws a StoreRefusal with its own message for each rule, while StoreDiscount::parse
 * turns any such refusal into nothing.
 */
#include "MorvuCLI/Store/PriceAmounts.h"

#include <string>

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Store/PriceOverrides.h"
#include "MorvuCLI/Store/StoreRefusal.h"

namespace morvu {

namespace amounts_detail {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The end of the run of digits starting at `at`.
std::size_t digitsFrom(std::string_view text, std::size_t at) {
    while (at < text.size() && isDigit(text[at])) ++at;
    return at;
}

} // namespace amounts_detail

std::optional<Decimal> StoreNumber::plain(std::string_view text, int mostPlaces) {
    using namespace amounts_detail;
    // The run from position 0 is the integer part; an end of 0 means the text is empty or starts
    // with a non-digit, so "", ".5" and "-1" are refused here.
    std::size_t end = digitsFrom(text, 0);
    if (end == 0) return std::nullopt;
    if (end < text.size()) {
        if (text[end] != '.') return std::nullopt;
        std::size_t fractionEnd = digitsFrom(text, end + 1);
        // For "4.999", end is 1 and fractionEnd is 5, so places is 3, which a limit of 2 refuses;
        // "4." gives 0 places, and "4.9x" stops short of the text's end, so both are refused.
        std::size_t places = fractionEnd - end - 1;
        if (places == 0 || fractionEnd != text.size()) return std::nullopt;
        // A negative mostPlaces, such as the default -1, sets no limit.
        if (mostPlaces >= 0 && places > static_cast<std::size_t>(mostPlaces)) return std::nullopt;
    }
    // The text is plain digits by now, which Decimal reads exactly; only its range can refuse it.
    return Decimal::parse(text);
}

std::optional<Decimal> StorePrice::parse(std::string_view text) { return StoreNumber::plain(text, 2); }

std::optional<StorePercentageValue> StorePercentage::parse(std::string_view text) {
    if (text.empty() || text.back() != '%') return std::nullopt;
    // Only one trailing percent sign is dropped, so "10%%" leaves "10%", which plain refuses.
    text.remove_suffix(1);
    std::optional<char> sign;
    // At most one sign is taken off, so "--5%" leaves "-5", which plain refuses; the amount
    // therefore never carries a sign.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        sign = text.front();
        text.remove_prefix(1);
    }
    auto amount = StoreNumber::plain(text);
    if (!amount) return std::nullopt;
    return StorePercentageValue{sign, *amount};
}

std::optional<Decimal> StoreMultiplier::parse(std::string_view text) {
    auto value = StoreNumber::plain(text);
    // Zero is refused by value, so "0.0" fails as well; 100 itself passes because only values
    // above most are refused.
    if (!value || value->isZero() || *value > most) return std::nullopt;
    return value;
}

bool StoreDiscount::isPercentage(std::string_view text) {
    // Only the last non-blank character is looked at, so "abc%" counts as a percentage; read does
    // the full check.
    std::string_view trimmed = Unicode::trimmed(text, Unicode::isBlank);
    return !trimmed.empty() && trimmed.back() == '%';
}

Decimal StoreDiscount::read(std::string_view text) {
    // The shape check runs before the sign rules, so "25" without a percent sign gets the shape
    // message rather than the missing-minus one.
    auto percentage = StorePercentage::parse(Unicode::trimmed(text, Unicode::isBlank));
    if (!percentage) throw StoreRefusal("a discount is a number, as -25%");
    std::string amount = percentage->amount.text();
    if (!percentage->sign) throw StoreRefusal("write a discount with its minus, -" + amount + "%, for " + amount + "% off");
    if (*percentage->sign == '+')
        throw StoreRefusal("an introductory offer costs less than the subscription: -" + amount + "% for " + amount + "% off");
    if (percentage->amount.isZero()) throw StoreRefusal("-0% takes nothing off");
    // The checks run in a fixed order: "-0%" hits the zero rule before the whole-percent rule,
    // "-2.5%" fails as a fraction, "-95%" passes everything up to the bound of mostOff (90), and
    // "-90%" returns 90.
    if (!percentage->amount.isWhole()) throw StoreRefusal("a discount is in whole percent, as -25%");
    if (percentage->amount > Decimal::fromInt(PriceOverride::mostOff))
        throw StoreRefusal("a discount goes up to -" + Decimal::fromInt(PriceOverride::mostOff).text() +
                           "%; --mode freetrial takes all of it");
    return percentage->amount;
}

std::optional<Decimal> StoreDiscount::parse(std::string_view text) {
    try {
        return read(text);
    } catch (const StoreRefusal&) {
        return std::nullopt;
    }
}

} // namespace morvu
