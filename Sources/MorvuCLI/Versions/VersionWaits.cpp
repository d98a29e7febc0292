/*
 * Finds a platform's review times by linear scan; the first exact match wins.
 */
#include "MorvuCLI/Versions/VersionWaits.h"

namespace morvu {

std::optional<PlatformReviewTimes> ReviewTimes::of(std::string_view platform) const {
    for (const auto& entry : platforms)
        if (entry.platform == platform) return entry;
    return std::nullopt;
}

} // namespace morvu
