#pragma once
// Where an app, an in-app purchase or a subscription is on sale, and a subscription's
// introductory offers per territory. Only read.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Fields.h"

namespace morvu {

struct StoreAvailability {
    std::vector<std::string> countries; // storefront codes on sale
    std::optional<std::vector<std::string>> notOnSale;
    WhenTrue newCountries; // Apple puts it on sale in storefronts as they open

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"countries", &StoreAvailability::countries},
            Field{"notOnSale", &StoreAvailability::notOnSale},
            Field{"newCountries", &StoreAvailability::newCountries},
        };
    }
};

// One territory's introductory offer.
struct IntroOffer {
    std::string id;
    std::string territory;
    std::optional<std::string> storefront;
    std::optional<std::string> mode; // freetrial, payasyougo, payupfront
    std::optional<std::string> duration;
    std::optional<std::int64_t> periods;
    std::optional<std::string> start; // days as text
    std::optional<std::string> end;
    std::optional<std::string> customerPrice; // decimal text
    std::optional<std::string> currency;
    std::optional<std::string> fullPrice; // decimal text
    std::optional<std::int64_t> discount; // whole percent against fullPrice; negative is a saving

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"id", &IntroOffer::id},
            Field{"territory", &IntroOffer::territory},
            Field{"storefront", &IntroOffer::storefront},
            Field{"mode", &IntroOffer::mode},
            Field{"duration", &IntroOffer::duration},
            Field{"periods", &IntroOffer::periods},
            Field{"start", &IntroOffer::start},
            Field{"end", &IntroOffer::end},
            Field{"customerPrice", &IntroOffer::customerPrice},
            Field{"currency", &IntroOffer::currency},
            Field{"fullPrice", &IntroOffer::fullPrice},
            Field{"discount", &IntroOffer::discount},
        };
    }
    // The storefront when there is one, else the territory, letter case unchanged.
    const std::string& country() const { return storefront ? *storefront : territory; }
};

struct IntroOfferList {
    std::vector<IntroOffer> offers;

    static constexpr auto wireFields() { return std::tuple{Field{"offers", &IntroOfferList::offers}}; }
};

} // namespace morvu
