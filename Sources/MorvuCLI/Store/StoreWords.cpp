/*
 * Words for places and amounts that the store texts share. isUS decides the default country, and
 * place and amountIn build on it. regionName asks ICU for a display name in Icu::locale() only
 * when the code has the shape of a region code.
 */
#include "MorvuCLI/Store/StoreWords.h"

#include <algorithm>

#include <unicode/locid.h>

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Icu.h"

namespace morvu::Format {

namespace {

// ASCII only, so the bytes of UTF-8 letters pass unchanged and the folding never depends on the C
// locale.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

} // namespace

bool isUS(std::optional<std::string_view> country) {
    // An absent country counts as the US, so amountIn formats USD when neither a currency nor a
    // country is known.
    return !country || equalsIgnoringCase(*country, "us") || equalsIgnoringCase(*country, "usa");
}

std::string place(std::optional<std::string_view> country) {
    if (isUS(country)) return "the US";
    return storefrontCode(*country);
}

std::string storefrontCode(std::string_view code) {
    std::string out(code);
    for (char& c : out) c = upper(c);
    return out;
}

std::string regionName(std::string_view code) {
    const std::string upperCode = storefrontCode(code);
    // Only two or three ASCII letters or digits reach ICU; anything else comes back upper-cased
    // and passed through onOneLine.
    const bool asked = (upperCode.size() == 2 || upperCode.size() == 3) &&
                       std::all_of(upperCode.begin(), upperCode.end(),
                                   [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
    if (!asked) return Unicode::onOneLine(upperCode);
    icu::UnicodeString name;
    icu::Locale("", upperCode.c_str()).getDisplayCountry(Icu::locale(), name);
    std::string text = Icu::utf8(name);
    // An empty name from ICU falls back to the upper-cased code.
    return text.empty() ? upperCode : text;
}

std::string amountIn(const Decimal& price, std::optional<std::string_view> currency,
                     std::optional<std::string_view> country) {
    // A given currency is used whatever the country; the country matters only when there is no
    // currency.
    if (currency) return money(price, *currency, false);
    if (isUS(country)) return money(price, "USD", false);
    return price.text();
}

} // namespace morvu::Format
