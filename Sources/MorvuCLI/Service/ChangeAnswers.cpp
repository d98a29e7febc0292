/*
 * Decodes a plan and a change answer from JSON, reading each member under the same key that
 * wireFields lists for it.
 */
#include "MorvuCLI/Service/ChangeAnswers.h"

namespace morvu {

Plan Plan::decode(const Json& j) {
    Plan p;
    field(j, "id", p.id);
    field(j, "state", p.state);
    field(j, "expiresAt", p.expiresAt);
    field(j, "error", p.error);
    field(j, "details", p.details);
    return p;
}

ChangeAnswer ChangeAnswer::decode(const Json& j) {
    ChangeAnswer a;
    field(j, "plan", a.plan);
    field(j, "waits", a.waits);
    field(j, "details", a.details);
    return a;
}

} // namespace morvu
