#pragma once
// What a change does, as the service describes it beside a plan, in a dry run and in a store
// job: the dates of an event, prices with the storefronts that get their own, offer terms and
// the countries that change. Every change shares this one record, whatever it touches.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Fields.h"
#include "MorvuCLI/Format/Decimal.h"

namespace morvu {

// A storefront that gets a price of its own in a change.
struct OwnPrice {
    std::string storefront;
    std::optional<std::string> price; // decimal text
    std::optional<std::string> currency;
    std::string how; // "kept", or the override that sets the price (given, match, percent, …)
    std::optional<Decimal> by;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"storefront", &OwnPrice::storefront},
            Field{"price", &OwnPrice::price},
            Field{"currency", &OwnPrice::currency},
            Field{"how", &OwnPrice::how},
            Field{"by", &OwnPrice::by},
        };
    }
};

// One storefront's price change.
struct PriceChangeLine {
    std::string storefront;
    std::optional<std::string> from; // decimal text
    std::string to;                  // decimal text
    std::optional<std::string> currency;
    std::string how; // the renderers tell "match", "discount" and "kept" apart
    std::optional<Decimal> by;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"storefront", &PriceChangeLine::storefront},
            Field{"from", &PriceChangeLine::from},
            Field{"to", &PriceChangeLine::to},
            Field{"currency", &PriceChangeLine::currency},
            Field{"how", &PriceChangeLine::how},
            Field{"by", &PriceChangeLine::by},
        };
    }
};

// What a job or a planned change does. Every field may be absent: `{}` is a valid value.
struct JobDetails {
    std::optional<std::string> app;
    std::optional<std::string> product;
    std::optional<std::string> productName;
    std::optional<std::string> price; // decimal text, in `currency`
    std::optional<std::string> currency;
    std::optional<std::string> storefront;
    std::optional<std::string> startsOn; // a day as text, not checked
    WhenTrue existingSubscribers;
    std::optional<std::int64_t> countries;
    std::optional<std::vector<OwnPrice>> ownPrices;
    std::optional<std::vector<PriceChangeLine>> changes;
    std::optional<std::string> mode;
    std::optional<std::string> duration;
    std::optional<std::int64_t> periods;
    std::optional<std::string> endsOn;
    std::optional<std::int64_t> discount;
    std::optional<std::int64_t> ending;   // countries whose running offer this ends
    std::optional<std::int64_t> onSaleIn; // countries on sale afterwards
    std::optional<std::vector<std::string>> addedCountries;
    std::optional<std::vector<std::string>> removedCountries;
    std::optional<std::string> newCountries; // "on" or "off"
    std::optional<std::string> event;
    std::optional<Moment> publishStart;
    std::optional<Moment> eventStart;
    std::optional<Moment> eventEnd;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"app", &JobDetails::app},
            Field{"product", &JobDetails::product},
            Field{"productName", &JobDetails::productName},
            Field{"price", &JobDetails::price},
            Field{"currency", &JobDetails::currency},
            Field{"storefront", &JobDetails::storefront},
            Field{"startsOn", &JobDetails::startsOn},
            Field{"existingSubscribers", &JobDetails::existingSubscribers},
            Field{"countries", &JobDetails::countries},
            Field{"ownPrices", &JobDetails::ownPrices},
            Field{"changes", &JobDetails::changes},
            Field{"mode", &JobDetails::mode},
            Field{"duration", &JobDetails::duration},
            Field{"periods", &JobDetails::periods},
            Field{"endsOn", &JobDetails::endsOn},
            Field{"discount", &JobDetails::discount},
            Field{"ending", &JobDetails::ending},
            Field{"onSaleIn", &JobDetails::onSaleIn},
            Field{"addedCountries", &JobDetails::addedCountries},
            Field{"removedCountries", &JobDetails::removedCountries},
            Field{"newCountries", &JobDetails::newCountries},
            Field{"event", &JobDetails::event},
            Field{"publishStart", &JobDetails::publishStart},
            Field{"eventStart", &JobDetails::eventStart},
            Field{"eventEnd", &JobDetails::eventEnd},
        };
    }
};

} // namespace morvu
