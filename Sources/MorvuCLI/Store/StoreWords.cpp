#include "MorvuCLI/Store/StoreWords.h"

#include <algorithm>
#include <cstdint>

#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Icu.h"

namespace morvu::Format {

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

} // namespace

std::vector<std::string> nonEmptyLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string capitalised(std::string_view text) {
    if (text.empty()) return "";
    icu::UnicodeString whole = Icu::ustring(text);
    std::int32_t first = U16_LENGTH(whole.char32At(0));
    icu::UnicodeString head = whole.tempSubString(0, first);
    head.toUpper(Icu::locale());
    return Icu::utf8(head) + Icu::utf8(whole.tempSubString(first));
}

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
