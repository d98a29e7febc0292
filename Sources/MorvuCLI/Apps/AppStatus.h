#pragma once
// The service's answers about apps: the app list, one app's standing (versions at App Review,
// chart positions, ratings, reviews, recent TestFlight builds) and the set-up checks of doctor.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Fields.h"

namespace morvu {

// A version waiting for App Review, in it, or decided by it.
struct ReviewingVersion {
    std::string platform;
    std::optional<std::string> version;
    std::optional<std::string> number; // the build number
    std::string state;                 // waiting, inreview, approved, rejected, withdrawn, or another word
    Moment since;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"platform", &ReviewingVersion::platform},
            Field{"version", &ReviewingVersion::version},
            Field{"number", &ReviewingVersion::number},
            Field{"state", &ReviewingVersion::state},
            Field{"since", &ReviewingVersion::since},
        };
    }
};

// An approved version waiting to go out.
struct ReleaseWaiting {
    std::string platform;
    std::optional<std::string> version;
    std::optional<Moment> releasesAt; // none: it waits for the developer to release it

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"platform", &ReleaseWaiting::platform},
            Field{"version", &ReleaseWaiting::version},
            Field{"releasesAt", &ReleaseWaiting::releasesAt},
        };
    }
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

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"id", &App::id},
            Field{"name", &App::name},
            Field{"bundleId", &App::bundleId},
            Field{"version", &App::version},
            Field{"versionReleasedAt", &App::versionReleasedAt},
            Field{"preLaunch", &App::preLaunch},
            Field{"verified", &App::verified},
            Field{"appReview", &App::appReview},
            Field{"waitingRelease", &App::waitingRelease},
        };
    }
    // Written from the field list.
    Json encode() const { return encodeFields(*this); }
};

// The answer to GET /v1/apps.
struct AppList {
    std::vector<App> apps;

    static constexpr auto wireFields() { return std::tuple{Field{"apps", &AppList::apps}}; }
};

// One chart position.
struct Rank {
    std::string storefront;
    std::string chart;
    std::int64_t rank = 0;               // 1 is the top
    std::optional<std::int64_t> weekAgo; // none: not in that chart a week ago
    WhenTrue isNew;                      // the JSON key is "new"
    std::string platform;                // the chart's device family, such as iphone

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"storefront", &Rank::storefront},
            Field{"chart", &Rank::chart},
            Field{"rank", &Rank::rank},
            Field{"weekAgo", &Rank::weekAgo},
            Field{"new", &Rank::isNew},
            Field{"platform", &Rank::platform},
        };
    }
};

struct Rating {
    double average = 0;
    std::int64_t count = 0;
    std::int64_t countries = 0;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"average", &Rating::average},
            Field{"count", &Rating::count},
            Field{"countries", &Rating::countries},
        };
    }
};

// A recent TestFlight build of the status answer.
struct Build {
    std::string platform;
    std::optional<std::string> version;
    std::string number;
    Moment uploadedAt;
    std::optional<std::string> state;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"platform", &Build::platform},
            Field{"version", &Build::version},
            Field{"number", &Build::number},
            Field{"uploadedAt", &Build::uploadedAt},
            Field{"state", &Build::state},
        };
    }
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

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"app", &AppStatus::app},
            Field{"ranks", &AppStatus::ranks},
            Field{"charts", &AppStatus::charts},
            Field{"countries", &AppStatus::countries},
            Field{"rating", &AppStatus::rating},
            Field{"unreadReviews", &AppStatus::unreadReviews},
            Field{"reviews", &AppStatus::reviews},
            Field{"builds", &AppStatus::builds},
            Field{"testers", &AppStatus::testers},
        };
    }
    // Written from the field list.
    Json encode() const { return encodeFields(*this); }
};

// One set-up check of doctor.
struct Check {
    std::string check; // key, app_manager, reviews, sales, webhook, morvukit, or another key
    WhenTrue ok;
    std::string detail; // for a failed check: what was found, ": ", what to do

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"check", &Check::check},
            Field{"ok", &Check::ok},
            Field{"detail", &Check::detail},
        };
    }
};

// The answer to GET /v1/apps/<id>/doctor.
struct DoctorReport {
    std::vector<Check> checks;

    static constexpr auto wireFields() { return std::tuple{Field{"checks", &DoctorReport::checks}}; }
};

} // namespace morvu
