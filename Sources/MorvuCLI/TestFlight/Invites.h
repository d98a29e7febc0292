#pragma once
// Inviting testers: the rows to invite grouped by the exact set of groups they go to, and each
// set cut into requests of at most 50 addresses. Everything is checked while planning, so a row
// without a group or a group name the app lacks stops the command before any invite is sent.
#include <cstddef>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/TestFlight/Builds.h"
#include "MorvuCLI/TestFlight/TestersCsv.h"

namespace morvu {

struct InviteBatch {
    static constexpr std::size_t most = 50;

    std::vector<std::string> groupIds;   // sorted by code point
    std::vector<std::string> groupNames; // for people, in the order of the IDs
    std::vector<TestersCSV::Row> rows;   // 1 to 50, in gathering order

    std::vector<std::string> emails() const;
    // {"groups": [...], "testers": [{"email", "firstName"?, "lastName"?}]}
    Body body() const;
};

// The batches to send, set by set in the order of each set's first row. A row's own groups
// replace `groupOption` whole. Throws the usage CLIError "<email> has no group: give --group."
// for a row with neither, and GroupName's not-found error for a name that names no group.
std::vector<InviteBatch> inviteBatches(const std::vector<TestersCSV::Row>& rows,
                                       const std::vector<std::string>& groupOption,
                                       const std::vector<BuildGroup>& groups);

} // namespace morvu
