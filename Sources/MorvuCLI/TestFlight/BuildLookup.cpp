/*
 * Thin reads of an app's TestFlight builds and groups through the Client, plus the choice of one
 * build from a list. newest picks by upload moment, with an optional platform filter.
 * BuildTarget::resolve reads the build list and hands it to BuildReference::find, returning the
 * match together with the list it came from.
 */
#include "MorvuCLI/TestFlight/BuildLookup.h"

#include <utility>

#include "MorvuCLI/TestFlight/BuildReference.h"
#include "MorvuCLI/TestFlight/TestFlightPaths.h"

namespace morvu {

Response<TestFlightBuilds> builds(const Client& client, std::int64_t appId) {
    return client.get<TestFlightBuilds>(TestFlightPaths::builds(appId));
}

std::vector<BuildGroup> testFlightGroups(const Client& client, std::int64_t appId) {
    // Only the groups vector is kept; the rest of the Response is dropped.
    return client.get<GroupList>(TestFlightPaths::groups(appId)).value.groups;
}

std::optional<ManagedBuild> newest(const std::vector<ManagedBuild>& list, const std::optional<std::string>& platform) {
    const ManagedBuild* best = nullptr;
    for (const auto& build : list) {
        if (platform && build.platform != *platform) continue;
        // Strict less-than keeps the earlier build on a tie, so of two builds uploaded at the same
        // moment the first in the list wins.
        if (!best || best->uploadedAt < build.uploadedAt) best = &build;
    }
    if (!best) return std::nullopt;
    // best points into list, so the build is returned as a copy.
    return *best;
}

BuildTarget::Resolved BuildTarget::resolve(const Client& client, std::int64_t appId) const {
    auto answer = morvu::builds(client, appId);
    const BuildReference reference(build);
    // find returns a reference into answer.value.builds, so the build is copied into found before
    // answer.value is moved into the result.
    ManagedBuild found = reference.find(answer.value.builds, platform);
    return Resolved{appId, std::move(found), std::move(answer.value)};
}

} // namespace morvu
