/*
 * Reads and words the region grammar. parse accepts a two- or three-letter ASCII code,
 * parseOrGroup tries a group word before parse, and regions applies parseOrGroup to each item that
 * CLI::listed splits out. said and query turn a parsed list back into text, one for people and one
 * for the service. countryRefusal checks a --country value and builds a longer sentence when a
 * group word was given.
 */
#include "MorvuCLI/Store/Regions.h"

#include <algorithm>

#include "MorvuCLI/Core/CLI.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Words.h"

namespace morvu::StoreCountry {

namespace regions_detail {

// The ASCII ranges are written out, so the C locale can never widen them, and each byte of a
// multi-byte UTF-8 letter falls outside both ranges.
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

} // namespace regions_detail

bool isGroup(std::string_view word) { return std::find(groups.begin(), groups.end(), word) != groups.end(); }

std::optional<std::string> parse(std::string_view text) {
    std::string_view code = Unicode::trimmed(text, Unicode::isBlank);
    // Byte by byte: a letter outside ASCII, a digit or a line break never passes.
    if (!std::all_of(code.begin(), code.end(), regions_detail::isAsciiLetter)) return std::nullopt;
    // Storefronts come back lower-cased and territories upper-cased: " Se " gives "se" and "swe"
    // gives "SWE".
    if (code.size() == 2) return Unicode::asciiLowered(code);
    if (code.size() == 3) return Unicode::asciiUppered(code);
    // An empty code passes all_of vacuously and ends here with nothing, as does a code of one
    // letter or of four or more.
    return std::nullopt;
}

std::optional<std::string> parseOrGroup(std::string_view text) {
    // Lowered before the lookup because groups holds only lower case, so "EU" matches "eu".
    std::string word = Unicode::asciiLowered(Unicode::trimmed(text, Unicode::isBlank));
    if (isGroup(word)) return word;
    // The untrimmed text is passed on; parse trims it itself.
    return parse(text);
}

std::optional<std::vector<std::string>> regions(std::string_view text) {
    std::vector<std::string> out;
    for (const auto& item : CLI::listed(text)) {
        auto region = parseOrGroup(item);
        // A single unreadable item fails the whole list instead of being skipped.
        if (!region) return std::nullopt;
        out.push_back(std::move(*region));
    }
    // A text that yields no items gives nothing, never an empty list.
    if (out.empty()) return std::nullopt;
    return out;
}

std::string said(const std::vector<std::string>& regions) {
    std::vector<std::string> shown;
    shown.reserve(regions.size());
    // Storefronts are stored lower and territories upper, so uppering both makes them read alike:
    // {"eu","se","NOR"} gives "eu, SE and NOR".
    for (const auto& region : regions) shown.push_back(isGroup(region) ? region : Unicode::asciiUppered(region));
    return Format::list(shown, false);
}

Query query(const std::optional<std::vector<std::string>>& regions) {
    // Absent regions send no countries item at all; ["se","eu"] becomes countries=se,eu.
    if (!regions) return {};
    std::string joined;
    for (const auto& region : *regions) {
        if (!joined.empty()) joined += ',';
        joined += region;
    }
    return {QueryItem{"countries", joined}};
}

std::optional<std::string> countryRefusal(std::string_view text, bool overrides, bool regions) {
    std::string word = Unicode::asciiLowered(Unicode::trimmed(text, Unicode::isBlank));
    if (isGroup(word)) {
        std::string refusal =
            "--country is one country, whose price Apple matches everywhere else: never eu, eur or one of Apple's "
            "regions.";
        // "eur" with overrides gets a concrete euro-price example instead of the generic override
        // suggestion.
        if (overrides && word == "eur") {
            refusal += " For one price in every euro country: --country de --override eur=4.99.";
        } else if (overrides) {
            refusal += " Its countries take --override, as " + word + "=-10%, or --keep " + word + ".";
        }
        if (regions) refusal += " For an offer only in its countries: --regions " + word + ".";
        return refusal;
    }
    // Only the shape is checked: any two or three ASCII letters pass, whether or not such a
    // country exists.
    if (!parse(text)) return std::string("--country is a storefront (se) or Apple's territory (SWE).");
    return std::nullopt;
}

} // namespace morvu::StoreCountry
