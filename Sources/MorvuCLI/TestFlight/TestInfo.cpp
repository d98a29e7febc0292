#include "MorvuCLI/TestFlight/TestInfo.h"

namespace morvu {

BetaReview BetaReview::decode(const Json& j) {
    BetaReview r;
    field(j, "contactFirstName", r.contactFirstName);
    field(j, "contactLastName", r.contactLastName);
    field(j, "contactPhone", r.contactPhone);
    field(j, "contactEmail", r.contactEmail);
    field(j, "demoAccountName", r.demoAccountName);
    field(j, "demoAccountRequired", r.demoAccountRequired);
    field(j, "notes", r.notes);
    return r;
}

BetaLanguage BetaLanguage::decode(const Json& j) {
    BetaLanguage l;
    field(j, "locale", l.locale);
    field(j, "description", l.description);
    field(j, "feedbackEmail", l.feedbackEmail);
    field(j, "marketingUrl", l.marketingUrl);
    field(j, "privacyPolicyUrl", l.privacyPolicyUrl);
    return l;
}

TestInfo TestInfo::decode(const Json& j) {
    TestInfo t;
    field(j, "review", t.review);
    field(j, "localizations", t.localizations);
    field(j, "missing", t.missing);
    return t;
}

} // namespace morvu
