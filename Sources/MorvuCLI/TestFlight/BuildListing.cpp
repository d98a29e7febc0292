/*
 * Turns a TestFlight build list into a Table for CSV and Markdown. It first maps each group's ID
 * to a display name, then walks the builds in list order, skipping builds on other platforms. Each
 * remaining build becomes one row, with ISO dates and its group names joined by commas.
 */
#include "MorvuCLI/TestFlight/BuildListing.h"

#include <map>

#include "MorvuCLI/Core/Json.h"

namespace morvu::BuildListing {

Table rows(const TestFlightBuilds& list, const std::optional<std::string>& platform) {
    std::map<std::string, std::string> names;
    // emplace keeps the first entry for a repeated group ID, so a later group with the same ID
    // doesn't rename it.
    for (const auto& group : list.groups) names.emplace(group.groupId, group.name ? *group.name : group.groupId);

    Table table;
    table.header = {"Platform", "Version", "Build", "State", "Uploaded", "Expires", "Groups", "Build ID"};
    for (const auto& build : list.builds) {
        if (platform && build.platform != *platform) continue;
        std::string groups;
        for (const auto& id : build.groupIds) {
            auto found = names.find(id);
            if (found == names.end()) continue;
            // The separator goes only between names, so a build whose IDs are all unknown gets an
            // empty Groups cell.
            if (!groups.empty()) groups += ", ";
            groups += found->second;
        }
        table.rows.push_back({build.platform, build.version.value_or(""), build.number, build.state,
                              IsoDate::format(build.uploadedAt), IsoDate::format(build.expiresAt), groups,
                              build.buildId});
    }
    return table;
}

} // namespace morvu::BuildListing
