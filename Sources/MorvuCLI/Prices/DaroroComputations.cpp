// The values derived from a Daroro answer. Percentages off Apple's match are computed on the
// double exactly as written ((share - 1) × 100, then rounded halves away from zero), so 0.8 gives
// -20 and 1.005 gives 0, the same figures the service shows.
#include "MorvuCLI/Prices/Daroro.h"

#include <algorithm>
#include <cmath>

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Store/TopMarkets.h"

namespace morvu {

// Only the exact value "kept" counts. Such storefronts get no percentage, are left out of
// covered(), and are the ones overrides(true) holds at their price.
bool DaroroStorefront::kept() const { return why == "kept"; }

std::optional<Decimal> DaroroStorefront::percent() const {
    if (!multiplier || kept()) return std::nullopt;
    // For example, a multiplier of 1.5 gives (1.5 − 1) × 100 = 50. There is no percentage when the
    // multiplier is missing, when whole() gives nothing, or when the result rounds to 0.
    const auto p = Daroro::whole((*multiplier - 1) * 100);
    if (!p || *p == 0) return std::nullopt;
    return Decimal::fromInt(*p);
}

// change is a fraction, which percentOf turns into whole percent.
std::optional<std::int64_t> DaroroStorefront::changePercent() const {
    if (!change) return std::nullopt;
    return Daroro::percentOf(*change);
}

bool DaroroStorefront::moves() const {
    // With a change, the storefront moves only if that change is a nonzero whole percent. Without
    // one, it moves only when it has no price yet and does have a nonzero percentage.
    if (change) {
        const auto p = changePercent();
        return p && *p != 0;
    }
    return !price && percent();
}

// The storefront moves but carries no percentage of its own, so only setting a price brings it
// back to Apple's match; a kept storefront never counts.
bool DaroroStorefront::toMatch() const { return moves() && !percent() && !kept(); }

std::optional<double> DaroroStorefront::off() const {
    if (!price) return std::nullopt;
    // The distance is measured against the target when that target is positive. For example, a
    // price of 11.5 with a target of 10 gives 0.15.
    if (target && *target > Decimal()) return price->toDouble() / target->toDouble() - 1;
    // Otherwise the change is inverted. For example, a change of 0.25 gives 1/1.25 − 1 = −0.2. A
    // change of −1 or less would divide by zero or flip the sign, so it gives nothing.
    if (change && *change > -1) return 1 / (1 + *change) - 1;
    return std::nullopt;
}

std::optional<std::map<std::string, Decimal>> DaroroAnswer::percentages() const {
    // Percentages exist only when Connect answered and the service sent settings; the map can
    // still come back empty.
    if (connect || !settings) return std::nullopt;
    std::map<std::string, Decimal> out;
    for (const auto& s : storefronts)
        if (auto p = s.percent()) out.emplace(Unicode::asciiLowered(s.storefront), *p); // the first stays
    return out;
}

std::vector<std::string> DaroroAnswer::toMatch() const {
    std::vector<std::string> codes;
    for (const auto& s : storefronts)
        if (s.toMatch()) codes.push_back(Unicode::asciiLowered(s.storefront));
    // The codes are lowercased before sorting, so they match the keys used by percentages() and
    // covered().
    return TopMarkets::sorted(std::move(codes), [](const std::string& c) -> const std::string& { return c; });
}

std::set<std::string> DaroroAnswer::covered() const {
    std::set<std::string> out;
    for (const auto& s : storefronts)
        if (!s.kept()) out.insert(Unicode::asciiLowered(s.storefront));
    return out;
}

double DaroroAnswer::tolerance() const {
    if (settings && settings->tolerance) return *settings->tolerance;
    return defaultTolerance;
}

std::vector<DaroroOff> DaroroAnswer::offTarget() const {
    // The small margin keeps a distance that lands on the tolerance, give or take floating error,
    // from counting as off target.
    const double limit = tolerance() + 0.000000001;
    std::vector<DaroroOff> out;
    for (const auto& s : storefronts)
        if (auto off = s.off(); off && std::fabs(*off) > limit) out.push_back({s, *off});
    return out;
}

std::vector<PriceOverride> DaroroAnswer::overrides(bool priced) const {
    std::vector<PriceOverride> out;
    const auto shares = percentages();
    // Keep entries are only produced for a priced run, and only when there are percentages to go
    // with them.
    if (priced && shares)
        for (const auto& s : storefronts)
            if (s.kept()) {
                PriceOverride keep;
                keep.country = Unicode::asciiLowered(s.storefront);
                keep.keep = true;
                out.push_back(std::move(keep));
            }
    if (shares)
        for (const auto& [code, percent] : *shares) {
            PriceOverride entry;
            entry.country = code;
            entry.percent = percent;
            out.push_back(std::move(entry));
        }
    // The keep entries and the percent entries are merged into a single list ordered by country
    // code.
    std::stable_sort(out.begin(), out.end(),
                     [](const PriceOverride& a, const PriceOverride& b) { return a.country < b.country; });
    return out;
}

std::map<std::string, JSONValue> DaroroAnswer::record(const std::optional<std::string>& only) const {
    const DaroroSettings none;
    const DaroroSettings& s = settings ? *settings : none;
    // Echoes the settings used, filling in any the answer omits: index morvu, strength 0.6, floor
    // 0.5, cap 1.25, the default tolerance, and zones on when there are no settings at all.
    std::map<std::string, JSONValue> out{
        {"index", JSONValue::string(s.index.value_or("morvu"))},
        {"strength", JSONValue::number(s.strength.value_or(0.6))},
        {"floor", JSONValue::number(s.floor.value_or(0.5))},
        {"cap", JSONValue::number(s.cap.value_or(1.25))},
        {"tolerance", JSONValue::number(s.tolerance.value_or(defaultTolerance))},
        {"zones", JSONValue::boolean(settings ? settings->zones.value : true)},
    };
    // An "only" in the answer's settings takes precedence over the one the caller passes.
    if (s.only) out["only"] = JSONValue::string(*s.only);
    else if (only) out["only"] = JSONValue::string(*only);
    return out;
}

} // namespace morvu
