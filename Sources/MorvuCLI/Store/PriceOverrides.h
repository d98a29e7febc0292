#pragma once
// A price override changes Apple's match of one price for one region: an exact price, a number
// of Apple's price steps, a percentage, or keep the present price. Users type them as
// --override se=59 and --keep se, the pricing file holds them per product, and a list of them
// travels to the service as a JSON array in the change's body.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "MorvuCLI/Core/Fields.h"
#include "MorvuCLI/Format/Decimal.h"
#include "MorvuCLI/Store/StoreRefusal.h"

namespace morvu {

struct PriceOverride {
    // Steps go this far either way; a percentage cuts at most mostOff (also the largest
    // discount of an introductory offer) and raises at most mostOn.
    static constexpr std::int64_t mostSteps = 50;
    static constexpr std::int64_t mostOff = 90;
    static constexpr std::int64_t mostOn = 300;

    std::string country;                // a storefront (se), a territory (SWE) or a group word (eu)
    std::optional<Decimal> price;       // in the region's currency (for eur, in euros); above 0
    std::optional<std::int64_t> steps;  // Apple's price steps from the match, up or down
    std::optional<Decimal> percent;     // signed: -10 is ten percent less
    std::optional<bool> keep;           // true: the region keeps its present price
    // How a percentage lands on one of Apple's price points (Store/PriceLanding.h).
    std::optional<std::string> round;
    std::optional<Decimal> nice;
    std::optional<std::string> ending;

    bool operator==(const PriceOverride&) const = default;

    // Only the fields that are set go out; decimals as exact JSON numbers.
    static constexpr auto wireFields() {
        return std::tuple{
            Field{"country", &PriceOverride::country},
            Field{"price", &PriceOverride::price},
            Field{"steps", &PriceOverride::steps},
            Field{"percent", &PriceOverride::percent},
            Field{"keep", &PriceOverride::keep},
            Field{"round", &PriceOverride::round},
            Field{"nice", &PriceOverride::nice},
            Field{"ending", &PriceOverride::ending},
        };
    }

    // An entry typed as region=value. Throws StoreRefusal.
    static PriceOverride read(std::string_view entry);
    // A region and its value, typed apart (as the pricing file holds them). Throws StoreRefusal.
    static PriceOverride read(std::string_view country, std::string_view value);
    // A --keep value, which names a region alone (read as StoreCountry::parseOrGroup does): the
    // region keeping its price; nothing when the region doesn't read.
    static std::optional<PriceOverride> kept(std::string_view region);
    // The same, or nothing where the readers would refuse.
    static std::optional<PriceOverride> parse(std::string_view entry);
    static std::optional<PriceOverride> parse(std::string_view country, std::string_view value);

    // The overrides of `first` whose region (any letter case) `later` doesn't name, then all of
    // `later`: the later source wins region by region.
    static std::vector<PriceOverride> merged(const std::vector<PriceOverride>& first,
                                             const std::vector<PriceOverride>& later);
    // "SE is named twice" for the first region that `overrides` name a second time, in any letter
    // case (se and SE are one region; se and SWE are two texts); nothing when each is named once.
    static std::optional<std::string> namedTwice(const std::vector<PriceOverride>& overrides);
    // For people: "SE 59, NOR -2, EU -10%, DK keep", eight at most, then " and 2 more".
    static std::string said(const std::vector<PriceOverride>& overrides);
    // The value as a user types it: "keep", "+2", "-10%", "59"; empty when nothing is set.
    std::string typed() const;
    // The JSON object of one override.
    Body encode() const { return encodeFields(*this); }
};

namespace StoreDiscount {
// The check of overrides given beside an introductory offer's discount: a steps override (first
// in the list), else a percentage that isn't a cut, is refused; nothing when they all pass.
std::optional<StoreRefusal> refusal(const std::vector<PriceOverride>& beside);
} // namespace StoreDiscount

} // namespace morvu
