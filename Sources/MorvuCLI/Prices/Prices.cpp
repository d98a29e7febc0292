#include "MorvuCLI/Prices/Prices.h"

#include <algorithm>

namespace morvu {

const PriceTier* PriceTiers::current() const {
    for (const auto& t : tiers)
        if (t.current) return &t;
    return nullptr;
}

namespace {

// Exactly half of a value: five times it with the point moved one place left.
Decimal half(const Decimal& value) {
    Decimal five = value.times(5);
    if (auto exact = Decimal::parse(five.text() + "e-1")) return *exact;
    // Only a value already at the most places gets here: it loses its last place.
    return Decimal::parse(five.rounded(Decimal::maxPlaces - 1, Rounding::halfEven).text() + "e-1").value();
}

} // namespace

PriceTiers::Window PriceTiers::range(const std::optional<Decimal>& from, const std::optional<Decimal>& to) const {
    if (from || to) return Window{from, to};
    const PriceTier* now = current();
    if (!now) return Window{};
    if (now->price.isZero()) {
        if (tiers.empty()) return Window{};
        auto last = std::min<std::size_t>(tiers.size(), static_cast<std::size_t>(firstWhenFree));
        return Window{std::nullopt, tiers[last - 1].price};
    }
    return Window{half(now->price), now->price.times(2)};
}

std::vector<PriceTier> PriceTiers::shown(const std::optional<Decimal>& from, const std::optional<Decimal>& to,
                                         bool all) const {
    if (all) return tiers;
    Window window = range(from, to);
    if (!window.low && !window.high) return {};
    std::vector<PriceTier> out;
    for (const auto& t : tiers) {
        if (window.low && t.price < *window.low) continue;
        if (window.high && t.price > *window.high) continue;
        out.push_back(t);
    }
    return out;
}

} // namespace morvu
