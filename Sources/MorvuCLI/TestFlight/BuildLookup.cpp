#include "MorvuCLI/TestFlight/BuildLookup.h"

#include <utility>

#include "MorvuCLI/TestFlight/BuildReference.h"

namespace morvu {

std::string testFlightPath(std::int64_t appId, std::string_view rest) {
    std::string path = "/v1/apps/" + std::to_string(appId) + "/testflight";
    if (!rest.empty()) path += "/" + std::string(rest);
    return path;
}

Response<TestFlightBuilds> builds(const Client& client, std::int64_t appId) {
    return client.get<TestFlightBuilds>(testFlightPath(appId, "builds"));
}

std::vector<BuildGroup> testFlightGroups(const Client& client, std::int64_t appId) {
    return client.get<GroupList>(testFlightPath(appId, "groups")).value.groups;
}

std::optional<ManagedBuild> newest(const std::vector<ManagedBuild>& list, const std::optional<std::string>& platform) {
    const ManagedBuild* best = nullptr;
    for (const auto& build : list) {
        if (platform && build.platform != *platform) continue;
        if (!best || best->uploadedAt < build.uploadedAt) best = &build;
    }
    if (!best) return std::nullopt;
    return *best;
}

std::string buildPath(std::int64_t appId, const std::string& buildId) {
    return testFlightPath(appId, "builds/") + Client::segment(buildId);
}

BuildTarget::Resolved BuildTarget::resolve(const Client& client, std::int64_t appId) const {
    auto answer = morvu::builds(client, appId);
    const BuildReference reference(build);
    ManagedBuild found = reference.find(answer.value.builds, platform);
    return Resolved{appId, std::move(found), std::move(answer.value)};
}

} // namespace morvu
