/*
 * Builds the store job records from the service's JSON, reading each member by its wire name into
 * the matching field. StoreJob::decode reads "details" into a JobDetails, and PricesJob is the
 * short reply to a price change. Every decode starts from a default value, so a member that
 * field() leaves unfilled keeps its default, such as a zero count.
 */
#include "MorvuCLI/Models/StoreJobs.h"

namespace morvu {

JobDetails JobDetails::decode(const Json& j) {
    JobDetails d;
    // The member names here must match the wire spelling exactly, byte for byte.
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

StoreJob StoreJob::decode(const Json& j) {
    StoreJob s;
    // "startsOn" is read both here and inside details, as two separate values.
    field(j, "id", s.id);
    field(j, "state", s.state);
    field(j, "done", s.done);
    field(j, "total", s.total);
    field(j, "error", s.error);
    field(j, "startsOn", s.startsOn);
    field(j, "canUndo", s.canUndo);
    field(j, "undoUntil", s.undoUntil);
    field(j, "kind", s.kind);
    field(j, "details", s.details);
    return s;
}

PricesJob PricesJob::decode(const Json& j) {
    PricesJob p;
    // The reply names the job "jobId", not "id" as a StoreJob does.
    field(j, "jobId", p.jobId);
    field(j, "total", p.total);
    return p;
}

} // namespace morvu
