/*
 * Implements exact decimal arithmetic on a signed 128-bit coefficient and a count of places, where
 * the value is coefficient × 10^-places. Results are kept in lowest terms (no trailing fraction
 * zeros, and zero with no places), so the defaulted == compares values. Operations that need a
 * common scale raise one coefficient with scaledUp against a 10^38 bound, and throw CLIError when
 * the exact result won't fit. Text is built digit by digit from the integer, and decoding reads a
 * number's text rather than a double.
 */
#include "MorvuCLI/Format/Decimal.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "MorvuCLI/Core/CLIError.h"

namespace morvu {
namespace {

using Int = __int128;

// Holds 10^0 through 10^38, filled at compile time; 10^38 stays below the signed 128-bit maximum
// of about 1.7 × 10^38.
constexpr std::array<Int, 39> powersOfTen = [] {
    std::array<Int, 39> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
    return p;
}();

// 10^38: every coefficient stays below it in magnitude.
constexpr Int limit = powersOfTen[38];

Int magnitude(Int v) { return v < 0 ? -v : v; }

[[noreturn]] void tooLarge() {
    throw CLIError(CLIError::Kind::failed, "That amount has more digits than can be worked with exactly.");
}

// c × 10^k, or nothing when the magnitude would reach 10^38.
std::optional<Int> scaledUp(Int c, int k) {
    if (k < 0 || k > 38) return c == 0 ? std::optional<Int>(0) : std::nullopt;
    Int p = powersOfTen[static_cast<std::size_t>(k)];
    // Comparing |c| with limit / p before multiplying keeps the product inside the range: c =
    // 10^36 and k = 2 give limit / p = 10^36, so the value is refused.
    if (magnitude(c) >= limit / p) return std::nullopt; // limit / p is exact
    return c * p;
}

} // namespace

Decimal::Decimal(Int coefficient, int places) : coefficient_(coefficient), places_(places) {}

Decimal Decimal::normalised(Int coefficient, int places) {
    // Zero is always stored with zero places, so 0.00 and 0 compare equal member by member.
    if (coefficient == 0) return Decimal(0, 0);
    while (places > 0 && coefficient % 10 == 0) {
        coefficient /= 10;
        --places;
    }
    return Decimal(coefficient, places);
}

Decimal Decimal::fromInt(std::int64_t value) { return Decimal(static_cast<Int>(value), 0); }

std::optional<Decimal> Decimal::parse(std::string_view s) {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && s[i] == '-') {
        negative = true;
        ++i;
    }
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t intStart = i;
    while (i < s.size() && isDigit(s[i])) ++i;
    std::string_view whole = s.substr(intStart, i - intStart);
    if (whole.empty()) return std::nullopt;
    std::string_view fraction;
    if (i < s.size() && s[i] == '.') {
        std::size_t start = ++i;
        while (i < s.size() && isDigit(s[i])) ++i;
        fraction = s.substr(start, i - start);
        if (fraction.empty()) return std::nullopt;
    }
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) negativeExponent = s[i++] == '-';
        std::size_t start = i;
        while (i < s.size() && isDigit(s[i])) {
            // Saturate: any exponent this large is out of range either way.
            if (exponent < 100000) exponent = exponent * 10 + (s[i] - '0');
            ++i;
        }
        if (i == start) return std::nullopt;
        if (negativeExponent) exponent = -exponent;
    }
    if (i != s.size()) return std::nullopt;

    // All digits in a row; the value is digits × 10^-(places).
    std::string digits;
    digits.reserve(whole.size() + fraction.size());
    digits.append(whole);
    digits.append(fraction);
    // The exponent shifts the places: "1.50e1" gives digits "150" with 2 - 1 = 1 place, and
    // "2.5E-2" gives "25" with 1 + 2 = 3 places, which is 0.025.
    long long places = static_cast<long long>(fraction.size()) - exponent;
    std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return Decimal();
    digits.erase(0, first);
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
        --places;
    }
    // A negative place count is turned into appended zeros after the digit limit is checked: "1e3"
    // has digits "1" and places -3, and becomes "1000" with 0 places.
    if (places < 0) {
        if (static_cast<long long>(digits.size()) - places > maxDigits) return std::nullopt;
        digits.append(static_cast<std::size_t>(-places), '0');
        places = 0;
    }
    // Both the digit count and the places are bounded here, so the coefficient built below stays
    // under 10^38.
    if (static_cast<int>(digits.size()) > maxDigits || places > maxPlaces) return std::nullopt;
    Int c = 0;
    for (char d : digits) c = c * 10 + (d - '0');
    return Decimal(negative ? -c : c, static_cast<int>(places));
}

Decimal Decimal::rounded(int places, Rounding mode) const {
    places = std::max(places, 0);
    if (places_ <= places) return *this;
    Int divisor = powersOfTen[static_cast<std::size_t>(places_ - places)];
    Int quotient = coefficient_ / divisor; // truncated toward zero
    Int remainder = magnitude(coefficient_ % divisor);
    Int rest = divisor - remainder; // compared instead of doubling, which could overflow at 10^38
    bool up = false;
    if (remainder > rest) {
        up = true;
    } else if (remainder == rest) {
        // On a tie, 2.5 rounded to 0 places has quotient 2 and remainder 5 against rest 5.
        // halfEven keeps 2 because 2 is even, while halfAwayFromZero moves to 3; for -2.5 the
        // quotient is -2, and moving away gives -3.
        up = mode == Rounding::halfAwayFromZero || quotient % 2 != 0;
    }
    if (up) quotient += coefficient_ < 0 ? -1 : 1;
    // Renormalising matters after rounding up: 0.96 rounded to one place gives 10 with one place,
    // which is stored as 1.
    return normalised(quotient, places);
}

std::string Decimal::text() const {
    Int m = magnitude(coefficient_);
    std::string digits;
    do {
        digits.push_back(static_cast<char>('0' + static_cast<int>(m % 10)));
        m /= 10;
    } while (m != 0);
    // Digits are collected backwards. When there are no more digits than places, zeros are added
    // so one digit stays before the point: 5 with 2 places becomes "500", reversed "005", then
    // "0.05".
    if (static_cast<int>(digits.size()) <= places_) digits.append(static_cast<std::size_t>(places_) + 1 - digits.size(), '0');
    std::reverse(digits.begin(), digits.end());
    if (places_ > 0) digits.insert(digits.end() - places_, '.');
    if (coefficient_ < 0) digits.insert(digits.begin(), '-');
    return digits;
}

Decimal Decimal::operator+(const Decimal& other) const {
    int places = std::max(places_, other.places_);
    auto a = scaledUp(coefficient_, places - places_);
    auto b = scaledUp(other.coefficient_, places - other.places_);
    if (!a || !b) tooLarge();
    // Each is below 10^38 in magnitude, but two such can add up past the 128-bit range
    // (about 1.7 × 10^38), so the sum itself is checked.
    Int sum = 0;
    if (__builtin_add_overflow(*a, *b, &sum) || magnitude(sum) >= limit) tooLarge();
    return normalised(sum, places);
}

Decimal Decimal::operator-() const { return Decimal(-coefficient_, places_); }

Decimal Decimal::operator-(const Decimal& other) const { return *this + -other; }

Decimal Decimal::times(std::int64_t factor) const {
    Int f = factor;
    if (coefficient_ == 0 || f == 0) return Decimal();
    // Dividing the bound by |factor| tests the product against 10^38 - 1 without forming it; a
    // factor of INT64_MIN still has an exact magnitude in 128 bits.
    if (magnitude(coefficient_) > (limit - 1) / magnitude(f)) tooLarge();
    return normalised(coefficient_ * f, places_);
}

Decimal Decimal::scaledDown(int places) const {
    places = std::max(places, 0);
    if (coefficient_ == 0) return Decimal();
    // Writing the test as maxPlaces - places_ bounds the total places without forming a sum from
    // an arbitrary int.
    if (places > maxPlaces - places_) tooLarge();
    return normalised(coefficient_, places_ + places);
}

double Decimal::toDouble() const {
    std::string t = text();
    double value = 0;
    std::from_chars(t.data(), t.data() + t.size(), value);
    return value;
}

std::strong_ordering Decimal::operator<=>(const Decimal& other) const {
    bool leftNegative = coefficient_ < 0, rightNegative = other.coefficient_ < 0;
    if (leftNegative != rightNegative) return leftNegative ? std::strong_ordering::less : std::strong_ordering::greater;
    if (places_ == other.places_) return coefficient_ <=> other.coefficient_;
    // Bring the one with fewer places up to the other's; when that leaves the 38-digit range,
    // its magnitude is certainly the larger one.
    bool leftUp = places_ < other.places_;
    const Decimal& up = leftUp ? *this : other;
    const Decimal& down = leftUp ? other : *this;
    auto scaled = scaledUp(up.coefficient_, down.places_ - up.places_);
    std::strong_ordering upVsDown = std::strong_ordering::equal;
    if (!scaled) {
        upVsDown = up.coefficient_ < 0 ? std::strong_ordering::less : std::strong_ordering::greater;
    } else {
        upVsDown = *scaled <=> down.coefficient_;
    }
    if (leftUp) return upVsDown;
    // When the right side was the one scaled, the order is reversed by comparing 0 with it.
    return 0 <=> upVsDown;
}

Decimal Decimal::decode(const Json& j) {
    std::optional<Decimal> value;
    if (isNumber(j)) {
        // A number kept as its text is read from that text, any other from its shortest text.
        auto exact = ExactNumber::text(j);
        value = parse(exact ? *exact : j.dump());
    } else if (j.is_string()) {
        value = parse(j.get_ref<const std::string&>());
    }
    if (!value) throw DecodeError("expected a decimal number");
    return *value;
}

Json Decimal::encode() const {
    // Whole values within 64 bits go out as integers. INT64_MAX bounds both signs, and larger
    // positive values up to UINT64_MAX use the unsigned form.
    if (isWhole() && magnitude(coefficient_) <= static_cast<Int>(INT64_MAX)) return Json(static_cast<std::int64_t>(coefficient_));
    if (isWhole() && coefficient_ > 0 && coefficient_ <= static_cast<Int>(UINT64_MAX))
        return Json(static_cast<std::uint64_t>(coefficient_));
    const std::string digits = text();
    if (!isWhole()) {
        // A double is written in its shortest form, which takes an exponent for large and small
        // magnitudes (1e-05, 1.0000000000000005e+15): it stands only where that form is the digits.
        Json nearest(toDouble());
        // The double form is used only when its dump matches the plain text character for
        // character; 0.5 passes, while a value whose dump takes an exponent falls to
        // ExactNumber::make.
        if (nearest.dump() == digits) return nearest;
    }
    return ExactNumber::make(digits);
}

} // namespace morvu
