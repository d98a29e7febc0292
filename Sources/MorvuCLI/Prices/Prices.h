#pragma once
// A country's list of Apple's price points with the window of them that the tiers listing shows
// by default. Only read; amounts stay exact.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Fields.h"
#include "MorvuCLI/Format/Decimal.h"

namespace morvu {

// One of Apple's price points.
struct PriceTier {
    Decimal price;
    std::optional<Decimal> proceeds;
    WhenTrue nice;
    WhenTrue current;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"price", &PriceTier::price},
            Field{"proceeds", &PriceTier::proceeds},
            Field{"nice", &PriceTier::nice},
            Field{"current", &PriceTier::current},
        };
    }
};

// A country's price points, cheapest first as the service lists them.
struct PriceTiers {
    // The cheapest points listed by default when today's price is free.
    static constexpr std::int64_t firstWhenFree = 30;

    struct Window {
        std::optional<Decimal> low;
        std::optional<Decimal> high;
        bool operator==(const Window&) const = default;
    };

    std::optional<std::string> product;
    std::string country;
    std::optional<std::string> currency;
    std::vector<PriceTier> tiers;
    std::optional<std::int64_t> commission; // Apple's share in whole percent

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"product", &PriceTiers::product},
            Field{"country", &PriceTiers::country},
            Field{"currency", &PriceTiers::currency},
            Field{"tiers", &PriceTiers::tiers},
            Field{"commission", &PriceTiers::commission},
        };
    }

    // The first tier flagged as today's price.
    const PriceTier* current() const;
    // The price window to list: the bounds given, else around today's price (half to double), or
    // up to the 30th point when today's price is free; no bounds when there is no price today.
    Window range(const std::optional<Decimal>& from, const std::optional<Decimal>& to) const;
    // The tiers to list, in list order: every tier with `all`, else those inside `range`
    // (bounds inclusive); nothing when the window has no bound at all.
    std::vector<PriceTier> shown(const std::optional<Decimal>& from, const std::optional<Decimal>& to,
                                 bool all) const;
};

} // namespace morvu
