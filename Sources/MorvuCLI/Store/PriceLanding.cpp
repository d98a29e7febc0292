/*
 * Reads, restates and merges the landing settings of a percentage price change. read checks three
 * optional texts and builds a PriceLanding, naming the offending option through the Naming
 * callback, so the same checks serve command-line options and pricing-file keys. words and flags,
 * json and query write the same settings back in three forms. over and apply combine a landing
 * with another landing or carry it into a PriceOverride.
 */
#include "MorvuCLI/Store/PriceLanding.h"

#include <algorithm>
#include <vector>

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Words.h"
#include "MorvuCLI/Store/PriceAmounts.h"

namespace morvu {

namespace landing_detail {

template <std::size_t N> std::vector<std::string> words(const std::array<std::string_view, N>& list) {
    return std::vector<std::string>(list.begin(), list.end());
}

} // namespace landing_detail

std::string PriceLanding::optionName(std::string_view base) { return "--" + std::string(base); }

std::string PriceLanding::fileKey(std::string_view base) {
    if (base == "nice-within") return "nice";
    if (base == "nice-ending") return "ending";
    return std::string(base);
}

PriceLanding PriceLanding::read(const std::optional<std::string>& round, const std::optional<std::string>& nice,
                                const std::optional<std::string>& ending, const Naming& named) {
    PriceLanding out;
    if (round) {
        // Compared after ASCII lowercasing, so "At-Least" passes and is stored as "at-least".
        std::string word = Unicode::asciiLowered(*round);
        if (std::find(rounds.begin(), rounds.end(), word) == rounds.end())
            throw StoreRefusal(named("round") + " is " + Format::list(landing_detail::words(rounds), true));
        out.round = word;
    }
    if (nice) {
        // "5" and "5%" read alike. Fractions are allowed within the inclusive range 1 to mostNice
        // (15), so "2.5%" passes and "0.5%" does not.
        std::string_view text = Unicode::trimmed(*nice, Unicode::isBlank);
        if (!text.empty() && text.back() == '%') text.remove_suffix(1);
        auto window = StoreNumber::plain(text);
        if (!window || *window < Decimal::fromInt(1) || *window > mostNice)
            throw StoreRefusal(named("nice-within") + " is a percentage from 1% to " + mostNice.text() + "%");
        out.nice = *window;
    }
    if (ending) {
        // Endings match exactly, with no trimming or case change. An ending needs a window read in
        // the same call, even if over could later supply one.
        if (std::find(endings.begin(), endings.end(), *ending) == endings.end())
            throw StoreRefusal(named("nice-ending") + " is " + Format::list(landing_detail::words(endings), true));
        if (!out.nice) throw StoreRefusal(named("nice-ending") + " goes with " + named("nice"));
        out.ending = *ending;
    }
    return out;
}

std::string PriceLanding::words() const {
    std::vector<std::string> parts;
    if (round) parts.push_back("--round " + *round);
    // The window equal to niceWithin (5) is written as the bare option; any other is spelled out,
    // such as "--nice-within 3%".
    if (nice) parts.push_back(*nice == niceWithin ? std::string("--nice") : "--nice-within " + nice->text() + "%");
    if (ending) parts.push_back("--nice-ending " + *ending);
    std::string out;
    for (const auto& part : parts) {
        if (!out.empty()) out += ' ';
        out += part;
    }
    return out;
}

std::string PriceLanding::flags() const {
    std::string w = words();
    return w.empty() ? w : " " + w;
}

Json PriceLanding::json() const {
    Json out = Json::object();
    if (round) out["round"] = *round;
    if (nice) out["nice"] = *nice == niceWithin ? Json(true) : Json(nice->text() + "%");
    if (ending) out["ending"] = *ending;
    return out;
}

Query PriceLanding::query() const {
    Query out;
    if (round) out.push_back({"round", *round});
    // The service takes the window as a fraction, shifted two places: 5 goes out as 0.05.
    if (nice) out.push_back({"nice", nice->scaledDown(2).text()});
    if (ending) out.push_back({"ending", *ending});
    return out;
}

PriceLanding PriceLanding::over(const std::optional<PriceLanding>& other) const {
    // Each setting is merged on its own, so the ending can come from `other` while the window
    // comes from this landing.
    PriceLanding out = *this;
    if (!other) return out;
    if (!out.round) out.round = other->round;
    if (!out.nice) out.nice = other->nice;
    if (!out.ending) out.ending = other->ending;
    return out;
}

PriceOverride PriceLanding::apply(PriceOverride to) const {
    // The override's round is replaced, and cleared when this landing has none.
    if (to.percent) to.round = round;
    // The ending travels with the window, absent or not, and the pair is left alone when this
    // landing has no window.
    if ((to.percent || to.steps) && nice) {
        to.nice = nice;
        to.ending = ending;
    }
    return to;
}

} // namespace morvu
