/*
 * Decoders for offer codes, store offers, an offer list and the ID of something made. Each starts
 * from a default-constructed model and fills it key by key through field. StoreOffer carries its
 * codes, and OfferList its offers, as nested values that the same helper reads.
 */
#include "MorvuCLI/Store/StoreOffers.h"

namespace morvu {

OfferCodes OfferCodes::decode(const Json& j) {
    OfferCodes c;
    field(j, "id", c.id);
    field(j, "code", c.code);
    field(j, "count", c.count);
    field(j, "expires", c.expires);
    field(j, "active", c.active);
    field(j, "sandbox", c.sandbox);
    field(j, "created", c.created);
    return c;
}

StoreOffer StoreOffer::decode(const Json& j) {
    StoreOffer o;
    field(j, "offerId", o.offerId);
    field(j, "name", o.name);
    field(j, "active", o.active);
    field(j, "mode", o.mode);
    field(j, "duration", o.duration);
    field(j, "periods", o.periods);
    field(j, "eligibilities", o.eligibilities);
    field(j, "codes", o.codes);
    field(j, "noAutoRenew", o.noAutoRenew);
    return o;
}

OfferList OfferList::decode(const Json& j) {
    OfferList l;
    field(j, "offers", l.offers);
    return l;
}

Made Made::decode(const Json& j) {
    Made m;
    field(j, "id", m.id);
    return m;
}

} // namespace morvu
