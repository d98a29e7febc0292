/*
 * Decoders for a store job and for the short answer of a price change. Each reads exactly the keys
 * that its struct's wireFields lists, one field call per key, starting from the struct's defaults.
 */
#include "MorvuCLI/Store/StoreJobs.h"

namespace morvu {

StoreJob StoreJob::decode(const Json& j) {
    StoreJob s;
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
    field(j, "jobId", p.jobId);
    field(j, "total", p.total);
    return p;
}

} // namespace morvu
