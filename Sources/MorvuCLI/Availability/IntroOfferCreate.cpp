/*
 * Checks, builds and describes a new introductory offer. The caller runs refusal on the typed
 * options first. Only options it lets through go to terms, which reparses the same strings into
 * IntroOfferTerms, and body() on that is the request sent. summary then writes one line,
 * preferring a dry run's details for duration and currency.
 */
#include "MorvuCLI/Availability/IntroOfferCreate.h"

#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Words.h"
#include "MorvuCLI/Products/ProductId.h"
#include "MorvuCLI/Store/Days.h"
#include "MorvuCLI/Store/Periods.h"
#include "MorvuCLI/Store/PlanDetails.h"
#include "MorvuCLI/Store/PriceAmounts.h"
#include "MorvuCLI/Store/Regions.h"
#include "MorvuCLI/Store/StoreRefusal.h"
#include "MorvuCLI/Store/StoreWords.h"

namespace morvu {

Body IntroOfferTerms::body() const {
    // Mode, periods and startDate are always written. Each optional field is written only when it
    // has a value, and overrides only when there is at least one.
    Body out = Body::object();
    out["mode"] = mode;
    if (duration) out["duration"] = *duration;
    out["periods"] = periods;
    if (price) out["price"] = price->encode();
    if (discount) out["discount"] = discount->encode();
    if (territory) out["territory"] = *territory;
    out["startDate"] = startDate;
    if (endDate) out["endDate"] = *endDate;
    if (countries) out["countries"] = *countries;
    if (!overrides.empty()) {
        Body list = Body::array();
        for (const auto& entry : overrides) list.push_back(entry.encode());
        out["overrides"] = std::move(list);
    }
    return out;
}

namespace IntroOfferCreate {

namespace {

const char* const paidPrice = "A paid offer's --price is a price, as 0.99, or a discount, as -25%.";

std::string durationsSaid() { return std::string(StorePeriod::durations) + "."; }

} // namespace

// The checks run in a fixed order, and the first failure is returned: product ID, mode, duration,
// periods, price, country, then dates.
std::optional<std::string> refusal(const IntroOfferTyped& typed, Clock::Moment now) {
    if (auto refused = ProductId::refusal(typed.productId)) return refused;

    const auto mode = StoreMode::parse(typed.mode);
    if (!mode) return "--mode is freetrial, payasyougo or payupfront.";
    const bool payAsYouGo = *mode == "payasyougo";

    // Only pay as you go may leave out --duration. A duration that is given must parse whatever
    // the mode.
    if (typed.duration) {
        if (!StorePeriod::parseDuration(*typed.duration)) return "--duration is " + durationsSaid();
    } else if (!payAsYouGo) {
        return "Give --duration, how long it lasts: " + durationsSaid();
    }

    if (typed.periods < 1 || typed.periods > 12) return "--periods is 1 to 12.";
    // Only pay as you go takes more than one period, so --periods 3 with a free trial is refused
    // even though 3 is within 1 to 12.
    if (!payAsYouGo && typed.periods != 1)
        return "--periods is pay as you go's: a free trial or pay up front is one period.";

    // A price starting with "--" gets the needs-a-value sentence rather than the paid-price one.
    // "-25%" starts with a single dash, so it still reads as a discount.
    if (typed.price && typed.price->starts_with("--"))
        return "--price needs a value: a price, as 0.99, or a discount, as -25%.";

    if (*mode == "freetrial") {
        // overridesTyped is checked, not overrides, so --override values that failed to read still
        // make a free trial refuse.
        if (typed.price || typed.country || typed.overridesTyped)
            return "A free trial has no price: --price, --country, --override and --keep are a paid one's.";
    } else {
        if (!typed.price) return paidPrice;
        // A StoreRefusal from read becomes a sentence built from --price and the typed value. A
        // discount then forbids --country and has its overrides checked by StoreDiscount::refusal.
        if (StoreDiscount::isPercentage(*typed.price)) {
            try {
                StoreDiscount::read(*typed.price);
            } catch (const StoreRefusal& refused) {
                return refused.sentence("--price", *typed.price);
            }
            if (typed.country)
                return "--country is where --price is paid, and a discount is off each country's own price: leave it out.";
            if (auto refused = StoreDiscount::refusal(typed.overrides)) return refused->sentence("--override");
        } else {
            const auto price = StorePrice::parse(*typed.price);
            // A plain price must parse and must not be zero, so "0" gets the paid-price sentence.
            if (!price || price->isZero()) return paidPrice;
        }
    }

    if (typed.country)
        if (auto refused = StoreCountry::countryRefusal(*typed.country, true, true)) return refused;

    const auto start = StoreDay::parse(typed.from, now);
    if (!start) return "--from is a date, as 2026-11-02, or soonest.";
    if (typed.until) {
        const auto end = StoreDay::parse(*typed.until, now);
        // The end must be strictly later than the start, so --until equal to --from is refused.
        // Both dates are read at the same `now`.
        if (!end || *end <= *start) return "--until is a date after --from, as 2026-12-31.";
    }
    return std::nullopt;
}

IntroOfferTerms terms(const IntroOfferTyped& typed, const std::optional<std::vector<std::string>>& regions,
                      std::vector<PriceOverride> overrides, Clock::Moment now) {
    IntroOfferTerms out;
    // value_or falls back to the typed text. This only matters for mode and dates that refusal
    // would have refused, and that text then goes out unchanged.
    out.mode = StoreMode::parse(typed.mode).value_or(typed.mode);
    if (typed.duration) out.duration = StorePeriod::parseDuration(*typed.duration);
    out.periods = typed.periods;
    // Price and discount stay empty for a free trial even when typed, as overrides do below, so
    // body() never sends them with "freetrial".
    if (out.mode != "freetrial" && typed.price) {
        if (StoreDiscount::isPercentage(*typed.price))
            out.discount = StoreDiscount::parse(*typed.price);
        else
            out.price = StorePrice::parse(*typed.price);
    }
    if (typed.country) out.territory = StoreCountry::parse(*typed.country);
    out.startDate = StoreDay::parse(typed.from, now).value_or(typed.from);
    if (typed.until) out.endDate = StoreDay::parse(*typed.until, now).value_or(*typed.until);
    out.countries = regions;
    if (out.mode != "freetrial") out.overrides = std::move(overrides);
    return out;
}

std::string summary(const IntroOfferTerms& terms, std::string_view productId, const std::optional<JobDetails>& details,
                    Clock::Moment now) {
    std::optional<std::string_view> duration = Format::viewOf(terms.duration);
    // A dry run's duration replaces the typed one, and its currency is the only currency used.
    // Without details, no currency is passed.
    if (details && details->duration) duration = *details->duration;
    std::optional<std::string_view> currency;
    if (details) currency = Format::viewOf(details->currency);

    std::string line = Format::capitalised(Format::introTerms(terms.mode, duration, terms.periods, terms.price,
                                                              terms.discount, currency, Format::viewOf(terms.territory)));
    // The territory is named only for a fixed price outside the US. A discount or a US price stays
    // unqualified.
    if (terms.territory && terms.price && !terms.discount && !Format::isUS(*terms.territory))
        line += " in " + Format::storefrontCode(*terms.territory);
    line += ", on " + std::string(productId) + " " +
            Format::days(terms.startDate, Format::viewOf(terms.endDate), now);
    // Given regions are named. Otherwise a free trial shows the dry run's country count, and a
    // paid offer without regions names no place.
    if (terms.countries)
        line += ", in " + StoreCountry::said(*terms.countries);
    else if (terms.mode == "freetrial" && details && details->countries)
        line += ", in " + Format::count(*details->countries, "country", "countries");
    line += ".";
    if (!details || !details->ending) line += "\n";
    return line;
}

} // namespace IntroOfferCreate

} // namespace morvu
