#include "MorvuCLI/Kit/Kit.h"

namespace morvu {

LatestVersion LatestVersion::decode(const Json& j) {
    LatestVersion v;
    field(j, "version", v.version);
    field(j, "releasedAt", v.releasedAt);
    return v;
}

UpdatePlatform UpdatePlatform::decode(const Json& j) {
    UpdatePlatform p;
    field(j, "platform", p.platform);
    field(j, "latest", p.latest);
    field(j, "minimumVersion", p.minimumVersion);
    return p;
}

MorvuKitApp MorvuKitApp::decode(const Json& j) {
    MorvuKitApp a;
    field(j, "updatesCheckedAt", a.updatesCheckedAt);
    field(j, "experimentsCheckedAt", a.experimentsCheckedAt);
    field(j, "analyticsCheckedAt", a.analyticsCheckedAt);
    field(j, "purchasesCheckedAt", a.purchasesCheckedAt);
    field(j, "flagsCheckedAt", a.flagsCheckedAt);
    field(j, "expandedAnalytics", a.expandedAnalytics);
    field(j, "realTimeAnalytics", a.realTimeAnalytics);
    field(j, "analyticsLevels", a.analyticsLevels);
    field(j, "platforms", a.platforms);
    field(j, "experiments", a.experiments);
    return a;
}

MorvuKitState MorvuKitState::decode(const Json& j) {
    MorvuKitState s;
    field(j, "app", s.app);
    return s;
}

FlagStep FlagStep::decode(const Json& j) {
    FlagStep s;
    field(j, "percent", s.percent);
    field(j, "at", s.at);
    return s;
}

FlagServe FlagServe::decode(const Json& j) {
    FlagServe s;
    field(j, "value", s.value);
    field(j, "otherwise", s.otherwise);
    field(j, "percent", s.percent);
    field(j, "steps", s.steps);
    field(j, "pausedAt", s.pausedAt);
    return s;
}

std::optional<FlagServe::Rollout> FlagServe::rollout(Moment now) const {
    if (!steps || steps->empty()) return std::nullopt;
    for (const auto& step : *steps)
        if (!step.percent || !step.at) return std::nullopt;

    const Moment reference = pausedAt ? *pausedAt : now;
    Rollout position;
    for (auto it = steps->rbegin(); it != steps->rend(); ++it) {
        if (*it->at <= reference) {
            position.percent = *it->percent;
            break;
        }
    }
    if (!pausedAt) {
        for (const auto& step : *steps) {
            if (*step.at > now) {
                position.next = NextStep{*step.percent, *step.at};
                break;
            }
        }
    }
    return position;
}

FeatureFlag FeatureFlag::decode(const Json& j) {
    FeatureFlag f;
    field(j, "key", f.key);
    field(j, "type", f.type);
    field(j, "off", f.off);
    field(j, "serve", f.serve);
    field(j, "testFlight", f.testFlight);
    field(j, "default", f.defaultValue);
    return f;
}

FlagList FlagList::decode(const Json& j) {
    FlagList l;
    field(j, "flags", l.flags);
    return l;
}

} // namespace morvu
