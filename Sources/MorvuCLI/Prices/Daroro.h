#pragma once
// The service's purchasing-power suggestion (Daroro) for one subscription: for every storefront
// a share of Apple's match of the US price, with today's price, the target and insight cards.
// Only read, never sent. Shares and changes are fractions (0.6 is 60%) held as doubles; prices
// are exact decimals. The values derived from an answer (percentages off Apple's match, the
// storefronts it covers, those off their targets) are computed here on demand.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "MorvuCLI/Core/Fields.h"
#include "MorvuCLI/Format/Decimal.h"
#include "MorvuCLI/Format/JSONValue.h"
#include "MorvuCLI/Store/PriceOverrides.h"

namespace morvu {

namespace Daroro {
// A double rounded to the nearest whole number, halves away from zero, exactly as computed;
// nothing for a value that is not finite or lies beyond a 64-bit integer.
std::optional<std::int64_t> whole(double value);
// A fraction in whole percent (0.155 → 16, -0.005 → -1), rounded as `whole` does.
std::optional<std::int64_t> percentOf(double fraction);
} // namespace Daroro

struct DaroroProduct {
    std::string productId{};
    std::optional<std::string> name{};

    static constexpr auto wireFields() {
        return std::tuple{Field{"productId", &DaroroProduct::productId}, Field{"name", &DaroroProduct::name}};
    }
};

struct DaroroSettings {
    std::optional<std::string> index{}; // a DaroroIndex word, as the service wrote it
    std::optional<double> strength{};
    std::optional<double> floor{};
    std::optional<double> cap{};
    std::optional<double> tolerance{};
    WhenTrue zones{}; // false: each storefront its own share (exact)
    std::optional<std::string> only{}; // "lower" or "raise"

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"index", &DaroroSettings::index},         Field{"strength", &DaroroSettings::strength},
            Field{"floor", &DaroroSettings::floor},         Field{"cap", &DaroroSettings::cap},
            Field{"tolerance", &DaroroSettings::tolerance}, Field{"zones", &DaroroSettings::zones},
            Field{"only", &DaroroSettings::only},
        };
    }
};

// The price Apple's match is worked from.
struct DaroroBase {
    std::string storefront{};
    std::optional<std::string> currency{};
    std::optional<Decimal> amount{};

    static constexpr auto wireFields() {
        return std::tuple{Field{"storefront", &DaroroBase::storefront}, Field{"currency", &DaroroBase::currency},
                          Field{"amount", &DaroroBase::amount}};
    }
};

struct DaroroSource {
    std::string source{};

    static constexpr auto wireFields() { return std::tuple{Field{"source", &DaroroSource::source}}; }
};

struct DaroroZone {
    std::string zone{};
    double rate = 0; // the zone's share of Apple's match

    static constexpr auto wireFields() {
        return std::tuple{Field{"zone", &DaroroZone::zone}, Field{"rate", &DaroroZone::rate}};
    }
};

struct DaroroStorefront {
    std::string storefront{};
    std::optional<std::string> currency{};
    std::optional<Decimal> price{};  // today's; none where the product has no price
    std::optional<Decimal> match{};  // Apple's match of the US price
    std::optional<double> multiplier{}; // the share of Apple's match
    std::optional<std::string> zone{};
    std::optional<Decimal> target{};
    std::optional<double> change{};  // from today's price to the target
    std::optional<std::string> why{}; // "kept": the storefront keeps today's price
    std::optional<std::int64_t> confidence{};

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"storefront", &DaroroStorefront::storefront}, Field{"currency", &DaroroStorefront::currency},
            Field{"price", &DaroroStorefront::price},           Field{"match", &DaroroStorefront::match},
            Field{"multiplier", &DaroroStorefront::multiplier}, Field{"zone", &DaroroStorefront::zone},
            Field{"target", &DaroroStorefront::target},         Field{"change", &DaroroStorefront::change},
            Field{"why", &DaroroStorefront::why},               Field{"confidence", &DaroroStorefront::confidence},
        };
    }

    // Daroro leaves the storefront at today's price.
    bool kept() const;
    // The whole percentage off Apple's match, never 0; none when kept or without a multiplier.
    std::optional<Decimal> percent() const;
    // The change in whole percent.
    std::optional<std::int64_t> changePercent() const;
    // Whether the price moves under the suggestion.
    bool moves() const;
    // It moves without a percentage of its own: back to Apple's match.
    bool toMatch() const;
    // How far today's price is from the target, as a signed fraction.
    std::optional<double> off() const;
};

struct DaroroCardStorefront {
    std::string storefront{};
    std::optional<double> change{};

    static constexpr auto wireFields() {
        return std::tuple{Field{"storefront", &DaroroCardStorefront::storefront},
                          Field{"change", &DaroroCardStorefront::change}};
    }
};

// Figures where prices did not move, beside a "since" card's.
struct DaroroControl {
    std::optional<double> before, after, perDownloadBefore, perDownloadAfter;
    std::optional<std::int64_t> storefronts{};

    static constexpr auto wireFields() {
        return std::tuple{Field{"before", &DaroroControl::before},
                          Field{"after", &DaroroControl::after},
                          Field{"perDownloadBefore", &DaroroControl::perDownloadBefore},
                          Field{"perDownloadAfter", &DaroroControl::perDownloadAfter},
                          Field{"storefronts", &DaroroControl::storefronts}};
    }
};

// One insight card; its kind says which of the other fields it carries.
struct DaroroCard {
    std::string kind{};
    std::optional<std::string> storefront{};
    std::optional<std::int64_t> ended{}, paid{};
    std::optional<double> rate, low, expected, home, change, breakeven, modelLow, modelHigh;
    std::optional<std::vector<DaroroCardStorefront>> storefronts{};
    std::optional<double> downloadsShare, proceedsShare, losable;
    std::optional<std::string> since{};
    std::optional<double> then{}, now{};
    std::optional<double> lost, elsewhere, median;
    std::optional<std::int64_t> count{};
    std::optional<double> own{};
    std::optional<std::string> productId, sibling, on;
    std::optional<double> before{}, after{};
    std::optional<std::int64_t> endedBefore{}, endedAfter{};
    std::optional<double> perDownloadBefore{}, perDownloadAfter{};
    std::optional<DaroroControl> control{};

    static constexpr auto wireFields() {
        using C = DaroroCard;
        return std::tuple{
            Field{"kind", &C::kind},
            Field{"storefront", &C::storefront},
            Field{"ended", &C::ended},
            Field{"paid", &C::paid},
            Field{"rate", &C::rate},
            Field{"low", &C::low},
            Field{"expected", &C::expected},
            Field{"home", &C::home},
            Field{"change", &C::change},
            Field{"breakeven", &C::breakeven},
            Field{"modelLow", &C::modelLow},
            Field{"modelHigh", &C::modelHigh},
            Field{"storefronts", &C::storefronts},
            Field{"downloadsShare", &C::downloadsShare},
            Field{"proceedsShare", &C::proceedsShare},
            Field{"losable", &C::losable},
            Field{"since", &C::since},
            Field{"then", &C::then},
            Field{"now", &C::now},
            Field{"lost", &C::lost},
            Field{"elsewhere", &C::elsewhere},
            Field{"median", &C::median},
            Field{"count", &C::count},
            Field{"own", &C::own},
            Field{"productId", &C::productId},
            Field{"sibling", &C::sibling},
            Field{"on", &C::on},
            Field{"before", &C::before},
            Field{"after", &C::after},
            Field{"endedBefore", &C::endedBefore},
            Field{"endedAfter", &C::endedAfter},
            Field{"perDownloadBefore", &C::perDownloadBefore},
            Field{"perDownloadAfter", &C::perDownloadAfter},
            Field{"control", &C::control},
        };
    }
};

// A storefront whose price is further off its target than the tolerance, with how far.
struct DaroroOff {
    DaroroStorefront storefront;
    double off = 0;
};

struct DaroroAnswer {
    // The tolerance when the answer's settings give none.
    static constexpr double defaultTolerance = 0.15;

    std::optional<std::vector<DaroroProduct>> products{};
    std::optional<std::string> product{};
    std::optional<std::string> connect{}; // why the service can't work from App Store Connect
    std::optional<DaroroSettings> settings{}; // present exactly when the answer holds a suggestion
    std::optional<DaroroBase> base{};
    std::optional<std::vector<DaroroSource>> sources{};
    std::optional<std::vector<DaroroZone>> zones{};
    std::vector<DaroroStorefront> storefronts; // null reads as none
    std::optional<std::vector<DaroroCard>> cards{}; // read leniently: an unreadable card is passed over

    static std::vector<DaroroStorefront> readStorefronts(const Json& value, const char* key);
    static std::optional<std::vector<DaroroCard>> readCards(const Json& value, const char* key);
    // Strict, but for `cards`: a missing or null key, or one that isn't a list, gives none.
    static DaroroAnswer decode(const Json& j);

    // The service has no subscription of the app to price.
    bool noSubscription() const;
    // Neither a connect reason nor a suggestion: nothing to suggest yet.
    bool unworked() const;
    // The product's name from `products`, else the ID itself.
    std::string name(std::string_view productId) const;

    // Storefront (lower case) → whole percent off Apple's match; none without a suggestion.
    std::optional<std::map<std::string, Decimal>> percentages() const;
    // The storefronts Daroro takes back to Apple's match, lower case, top markets first.
    std::vector<std::string> toMatch() const;
    // Every storefront but those Daroro keeps, lower case.
    std::set<std::string> covered() const;
    // The settings' tolerance, else 0.15.
    double tolerance() const;
    // The storefronts off their targets beyond the tolerance, in the answer's order.
    std::vector<DaroroOff> offTarget() const;
    // The percentages as price overrides sorted by region; with `priced`, the kept storefronts
    // as keep entries too.
    std::vector<PriceOverride> overrides(bool priced) const;
    // The settings to keep beside the written percentages, with the service's defaults filled in.
    std::map<std::string, JSONValue> record(const std::optional<std::string>& only) const;
};

} // namespace morvu
