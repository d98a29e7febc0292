/*
 * Plans tester invitations. inviteBatches resolves each row's group names to IDs, buckets rows by
 * their sorted ID set, then cuts each bucket into InviteBatch chunks of at most InviteBatch::most
 * rows. Each batch carries the IDs for the request, the names for messages, and its rows; emails
 * lists the rows' addresses and body builds the request JSON. Every check throws before any batch
 * is returned, so an error leaves no partial plan.
 */
#include "MorvuCLI/TestFlight/Invites.h"

#include <algorithm>
#include <map>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/TestFlight/GroupName.h"

namespace morvu {

std::vector<std::string> InviteBatch::emails() const {
    std::vector<std::string> out;
    out.reserve(rows.size());
    for (const auto& row : rows) out.push_back(row.email);
    return out;
}

Body InviteBatch::body() const {
    Body testers = Body::array();
    for (const auto& row : rows) {
        Body tester{{"email", row.email}};
        // Name fields are left out of a tester's JSON when absent rather than sent as null.
        if (row.firstName) tester["firstName"] = *row.firstName;
        if (row.lastName) tester["lastName"] = *row.lastName;
        testers.push_back(std::move(tester));
    }
    return Body{{"groups", groupIds}, {"testers", std::move(testers)}};
}

std::vector<InviteBatch> inviteBatches(const std::vector<TestersCSV::Row>& rows,
                                       const std::vector<std::string>& groupOption,
                                       const std::vector<BuildGroup>& groups) {
    // Every row is placed before anything is sent, sets kept in the order they first appear.
    std::vector<std::vector<std::string>> order;
    std::map<std::vector<std::string>, std::vector<TestersCSV::Row>> sets;
    for (const auto& row : rows) {
        // A row's own groups take the place of the --group option entirely; they are not added to
        // it.
        const auto& names = row.groups.empty() ? groupOption : row.groups;
        if (names.empty())
            throw CLIError(CLIError::Kind::usage, Unicode::onOneLine(row.email) + " has no group: give --group.");
        std::vector<std::string> ids;
        ids.reserve(names.size());
        for (const auto& name : names) ids.push_back(GroupName::id(name, groups));
        // Sorting makes the set key independent of order: rows naming "Beta, Alpha" and "Alpha,
        // Beta" land in one set. Duplicates are kept, so a row naming a group twice forms a set of
        // its own.
        std::sort(ids.begin(), ids.end());
        auto [at, added] = sets.try_emplace(ids);
        // order records first appearance because the map itself iterates in key order.
        if (added) order.push_back(ids);
        at->second.push_back(row);
    }

    std::vector<InviteBatch> batches;
    for (const auto& ids : order) {
        std::vector<std::string> names;
        names.reserve(ids.size());
        for (const auto& id : ids) {
            auto group = std::find_if(groups.begin(), groups.end(), [&id](const BuildGroup& g) { return g.groupId == id; });
            // An ID whose group has no name shows as the ID itself.
            names.push_back(group != groups.end() && group->name ? *group->name : id);
        }
        const auto& members = sets.at(ids);
        // For example, 120 rows in one set give batches of 50, 50 and 20, each with the same IDs
        // and names.
        for (std::size_t from = 0; from < members.size(); from += InviteBatch::most) {
            InviteBatch batch;
            batch.groupIds = ids;
            batch.groupNames = names;
            const std::size_t to = std::min(members.size(), from + InviteBatch::most);
            batch.rows.assign(members.begin() + static_cast<std::ptrdiff_t>(from),
                              members.begin() + static_cast<std::ptrdiff_t>(to));
            batches.push_back(std::move(batch));
        }
    }
    return batches;
}

} // namespace morvu
