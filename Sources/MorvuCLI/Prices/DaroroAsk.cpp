/*
 * Translates between index enumerators, the service's words and people's names, and turns a
 * DaroroAsk into either command-line words or request query items. Typed percentages are checked
 * for shape and range before they are stored, so an ask always holds percent values inside its
 * Range. `words` writes them back in percent through `typed`, while `query` divides by 100 and
 * writes the shortest round-tripping decimal. Both walk the four share options in the same fixed
 * order, which keeps a suggested command and its request in step.
 */
#include "MorvuCLI/Prices/DaroroAsk.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Words.h"
#include "MorvuCLI/Store/StoreRefusal.h"

namespace morvu {

namespace DaroroIndexes {

std::string_view rawValue(DaroroIndex index) {
    switch (index) {
    case DaroroIndex::morvu: return "morvu";
    case DaroroIndex::peers: return "peers";
    case DaroroIndex::creatorstudio: return "creatorstudio";
    case DaroroIndex::duolingo: return "duolingo";
    case DaroroIndex::strava: return "strava";
    case DaroroIndex::todoist: return "todoist";
    case DaroroIndex::spotify: return "spotify";
    case DaroroIndex::netflix: return "netflix";
    case DaroroIndex::worldbank: return "worldbank";
    }
    // Reached only for a value outside the listed enumerators.
    return "morvu";
}

std::string_view name(DaroroIndex index) {
    switch (index) {
    case DaroroIndex::morvu: return "morvu Global Price Index";
    case DaroroIndex::peers: return "App Store peers";
    case DaroroIndex::creatorstudio: return "Creator Studio";
    case DaroroIndex::duolingo: return "Duolingo";
    case DaroroIndex::strava: return "Strava";
    case DaroroIndex::todoist: return "Todoist";
    case DaroroIndex::spotify: return "Spotify";
    case DaroroIndex::netflix: return "Netflix";
    case DaroroIndex::worldbank: return "World Bank";
    }
    return "morvu Global Price Index";
}

std::optional<DaroroIndex> fromRaw(std::string_view text) {
    // Linear scan of all nine, with exact, case-sensitive comparison.
    for (auto index : all)
        if (rawValue(index) == text) return index;
    return std::nullopt;
}

std::optional<DaroroIndex> typed(std::string_view text) {
    // The index words are ASCII, so only ASCII letters can be part of one; any other character
    // is dropped, as a blank or a hyphen is.
    std::string letters;
    for (char c : text) {
        const char lower = Unicode::asciiLower(c);
        if (lower >= 'a' && lower <= 'z') letters.push_back(lower);
    }
    // Text with no letters leaves `letters` empty, which matches no word and so gives none.
    return fromRaw(letters);
}

const std::string& words() {
    // Built once, on the first call; the static initializer runs only once even with several
    // threads.
    static const std::string text = [] {
        std::vector<std::string> raw;
        for (auto index : all) raw.emplace_back(rawValue(index));
        return Format::list(raw, true);
    }();
    return text;
}

} // namespace DaroroIndexes

namespace daroroask_detail {

// The shortest text that reads back as the same double, always with a point ("1.0", "0.075").
std::string shortest(double value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    // "e" covers exponent forms and "n" covers inf and nan, so only plain integers gain ".0": 1
    // gives "1" and then "1.0".
    if (text.find_first_of(".en") == std::string::npos) text += ".0";
    return text;
}

bool digits(std::string_view text) {
    // An empty part fails, so "5.", ".5" and a lone "." are refused.
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

} // namespace daroroask_detail

// Compares against a default-constructed ask, so a non-default landing alone counts.
bool DaroroAsk::any() const { return *this != DaroroAsk{}; }

double DaroroAsk::percent(std::string_view text, std::string_view name, Range range) {
    using namespace daroroask_detail;
    // Built up front so every failing check throws the same message, e.g. "--floor is a percentage
    // from 10% to 100%".
    const StoreRefusal refusal("--" + std::string(name) + " is a percentage from " + typed(range.lowest) + " to " +
                               typed(range.highest));
    std::string_view t = Unicode::trimmed(text, Unicode::isBlank);
    // A single trailing "%" is allowed; blanks between the number and "%" stay in and then fail
    // the digit check.
    if (t.ends_with('%')) t.remove_suffix(1);
    const auto point = t.find('.');
    // This shape check refuses a sign, exponent, "inf" or "nan" that from_chars would otherwise
    // read.
    const bool shaped = point == std::string_view::npos
                            ? digits(t)
                            : digits(t.substr(0, point)) && digits(t.substr(point + 1));
    if (!shaped) throw refusal;
    double value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // The end check requires the whole text to be consumed; an out-of-range digit string fails on
    // `ec`.
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value)) throw refusal;
    // Both ends are included: strength accepts exactly 0 and 150.
    if (value < range.lowest || value > range.highest) throw refusal;
    return value;
}

std::string DaroroAsk::typed(double percent) {
    const double whole = std::round(percent);
    // Whole values print without a point (60 gives "60%"); the 1e15 bound keeps the long long cast
    // in range. Anything else uses the shortest form, so 62.5 gives "62.5%".
    if (whole == percent && std::fabs(whole) < 1e15) return std::to_string(static_cast<long long>(whole)) + "%";
    return daroroask_detail::shortest(percent) + "%";
}

std::string DaroroAsk::words() const {
    std::vector<std::string> parts;
    if (index) parts.push_back("--index " + std::string(DaroroIndexes::rawValue(*index)));
    // Pointers to the optional members let one loop emit the four shares in a fixed order, the
    // same order `query` uses.
    const std::pair<const char*, const std::optional<double>*> shares[] = {
        {"strength", &strength}, {"floor", &floor}, {"cap", &cap}, {"tolerance", &tolerance}};
    for (const auto& [label, value] : shares)
        if (*value) parts.push_back("--" + std::string(label) + " " + typed(**value));
    if (exact) parts.emplace_back("--exact");
    if (only) parts.push_back("--only " + *only);
    if (countries) parts.push_back("--countries " + Format::joined(*countries, ","));
    // Landing words are added only when non-empty, so no stray blank is joined in.
    if (auto landed = landing.words(); !landed.empty()) parts.push_back(std::move(landed));
    return Format::joined(parts, " ");
}

Query DaroroAsk::query(std::string_view product) const {
    using daroroask_detail::shortest;
    Query items{{"product", std::string(product)}};
    if (index) items.push_back({"index", std::string(DaroroIndexes::rawValue(*index))});
    const std::pair<const char*, const std::optional<double>*> shares[] = {
        {"strength", &strength}, {"floor", &floor}, {"cap", &cap}, {"tolerance", &tolerance}};
    for (const auto& [label, value] : shares)
        if (*value) items.push_back({label, shortest(**value / 100)});
    if (exact) items.push_back({"exact", "true"});
    if (only) items.push_back({"only", *only});
    for (auto& item : landing.query()) items.push_back(std::move(item));
    // Here the landing items come before countries, whereas `words` puts countries before the
    // landing.
    if (countries) items.push_back({"countries", Format::joined(*countries, ",")});
    return items;
}

} // namespace morvu
