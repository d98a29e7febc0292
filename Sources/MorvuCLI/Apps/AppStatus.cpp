/*
 * Reads each wire type from the service's JSON and writes it back under the same keys. Each decode
 * starts from a default-constructed struct and fills one member per key through field, and each
 * encode starts from an empty JSON object and adds one key per member through put. The keys and
 * members match the wireFields lists in the header, so a key renamed here must also change there.
 * Nested values such as an app's review list, the status's app and a report's checks go through
 * the same field and put helpers.
 */
#include "MorvuCLI/Apps/AppStatus.h"

namespace morvu {

ReviewingVersion ReviewingVersion::decode(const Json& j) {
    // Members begin at their header defaults (id 0, empty strings, no optional values) before
    // field reads any key.
    ReviewingVersion v;
    field(j, "platform", v.platform);
    field(j, "version", v.version);
    field(j, "number", v.number);
    field(j, "state", v.state);
    field(j, "since", v.since);
    return v;
}

Json ReviewingVersion::encode() const {
    Json j = Json::object();
    put(j, "platform", platform);
    put(j, "version", version);
    put(j, "number", number);
    put(j, "state", state);
    put(j, "since", since);
    return j;
}

ReleaseWaiting ReleaseWaiting::decode(const Json& j) {
    ReleaseWaiting r;
    field(j, "platform", r.platform);
    field(j, "version", r.version);
    field(j, "releasesAt", r.releasesAt);
    return r;
}

Json ReleaseWaiting::encode() const {
    Json j = Json::object();
    put(j, "platform", platform);
    put(j, "version", version);
    put(j, "releasesAt", releasesAt);
    return j;
}

App App::decode(const Json& j) {
    App a;
    // The App Store ID read here is the number that app matching and the linked mark compare
    // against.
    field(j, "id", a.id);
    field(j, "name", a.name);
    field(j, "bundleId", a.bundleId);
    field(j, "version", a.version);
    field(j, "versionReleasedAt", a.versionReleasedAt);
    field(j, "preLaunch", a.preLaunch);
    field(j, "verified", a.verified);
    // The two nested lists carry the lines shown under each app in the list: versions at review
    // and versions waiting to release.
    field(j, "appReview", a.appReview);
    field(j, "waitingRelease", a.waitingRelease);
    return a;
}

Json App::encode() const {
    Json j = Json::object();
    put(j, "id", id);
    put(j, "name", name);
    put(j, "bundleId", bundleId);
    put(j, "version", version);
    put(j, "versionReleasedAt", versionReleasedAt);
    put(j, "preLaunch", preLaunch);
    put(j, "verified", verified);
    put(j, "appReview", appReview);
    put(j, "waitingRelease", waitingRelease);
    return j;
}

AppList AppList::decode(const Json& j) {
    AppList l;
    field(j, "apps", l.apps);
    return l;
}

Json AppList::encode() const {
    Json j = Json::object();
    put(j, "apps", apps);
    return j;
}

Rank Rank::decode(const Json& j) {
    Rank r;
    field(j, "storefront", r.storefront);
    field(j, "chart", r.chart);
    field(j, "rank", r.rank);
    field(j, "weekAgo", r.weekAgo);
    // The wire key is "new" while the member is isNew, so both this line and the encode below must
    // keep that spelling.
    field(j, "new", r.isNew);
    field(j, "platform", r.platform);
    return r;
}

Json Rank::encode() const {
    Json j = Json::object();
    put(j, "storefront", storefront);
    put(j, "chart", chart);
    put(j, "rank", rank);
    put(j, "weekAgo", weekAgo);
    put(j, "new", isNew);
    put(j, "platform", platform);
    return j;
}

Rating Rating::decode(const Json& j) {
    Rating r;
    // average, count and countries are read in that order.
    field(j, "average", r.average);
    field(j, "count", r.count);
    field(j, "countries", r.countries);
    return r;
}

Json Rating::encode() const {
    Json j = Json::object();
    put(j, "average", average);
    put(j, "count", count);
    put(j, "countries", countries);
    return j;
}

Build Build::decode(const Json& j) {
    Build b;
    field(j, "platform", b.platform);
    field(j, "version", b.version);
    field(j, "number", b.number);
    field(j, "uploadedAt", b.uploadedAt);
    field(j, "state", b.state);
    return b;
}

Json Build::encode() const {
    Json j = Json::object();
    put(j, "platform", platform);
    put(j, "version", version);
    put(j, "number", number);
    put(j, "uploadedAt", uploadedAt);
    put(j, "state", state);
    return j;
}

// The rating, the build list and the tester count are optional members, so the status answer can
// come with or without them.
AppStatus AppStatus::decode(const Json& j) {
    AppStatus s;
    field(j, "app", s.app);
    field(j, "ranks", s.ranks);
    field(j, "charts", s.charts);
    field(j, "countries", s.countries);
    field(j, "rating", s.rating);
    field(j, "unreadReviews", s.unreadReviews);
    field(j, "reviews", s.reviews);
    field(j, "builds", s.builds);
    field(j, "testers", s.testers);
    return s;
}

Json AppStatus::encode() const {
    Json j = Json::object();
    put(j, "app", app);
    put(j, "ranks", ranks);
    put(j, "charts", charts);
    put(j, "countries", countries);
    put(j, "rating", rating);
    put(j, "unreadReviews", unreadReviews);
    put(j, "reviews", reviews);
    put(j, "builds", builds);
    put(j, "testers", testers);
    return j;
}

Check Check::decode(const Json& j) {
    Check c;
    field(j, "check", c.check);
    // ok holds the check's pass flag; detail holds the "found: to do" text that DoctorText splits.
    field(j, "ok", c.ok);
    field(j, "detail", c.detail);
    return c;
}

Json Check::encode() const {
    Json j = Json::object();
    put(j, "check", check);
    put(j, "ok", ok);
    put(j, "detail", detail);
    return j;
}

DoctorReport DoctorReport::decode(const Json& j) {
    DoctorReport d;
    field(j, "checks", d.checks);
    return d;
}

Json DoctorReport::encode() const {
    Json j = Json::object();
    put(j, "checks", checks);
    return j;
}

} // namespace morvu
