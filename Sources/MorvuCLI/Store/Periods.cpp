/*
 * Reads what users type for a subscription period, an offer duration or an offer mode. The text is
 * first squeezed to lower case with hyphens and blank characters removed. It is then compared with
 * the service's full words and, for periods only, with a table of short forms. Each parse returns
 * the service's word or nothing. parseDuration accepts the two durations that only offers may have
 * before it falls back on the period parse.
 */
#include "MorvuCLI/Store/Periods.h"

#include <algorithm>

#include "MorvuCLI/Core/Unicode.h"

namespace morvu {

namespace periods_detail {

struct ShortForm {
    std::string_view typed;
    std::string_view word;
};

// The words "week", "month" and "year" here stand for the single-unit periods. They are checked
// only after the full words have failed.
inline constexpr std::array<ShortForm, 9> shortForms{{
    {"1w", "oneweek"},
    {"1m", "onemonth"},
    {"2m", "twomonths"},
    {"3m", "threemonths"},
    {"6m", "sixmonths"},
    {"1y", "oneyear"},
    {"week", "oneweek"},
    {"month", "onemonth"},
    {"year", "oneyear"},
}};

// Lower case, without hyphens and space separators; tabs and line breaks stay, so they never
// match a word.
std::string squeezed(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        // Space separators outside ASCII are several bytes long: look at one character at a time.
        std::size_t length = 1;
        // The byte count comes from the UTF-8 lead byte, so a multi-byte character is tested for
        // blankness as one piece. ASCII and continuation bytes stand alone. substr shortens a
        // sequence that is cut off at the end of the text.
        auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xF0) length = 4;
        else if (lead >= 0xE0) length = 3;
        else if (lead >= 0xC0) length = 2;
        std::string_view character = text.substr(i, length);
        bool dropped = character == "-" ||
                       (character != "\t" && Unicode::trimmed(character, Unicode::isBlank).empty());
        // Example: "One-Month" loses its hyphen and is lowered to "onemonth".
        if (!dropped) out += Unicode::asciiLowered(character);
        i += character.size();
    }
    return out;
}

template <std::size_t N> std::optional<std::string> oneOf(const std::array<std::string_view, N>& words, std::string_view word) {
    if (std::find(words.begin(), words.end(), word) != words.end()) return std::string(word);
    return std::nullopt;
}

} // namespace periods_detail

std::optional<std::string> StorePeriod::parse(std::string_view text) {
    using namespace periods_detail;
    std::string word = squeezed(text);
    // Full words are tried before short forms, so a typed full word such as "onemonth" returns
    // itself.
    if (auto period = oneOf(all, word)) return period;
    for (const auto& form : shortForms)
        if (form.typed == word) return std::string(form.word);
    return std::nullopt;
}

std::optional<std::string> StorePeriod::parseDuration(std::string_view text) {
    std::string word = periods_detail::squeezed(text);
    // Both checks run on the squeezed text, so "3 D" and "Two-Weeks" match. The fallback parse
    // squeezes the original text again.
    if (word == "3d" || word == "threedays") return std::string("threedays");
    if (word == "2w" || word == "twoweeks") return std::string("twoweeks");
    return parse(text);
}

std::optional<std::string> StoreMode::parse(std::string_view text) {
    // Only the three full words are accepted, with no short forms: "Pay as you go" becomes
    // "payasyougo".
    return periods_detail::oneOf(all, periods_detail::squeezed(text));
}

} // namespace morvu
