#pragma once
// The body of a price change, for the app, an in-app purchase or a subscription alike, and which
// of the three a change is about. Only sent, never read: decimals go out as exact JSON numbers,
// and a value that is absent leaves its key out.
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Fields.h"
#include "MorvuCLI/Format/Decimal.h"
#include "MorvuCLI/Store/PriceLanding.h"
#include "MorvuCLI/Store/PriceOverrides.h"

namespace morvu {

// What a price change is about: the app's own price, an in-app purchase's (a non-renewing
// subscription too) or an auto-renewable subscription's, which the service runs as a job.
enum class PriceRoad { app, inAppPurchase, subscription };

// A subscription's prices as another subscription's times a multiplier, landed on Apple's prices.
struct PriceChangeDerived {
    std::string from;
    Decimal multiplier;
    std::optional<std::string> round;
    std::optional<Decimal> nice;
    std::optional<std::string> ending;

    PriceChangeDerived() = default;
    PriceChangeDerived(std::string from, Decimal multiplier, const PriceLanding& landing)
        : from(std::move(from)), multiplier(multiplier), round(landing.round), nice(landing.nice),
          ending(landing.ending) {}

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"from", &PriceChangeDerived::from},
            Field{"multiplier", &PriceChangeDerived::multiplier},
            Field{"round", &PriceChangeDerived::round},
            Field{"nice", &PriceChangeDerived::nice},
            Field{"ending", &PriceChangeDerived::ending},
        };
    }
};

struct PriceChangeBody {
    std::optional<Decimal> price;
    std::optional<std::string> territory;   // se, or SWE
    std::string startDate;                  // YYYY-MM-DD
    std::optional<std::string> endDate;     // YYYY-MM-DD
    std::optional<bool> preserveCurrent;    // only ever false: existing subscribers pay the new price too
    std::optional<std::vector<PriceOverride>> overrides; // never an empty list
    std::optional<PriceChangeDerived> derived;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"price", &PriceChangeBody::price},
            Field{"territory", &PriceChangeBody::territory},
            Field{"startDate", &PriceChangeBody::startDate},
            Field{"endDate", &PriceChangeBody::endDate},
            Field{"preserveCurrent", &PriceChangeBody::preserveCurrent},
            Field{"overrides", &PriceChangeBody::overrides},
            Field{"derived", &PriceChangeBody::derived},
        };
    }

    // Sets the flag and the list the way they travel: preserveCurrent only as false, overrides
    // only when there are some.
    void existingToo(bool on) { preserveCurrent = on ? std::optional<bool>(false) : std::nullopt; }
    void overridesFrom(std::vector<PriceOverride> list) {
        overrides = list.empty() ? std::nullopt : std::optional(std::move(list));
    }

    Body encode() const { return encodeFields(*this); }
};

} // namespace morvu
