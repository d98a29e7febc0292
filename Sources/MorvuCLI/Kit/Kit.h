#pragma once
// The service's answers about the app-side SDK: its check-ins from the app and the app's feature
// flags, with where a stepped rollout stands. Only read; JSON output prints the answer's body.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Fields.h"
#include "MorvuCLI/Format/JSONValue.h"

namespace morvu {

// The newest version released on the App Store for one platform.
struct LatestVersion {
    std::string version;
    Moment releasedAt;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"version", &LatestVersion::version},
            Field{"releasedAt", &LatestVersion::releasedAt},
        };
    }
};

// One platform's update policy.
struct UpdatePlatform {
    std::string platform; // iphone, ipad, ios, mac, macos, appletv, tvos, visionos, …
    std::optional<LatestVersion> latest; // absent: not on the App Store yet
    std::optional<std::string> minimumVersion;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"platform", &UpdatePlatform::platform},
            Field{"latest", &UpdatePlatform::latest},
            Field{"minimumVersion", &UpdatePlatform::minimumVersion},
        };
    }
};

// An experiment the SDK reports running. Nothing of it is read: any JSON value counts as one.
struct RunningExperiment {
    static RunningExperiment decode(const Json&) { return {}; }
};

// Which of the SDK's products have checked in from the app, and when.
struct MorvuKitApp {
    std::optional<Moment> updatesCheckedAt;
    std::optional<Moment> experimentsCheckedAt;
    std::optional<Moment> analyticsCheckedAt;
    std::optional<Moment> purchasesCheckedAt;
    std::optional<Moment> flagsCheckedAt;
    WhenTrue expandedAnalytics;
    WhenTrue realTimeAnalytics;
    std::optional<std::vector<std::string>> analyticsLevels;
    std::vector<UpdatePlatform> platforms;
    std::vector<RunningExperiment> experiments; // only counted

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"updatesCheckedAt", &MorvuKitApp::updatesCheckedAt},
            Field{"experimentsCheckedAt", &MorvuKitApp::experimentsCheckedAt},
            Field{"analyticsCheckedAt", &MorvuKitApp::analyticsCheckedAt},
            Field{"purchasesCheckedAt", &MorvuKitApp::purchasesCheckedAt},
            Field{"flagsCheckedAt", &MorvuKitApp::flagsCheckedAt},
            Field{"expandedAnalytics", &MorvuKitApp::expandedAnalytics},
            Field{"realTimeAnalytics", &MorvuKitApp::realTimeAnalytics},
            Field{"analyticsLevels", &MorvuKitApp::analyticsLevels},
            Field{"platforms", &MorvuKitApp::platforms},
            Field{"experiments", &MorvuKitApp::experiments},
        };
    }
};

struct MorvuKitState {
    MorvuKitApp app;

    static constexpr auto wireFields() { return std::tuple{Field{"app", &MorvuKitState::app}}; }
};

// One step of a stepped rollout; a step without both fields leaves the rollout without a position.
struct FlagStep {
    std::optional<std::int64_t> percent;
    std::optional<Moment> at;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"percent", &FlagStep::percent},
            Field{"at", &FlagStep::at},
        };
    }
};

// What a flag serves in one place (the App Store, or TestFlight).
struct FlagServe {
    // Where a stepped rollout stands: the share served now and the step that comes next.
    struct NextStep {
        std::int64_t percent = 0;
        Moment at;
        bool operator==(const NextStep&) const = default;
    };
    struct Rollout {
        std::int64_t percent = 0;
        std::optional<NextStep> next; // none while paused or when no step is ahead
        bool operator==(const Rollout&) const = default;
    };

    JSONValue value; // required; a JSON null is the null value
    std::optional<JSONValue> otherwise;
    std::optional<std::int64_t> percent; // absent: everyone gets `value`
    std::optional<std::vector<FlagStep>> steps; // present, even empty: a stepped rollout
    std::optional<Moment> pausedAt;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"value", &FlagServe::value},
            Field{"otherwise", &FlagServe::otherwise},
            Field{"percent", &FlagServe::percent},
            Field{"steps", &FlagServe::steps},
            Field{"pausedAt", &FlagServe::pausedAt},
        };
    }

    // The share of the last step begun at the reference moment (`pausedAt` while paused, else
    // `now`; a step counts from its moment exactly), 0 before the first; and the first step after
    // `now` unless paused. Steps are taken in the service's order, never sorted. None without
    // steps, or when a step lacks its share or its moment.
    std::optional<Rollout> rollout(Moment now) const;
};

struct FeatureFlag {
    std::string key;
    std::string type; // bool, string, number, json; other words pass unchanged
    WhenTrue off;
    FlagServe serve; // the App Store serving
    std::optional<FlagServe> testFlight; // absent: TestFlight gets the App Store's serving
    std::optional<JSONValue> defaultValue; // the member "default"; a JSON null reads as absent

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"key", &FeatureFlag::key},
            Field{"type", &FeatureFlag::type},
            Field{"off", &FeatureFlag::off},
            Field{"serve", &FeatureFlag::serve},
            Field{"testFlight", &FeatureFlag::testFlight},
            Field{"default", &FeatureFlag::defaultValue},
        };
    }
};

struct FlagList {
    std::vector<FeatureFlag> flags;

    static constexpr auto wireFields() { return std::tuple{Field{"flags", &FlagList::flags}}; }
};

} // namespace morvu
