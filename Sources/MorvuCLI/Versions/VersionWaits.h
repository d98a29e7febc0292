#pragma once
// Two answers about a version's way through App Review: one answer of the versions long poll,
// and how long App Review takes now on each platform.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Core/Fields.h"
#include "MorvuCLI/Versions/StoreVersions.h"

namespace morvu {

// One answer of GET /v1/apps/<id>/versions/wait. It never carries a polling interval: a
// "polling" member in the answer is ignored.
struct VersionsWait {
    std::string cursor; // sent back as "since"
    std::optional<std::vector<StoreVersion>> versions;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"cursor", &VersionsWait::cursor},
            Field{"versions", &VersionsWait::versions},
        };
    }
};

struct ReviewDuration {
    std::int64_t median = 0; // whole minutes

    static constexpr auto wireFields() { return std::tuple{Field{"median", &ReviewDuration::median}}; }
};

// App Review's recent times on one platform.
struct PlatformReviewTimes {
    std::string platform;
    ReviewDuration total;
    std::string speed; // the service's word, shown as it is

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"platform", &PlatformReviewTimes::platform},
            Field{"total", &PlatformReviewTimes::total},
            Field{"speed", &PlatformReviewTimes::speed},
        };
    }
};

// The answer of GET /v1/review-times.
struct ReviewTimes {
    std::vector<PlatformReviewTimes> platforms;

    // The first entry for exactly this platform word.
    std::optional<PlatformReviewTimes> of(std::string_view platform) const;

    static constexpr auto wireFields() { return std::tuple{Field{"platforms", &ReviewTimes::platforms}}; }
};

} // namespace morvu
