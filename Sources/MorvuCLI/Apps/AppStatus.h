#pragma once
// The service's answers about apps: the app list, one app's standing (versions at App Review,
// chart positions, ratings, reviews, recent TestFlight builds) and the set-up checks of doctor.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"

namespace morvu {

// A version waiting for App Review, in it, or decided by it.
struct ReviewingVersion {
    std::string platform;
    std::optional<std::string> version;
    std::optional<std::string> number; // the build number
    std::string state;                 // waiting, inreview, approved, rejected, withdrawn, or another word
    Moment since;

    static ReviewingVersion decode(const Json& j);
    Json encode() const;
};

// An approved version waiting to go out.
struct ReleaseWaiting {
    std::string platform;
    std::optional<std::string> version;
    std::optional<Moment> releasesAt; // none: it waits for the developer to release it

    static ReleaseWaiting decode(const Json& j);
    Json encode() const;
};

// One app of the account.
struct App {
    std::int64_t id = 0; // the App Store ID
    std::string name;
    std::string bundleId;
    std::optional<std::string> version; // the version on the App Store
    std::optional<Moment> versionReleasedAt;
    WhenTrue preLaunch;
    WhenTrue verified;
    std::vector<ReviewingVersion> appReview;
    std::vector<ReleaseWaiting> waitingRelease;

    static App decode(const Json& j);
    Json encode() const;
};

// The answer to GET /v1/apps.
struct AppList {
    std::vector<App> apps;

    static AppList decode(const Json& j);
    Json encode() const;
};

// One chart position.
struct Rank {
    std::string storefront;
    std::string chart;
    std::int64_t rank = 0;               // 1 is the top
    std::optional<std::int64_t> weekAgo; // none: not in that chart a week ago
    WhenTrue isNew;                      // the JSON key is "new"
    std::string platform;                // the chart's device family, such as iphone

    static Rank decode(const Json& j);
    Json encode() const;
};

struct Rating {
    double average = 0;
    std::int64_t count = 0;
    std::int64_t countries = 0;

    static Rating decode(const Json& j);
    Json encode() const;
};

// A recent TestFlight build of the status answer.
struct Build {
    std::string platform;
    std::optional<std::string> version;
    std::string number;
    Moment uploadedAt;
    std::optional<std::string> state;

    static Build decode(const Json& j);
    Json encode() const;
};

// The answer to GET /v1/apps/<id>/status.
struct AppStatus {
    App app;
    std::vector<Rank> ranks;
    std::int64_t charts = 0;
    std::int64_t countries = 0;
    std::optional<Rating> rating;
    std::int64_t unreadReviews = 0;
    std::int64_t reviews = 0;
    std::optional<std::vector<Build>> builds;
    std::optional<std::int64_t> testers;

    static AppStatus decode(const Json& j);
    Json encode() const;
};

// One set-up check of doctor.
struct Check {
    std::string check; // key, app_manager, reviews, sales, webhook, morvukit, or another key
    WhenTrue ok;
    std::string detail; // for a failed check: what was found, ": ", what to do

    static Check decode(const Json& j);
    Json encode() const;
};

// The answer to GET /v1/apps/<id>/doctor.
struct DoctorReport {
    std::vector<Check> checks;

    static DoctorReport decode(const Json& j);
    Json encode() const;
};

} // namespace morvu
