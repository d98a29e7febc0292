#pragma once
// Exact decimal numbers for money and the amounts that go with it. Prices travel as decimal text
// and must never pass through binary floating point, where 2.495 is really 2.49499…: the value is
// a 128-bit integer coefficient and a count of decimal places, so every amount of up to 38
// significant digits is held exactly.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "MorvuCLI/Core/Json.h"

namespace morvu {

enum class Rounding {
    halfEven,         // a tie goes to the even neighbour (banker's rounding)
    halfAwayFromZero, // a tie goes away from zero
};

class Decimal {
public:
    // The most significant digits a value may hold, and the most places after the point.
    static constexpr int maxDigits = 38;
    static constexpr int maxPlaces = 38;

    // Zero.
    Decimal() = default;

    // Reads "digits[.digits]" with an optional leading "-", and JSON number text (with an
    // exponent such as 1e3 or 2.5E-2). Anything else, and values beyond the limits above, give
    // nothing. Leading zeros are accepted ("007" is 7).
    static std::optional<Decimal> parse(std::string_view text);
    static Decimal fromInt(std::int64_t value);

    // Rounds to `places` digits after the point (0 for a whole number; a negative count counts
    // as 0). A value with fewer places is returned unchanged.
    Decimal rounded(int places, Rounding mode) const;

    // Plain text: digits, a point only when there is a fraction, no trailing zeros, a leading
    // "-" for negative values, "0" for zero ("4.9" for 4.90, "5" for 5.00, "-0.5").
    std::string text() const;

    bool isWhole() const { return places_ == 0; }
    bool isZero() const { return coefficient_ == 0; }
    bool isNegative() const { return coefficient_ < 0; }
    // Digits after the point in the plain text (trailing zeros never count).
    int places() const { return places_; }

    // Arithmetic is exact. A result beyond maxDigits throws CLIError (failed); amounts of money
    // never come near it.
    Decimal operator+(const Decimal& other) const;
    Decimal operator-(const Decimal& other) const;
    Decimal operator-() const;
    Decimal times(std::int64_t factor) const;
    // The value divided by 10^places, exactly: 5 and 2 give 0.05 (a percentage as a fraction).
    // A negative count counts as 0; a result with more than maxPlaces places throws as above.
    Decimal scaledDown(int places) const;
    Decimal abs() const { return isNegative() ? -*this : *this; }

    // The nearest double, for the few places that compute with a ratio; never for money text.
    double toDouble() const;

    // By value: 1.50 == 1.5.
    bool operator==(const Decimal& other) const = default; // values are kept in lowest terms
    std::strong_ordering operator<=>(const Decimal& other) const;

    // A JSON number, from the digits the service wrote (JsonText keeps the text of a number a
    // double can't carry), or a decimal string, read as parse() does. Anything else throws
    // DecodeError.
    static Decimal decode(const Json& j);
    // A JSON number written as exactly these digits, never in exponent form: a whole number in 64
    // bits, a double whose shortest text is them, else the number token of its plain text
    // (ExactNumber), never a string.
    Json encode() const;

private:
    Decimal(__int128 coefficient, int places);
    // Strips trailing zeros of the fraction so that equal values compare equal member by member.
    static Decimal normalised(__int128 coefficient, int places);

    __int128 coefficient_ = 0;
    int places_ = 0;
};

} // namespace morvu
