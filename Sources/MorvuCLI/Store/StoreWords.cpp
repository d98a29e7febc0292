#include "MorvuCLI/Store/StoreWords.h"

#include <algorithm>

#include "MorvuCLI/Format/Format.h"

namespace morvu::Format {

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

} // namespace

bool isUS(std::optional<std::string_view> country) {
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

std::string amountIn(const Decimal& price, std::optional<std::string_view> currency,
                     std::optional<std::string_view> country) {
    if (currency) return money(price, *currency, false);
    if (isUS(country)) return money(price, "USD", false);
    return price.text();
}

} // namespace morvu::Format
