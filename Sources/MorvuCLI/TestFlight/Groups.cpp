/*
 * Reads the app's testers answer, which carries its groups, and turns a list of groups into a
 * six-column table. read and table are independent: table takes whatever group list it is given.
 */
#include "MorvuCLI/TestFlight/Groups.h"

#include <string>

#include "MorvuCLI/TestFlight/TestFlightPaths.h"

namespace morvu::TestFlightGroups {

Response<TestersPart> read(const Client& client, std::int64_t appId) {
    return client.get<TestersPart>(TestFlightPaths::testers(appId),
                                   {QueryItem{"filter", "all"}});
}

Table table(const std::vector<TesterGroup>& groups) {
    Table out{{"Group", "Kind", "Testers", "Public Link", "Gets New Builds", "Group ID"}, {}};
    for (const auto& group : groups) {
        // A group without a name shows its ID in the Group column, so an unnamed group still has a
        // label.
        out.rows.push_back({
            group.name.value_or(group.groupId),
            group.internal ? "internal" : "external",
            std::to_string(group.testers),
            group.publicLink ? "yes" : "no",
            group.autoDistribution ? "yes" : "no",
            group.groupId,
        });
    }
    return out;
}

} // namespace morvu::TestFlightGroups
