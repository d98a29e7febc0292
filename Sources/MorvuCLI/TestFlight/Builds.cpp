/*
 * Turns the service's JSON answers about TestFlight builds, groups, unfinished uploads and one
 * long-poll answer into their records. Each decoder starts from a default-made record, reads each
 * key with `field` into the matching member and returns the record. The keys are the same ones
 * each record's `wireFields` lists.
 */
#include "MorvuCLI/TestFlight/Builds.h"

namespace morvu {

// The keys read here match `ManagedBuild::wireFields`, so a member added to the struct needs its
// key in both places.
ManagedBuild ManagedBuild::decode(const Json& j) {
    ManagedBuild b;
    field(j, "buildId", b.buildId);
    field(j, "platform", b.platform);
    field(j, "version", b.version);
    field(j, "number", b.number);
    field(j, "uploadedAt", b.uploadedAt);
    field(j, "expiresAt", b.expiresAt);
    field(j, "state", b.state);
    field(j, "upload", b.upload);
    field(j, "uploadError", b.uploadError);
    field(j, "stuck", b.stuck);
    field(j, "canSubmit", b.canSubmit);
    field(j, "canDeclareExempt", b.canDeclareExempt);
    field(j, "groupIds", b.groupIds);
    return b;
}

BuildGroup BuildGroup::decode(const Json& j) {
    BuildGroup g;
    field(j, "groupId", g.groupId);
    field(j, "name", g.name);
    field(j, "internal", g.internal);
    field(j, "morvu", g.morvu);
    return g;
}

TestFlightBuilds TestFlightBuilds::decode(const Json& j) {
    TestFlightBuilds t;
    field(j, "builds", t.builds);
    field(j, "groups", t.groups);
    field(j, "primaryLocale", t.primaryLocale);
    return t;
}

GroupList GroupList::decode(const Json& j) {
    GroupList g;
    field(j, "groups", g.groups);
    return g;
}

UnfinishedUpload UnfinishedUpload::decode(const Json& j) {
    UnfinishedUpload u;
    field(j, "uploadId", u.uploadId);
    field(j, "platform", u.platform);
    field(j, "version", u.version);
    field(j, "build", u.build);
    field(j, "createdAt", u.createdAt);
    return u;
}

UnfinishedUploads UnfinishedUploads::decode(const Json& j) {
    UnfinishedUploads u;
    field(j, "uploads", u.uploads);
    return u;
}

// The cursor is read whatever else the answer holds; `builds` stays empty when the answer only
// moved the cursor, and the next ask carries this cursor.
BuildsWait BuildsWait::decode(const Json& j) {
    BuildsWait w;
    field(j, "cursor", w.cursor);
    field(j, "polling", w.polling);
    field(j, "builds", w.builds);
    return w;
}

} // namespace morvu
