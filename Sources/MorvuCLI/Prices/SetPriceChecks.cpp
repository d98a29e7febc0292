/*
 * Runs the checks on one `prices set` command line and returns the sentence of the first check
 * that fails, or nothing when all pass. Each check returns as soon as it fails, so a later problem
 * is reported only once the earlier ones are settled. The days are read against the caller's
 * `now`, so "soonest" is resolved relative to that moment. Once the --parity branch is entered it
 * ends the chain. Because of that, the Daroro tuning options are refused only when --parity is
 * absent.
 */
#include "MorvuCLI/Prices/SetPriceChecks.h"

#include "MorvuCLI/Products/ProductId.h"
#include "MorvuCLI/Store/Days.h"
#include "MorvuCLI/Store/PriceAmounts.h"
#include "MorvuCLI/Store/Regions.h"

namespace morvu {

std::optional<std::string> SetPriceLine::refusal(Clock::Moment now) const {
    if (price && !StorePrice::parse(*price)) return "The price is a number with a point for its cents: 4.99, or 0.";
    if (country)
        if (auto refused = StoreCountry::countryRefusal(*country, true, false)) return refused;

    const auto start = StoreDay::parse(from, now);
    if (!start) return "--from is a date, as 2026-11-02, or soonest.";
    if (until) {
        // Days written YYYY-MM-DD order as their texts do; the same day is no end.
        const auto end = StoreDay::parse(*until, now);
        // "soonest" is refused here even when it parses, and an end that equals the start fails
        // the `<=` test as well as an earlier one.
        if (!end || *until == "soonest" || *end <= *start) return "--until is a date after --from, as 2026-12-26.";
    }
    if (product)
        if (auto refused = ProductId::refusal(*product)) return refused;

    // Either option alone enters this block, so that having only one of the pair is refused first.
    if (derivedFrom || multiplier) {
        if (!derivedFrom || !multiplier) return "--derived-from and --multiplier go together.";
        if (!product) return "--derived-from is a subscription's: name the one it sets with --product.";
        if (auto refused = ProductId::refusal(*derivedFrom)) return refused;
        if (*derivedFrom == *product) return "A subscription's prices can't be derived from its own.";
        if (price) return "--derived-from takes the place of a price: leave the price out.";
        // A derived price takes its days and shares from the subscription it derives from, so none
        // of these options may be set next to it.
        if (country || until || daroro) return "--derived-from goes without --country, --until and --parity.";
    }
    if ((existingToo || wait) && !product) return "--existing-too and --wait are a subscription's: name it with --product.";
    if (daroro) {
        if (!product) return "--parity is a subscription's: name it with --product.";
        // Daroro's shares are of the US price's match; an unreadable country is no US.
        const auto territory = country ? StoreCountry::parse(*country) : std::nullopt;
        // A country that doesn't parse gives nullopt, which equals neither "us" nor "USA", so it
        // is refused like any other country.
        if (country && territory != "us" && territory != "USA")
            return "Daroro's shares are of Apple's match of the US price, so --parity goes without --country, or "
                   "with --country us.";
        // Returning here skips the check of the Daroro options, which are allowed only with
        // --parity.
        return std::nullopt;
    }
    if (daroroOptions)
        return "--index, --strength, --floor, --cap, --tolerance, --exact, --only and --countries go with --parity.";
    return std::nullopt;
}

} // namespace morvu
