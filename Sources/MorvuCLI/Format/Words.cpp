/*
 * Builds English phrases from lists of words and possessives, and upper-cases a text's first
 * character through ICU in the locale Icu::locale gives.
 */
#include "MorvuCLI/Format/Words.h"

#include <algorithm>
#include <cstdint>

#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include "MorvuCLI/Format/Icu.h"

namespace morvu::Format {

std::string joined(const std::vector<std::string>& parts, std::string_view between) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out.append(between);
        out.append(parts[i]);
    }
    return out;
}

std::string list(const std::vector<std::string>& items, bool either) {
    if (items.empty()) return {};
    std::string result = items.front();
    // Every item but the first and the last follows ", ": {"x", "y", "z"} gives "x, y" here and
    // "x, y and z" after the next line.
    for (std::size_t i = 1; i + 1 < items.size(); ++i) result.append(", ").append(items[i]);
    if (items.size() > 1) result.append(either ? " or " : " and ").append(items.back());
    return result;
}

std::string possessive(std::string_view name) {
    return std::string(name) + (!name.empty() && name.back() == 's' ? "'" : "'s");
}

std::string languages(const std::vector<std::string>& locales) {
    // Five or more names read as a count: five locales give "5 languages".
    if (locales.size() > 4) return std::to_string(locales.size()) + " languages";
    return list(locales, false);
}

std::string ofLanguages(const std::vector<std::string>& locales) {
    // By count, not by the last letter: "en-US's", never "en-US'".
    return languages(locales) + (locales.size() > 4 ? "'" : "'s");
}

std::string capitalised(std::string_view text) {
    if (text.empty()) return "";
    // ICU takes 32-bit lengths, so a longer text is clamped; only its first character is read.
    std::int32_t length = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
    std::int32_t end = 0;
    UChar32 c = 0;
    U8_NEXT(reinterpret_cast<const std::uint8_t*>(text.data()), end, length, c);
    // U8_NEXT sets c negative for a malformed or cut-off first sequence.
    if (c < 0) return std::string(text);
    icu::UnicodeString first(c);
    // Upper-casing one code point can give more than one, as ICU's full case mapping maps "ß" to
    // "SS".
    first.toUpper(Icu::locale());
    return Icu::utf8(first) + std::string(text.substr(static_cast<std::size_t>(end)));
}

} // namespace morvu::Format
