#pragma once
// Amounts of money and changes to them as users type them: a price, a signed percentage, the
// multiplier of a derived price and an introductory offer's discount (-25%). Every number is read
// exactly (Format/Decimal.h), with a point and no grouping whatever the user's locale, and every
// pattern must match the whole text: nothing is trimmed unless said. Only the form and the fixed
// bounds are checked here; which price points exist is the service's to say.
#include <optional>
#include <string_view>

#include "MorvuCLI/Format/Decimal.h"

namespace morvu {

namespace StoreNumber {
// ASCII digits, then optionally a point and at least one digit (at most `mostPlaces` of them
// when that is not negative), read exactly; nothing for any other text or a number beyond the
// exact decimal's range.
std::optional<Decimal> plain(std::string_view text, int mostPlaces = -1);
} // namespace StoreNumber

namespace StorePrice {
// A price with at most two decimals ("4.99", "0", "007" as 7); nothing for "4.999", "4.",
// ".99", "-1", "1,99" or text with a space.
std::optional<Decimal> parse(std::string_view text);
} // namespace StorePrice

struct StorePercentageValue {
    std::optional<char> sign; // '+' or '-' when one was typed
    Decimal amount;           // never negative: the sign stays apart
    bool operator==(const StorePercentageValue&) const = default;
};

namespace StorePercentage {
// An optional sign, a number and a percent sign ("-10%", "12.5%").
std::optional<StorePercentageValue> parse(std::string_view text);
} // namespace StorePercentage

namespace StoreMultiplier {
// The largest multiplier.
inline const Decimal most = Decimal::fromInt(100);
// A number above 0 and at most `most` ("7.5", "100").
std::optional<Decimal> parse(std::string_view text);
} // namespace StoreMultiplier

namespace StoreDiscount {
// Whether the text, trimmed of tabs and space separators, ends with "%": a discount rather than
// a price.
bool isPercentage(std::string_view text);
// The whole percent taken off ("-25%" gives 25), trimmed first. Throws StoreRefusal for a
// missing minus, a plus, -0%, a fraction of a percent or more than the largest cut.
Decimal read(std::string_view text);
// The same, or nothing where read() would refuse.
std::optional<Decimal> parse(std::string_view text);
} // namespace StoreDiscount

} // namespace morvu
