/*
 * Decoders that fill the availability and introductory-offer models from service JSON. Each one
 * starts from a default-constructed model and copies every named wire key through field, so what
 * happens to an absent or mistyped key depends on field. IntroOfferList holds its offers as one
 * array field.
 */
#include "MorvuCLI/Store/StoreAvailability.h"

namespace morvu {

StoreAvailability StoreAvailability::decode(const Json& j) {
    StoreAvailability a;
    field(j, "countries", a.countries);
    field(j, "notOnSale", a.notOnSale);
    field(j, "newCountries", a.newCountries);
    return a;
}

IntroOffer IntroOffer::decode(const Json& j) {
    IntroOffer o;
    field(j, "id", o.id);
    field(j, "territory", o.territory);
    field(j, "storefront", o.storefront);
    field(j, "mode", o.mode);
    field(j, "duration", o.duration);
    field(j, "periods", o.periods);
    field(j, "start", o.start);
    field(j, "end", o.end);
    field(j, "customerPrice", o.customerPrice);
    field(j, "currency", o.currency);
    field(j, "fullPrice", o.fullPrice);
    field(j, "discount", o.discount);
    return o;
}

IntroOfferList IntroOfferList::decode(const Json& j) {
    IntroOfferList l;
    field(j, "offers", l.offers);
    return l;
}

} // namespace morvu
