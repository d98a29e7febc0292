#pragma once
// A product's offer codes: the offers (the deals) with their batches of one-time codes and their
// custom codes, and the identifier of what an offer or code change made. Only read.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Fields.h"

namespace morvu {

// One batch of one-time codes (`code` absent) or one custom code.
struct OfferCodes {
    std::string id;
    std::optional<std::string> code;
    std::optional<std::int64_t> count;  // codes in a batch, or redemptions of a custom code
    std::optional<std::string> expires; // a day as text ("2026-12-31"); absent: no end
    WhenTrue active;
    WhenTrue sandbox;
    std::optional<std::string> created; // shown as the service wrote it

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"id", &OfferCodes::id},
            Field{"code", &OfferCodes::code},
            Field{"count", &OfferCodes::count},
            Field{"expires", &OfferCodes::expires},
            Field{"active", &OfferCodes::active},
            Field{"sandbox", &OfferCodes::sandbox},
            Field{"created", &OfferCodes::created},
        };
    }
};

// One offer code deal; a turned-off offer stays in the list with `active` false.
struct StoreOffer {
    std::string offerId;
    std::optional<std::string> name;
    WhenTrue active;
    std::optional<std::string> mode;     // freetrial, payasyougo, payupfront (subscriptions only)
    std::optional<std::string> duration; // a duration word
    std::optional<std::int64_t> periods;
    std::vector<std::string> eligibilities;
    std::vector<OfferCodes> codes;
    WhenTrue noAutoRenew;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"offerId", &StoreOffer::offerId},
            Field{"name", &StoreOffer::name},
            Field{"active", &StoreOffer::active},
            Field{"mode", &StoreOffer::mode},
            Field{"duration", &StoreOffer::duration},
            Field{"periods", &StoreOffer::periods},
            Field{"eligibilities", &StoreOffer::eligibilities},
            Field{"codes", &StoreOffer::codes},
            Field{"noAutoRenew", &StoreOffer::noAutoRenew},
        };
    }
    // How the offer is named to people: its name when it has one (even an empty one), else its ID.
    const std::string& shownName() const { return name ? *name : offerId; }
};

struct OfferList {
    std::vector<StoreOffer> offers;

    static constexpr auto wireFields() { return std::tuple{Field{"offers", &OfferList::offers}}; }
};

// What a change made: the `result` of an applied offer or code change.
struct Made {
    std::optional<std::string> id;

    static constexpr auto wireFields() { return std::tuple{Field{"id", &Made::id}}; }
};

} // namespace morvu
