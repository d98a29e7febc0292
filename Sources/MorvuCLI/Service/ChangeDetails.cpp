/*
 * Turns the service's JSON into the change records declared beside them: each decode starts from a
 * default-made record and fills it one member at a time through `field`. The JSON keys are the
 * same names the records list in `wireFields`, so a key renamed in one place must be renamed in
 * the other.
 */
#include "MorvuCLI/Service/ChangeDetails.h"

namespace morvu {

// Reads one storefront's own price: its storefront, price, currency, the "how" that set it and its
// "by" amount.
OwnPrice OwnPrice::decode(const Json& j) {
    OwnPrice p;
    field(j, "storefront", p.storefront);
    field(j, "price", p.price);
    field(j, "currency", p.currency);
    field(j, "how", p.how);
    field(j, "by", p.by);
    return p;
}

// Reads one line of a price change; "from" and "to" go into their own members, in the same order
// as the header's field list.
PriceChangeLine PriceChangeLine::decode(const Json& j) {
    PriceChangeLine l;
    field(j, "storefront", l.storefront);
    field(j, "from", l.from);
    field(j, "to", l.to);
    field(j, "currency", l.currency);
    field(j, "how", l.how);
    field(j, "by", l.by);
    return l;
}

// Reads all twenty-five members of a change's details under the same names; the lists of own
// prices and price changes go into `ownPrices` and `changes`.
JobDetails JobDetails::decode(const Json& j) {
    JobDetails d;
    field(j, "app", d.app);
    field(j, "product", d.product);
    field(j, "productName", d.productName);
    field(j, "price", d.price);
    field(j, "currency", d.currency);
    field(j, "storefront", d.storefront);
    field(j, "startsOn", d.startsOn);
    field(j, "existingSubscribers", d.existingSubscribers);
    field(j, "countries", d.countries);
    field(j, "ownPrices", d.ownPrices);
    field(j, "changes", d.changes);
    field(j, "mode", d.mode);
    field(j, "duration", d.duration);
    field(j, "periods", d.periods);
    field(j, "endsOn", d.endsOn);
    field(j, "discount", d.discount);
    field(j, "ending", d.ending);
    field(j, "onSaleIn", d.onSaleIn);
    field(j, "addedCountries", d.addedCountries);
    field(j, "removedCountries", d.removedCountries);
    field(j, "newCountries", d.newCountries);
    field(j, "event", d.event);
    field(j, "publishStart", d.publishStart);
    field(j, "eventStart", d.eventStart);
    field(j, "eventEnd", d.eventEnd);
    return d;
}

} // namespace morvu
