/*
 * Decodes the service's JSON answers about in-app events into the structs of Events.h, one decode
 * per struct. Each decode fills a default-constructed value through a field() call for every key.
 * Nested values are read by the same uniform call as plain ones: an event's schedules, a details
 * answer's event and languages, a plan's upload. The keys here repeat each struct's wireFields
 * list, so a member added to one must be added to the other.
 */
#include "MorvuCLI/Events/Events.h"

namespace morvu {

EventSchedule EventSchedule::decode(const Json& j) {
    EventSchedule s;
    field(j, "territories", s.territories);
    field(j, "publishStart", s.publishStart);
    field(j, "eventStart", s.eventStart);
    field(j, "eventEnd", s.eventEnd);
    return s;
}

StoreEvent StoreEvent::decode(const Json& j) {
    StoreEvent e;
    field(j, "eventId", e.eventId);
    field(j, "name", e.name);
    field(j, "state", e.state);
    field(j, "badge", e.badge);
    field(j, "deepLink", e.deepLink);
    field(j, "purchaseRequirement", e.purchaseRequirement);
    field(j, "primaryLocale", e.primaryLocale);
    field(j, "priority", e.priority);
    field(j, "purpose", e.purpose);
    field(j, "schedules", e.schedules);
    // The five action flags are WhenTrue members, and NextFor::event chooses which commands to
    // offer from them.
    field(j, "editable", e.editable);
    field(j, "inReview", e.inReview);
    field(j, "approved", e.approved);
    field(j, "published", e.published);
    field(j, "deletable", e.deletable);
    return e;
}

EventList EventList::decode(const Json& j) {
    EventList l;
    field(j, "events", l.events);
    return l;
}

EventMedia EventMedia::decode(const Json& j) {
    EventMedia m;
    field(j, "assetId", m.assetId);
    field(j, "video", m.video);
    field(j, "state", m.state);
    return m;
}

EventLanguage EventLanguage::decode(const Json& j) {
    EventLanguage l;
    field(j, "locale", l.locale);
    field(j, "name", l.name);
    field(j, "shortDescription", l.shortDescription);
    field(j, "longDescription", l.longDescription);
    field(j, "card", l.card);
    field(j, "details", l.details);
    return l;
}

EventDetails EventDetails::decode(const Json& j) {
    EventDetails d;
    field(j, "event", d.event);
    field(j, "localizations", d.localizations);
    // missing keeps the service's order, which NextFor::needs follows.
    field(j, "missing", d.missing);
    return d;
}

EventMediaPlan::Upload EventMediaPlan::Upload::decode(const Json& j) {
    Upload u;
    field(j, "assetId", u.assetId);
    field(j, "parts", u.parts);
    return u;
}

EventMediaPlan EventMediaPlan::decode(const Json& j) {
    EventMediaPlan p;
    field(j, "assetId", p.assetId);
    field(j, "upload", p.upload);
    field(j, "locales", p.locales);
    return p;
}

} // namespace morvu
