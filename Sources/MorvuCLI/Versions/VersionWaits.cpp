#include "MorvuCLI/Versions/VersionWaits.h"

namespace morvu {

VersionsWait VersionsWait::decode(const Json& j) {
    VersionsWait w;
    field(j, "cursor", w.cursor);
    field(j, "versions", w.versions);
    return w;
}

PlatformReviewTimes PlatformReviewTimes::decode(const Json& j) {
    PlatformReviewTimes t;
    field(j, "platform", t.platform);
    Json total;
    field(j, "total", total);
    if (!total.is_object()) json_detail::fail("an object", "total");
    field(total, "median", t.total.median);
    field(j, "speed", t.speed);
    return t;
}

std::optional<PlatformReviewTimes> ReviewTimes::of(std::string_view platform) const {
    for (const auto& entry : platforms)
        if (entry.platform == platform) return entry;
    return std::nullopt;
}

ReviewTimes ReviewTimes::decode(const Json& j) {
    ReviewTimes r;
    field(j, "platforms", r.platforms);
    return r;
}

} // namespace morvu
