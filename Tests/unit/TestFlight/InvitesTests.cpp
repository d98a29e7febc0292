/*
 * Checks inviteBatches, which gathers testers into batches by the sorted set of group IDs each
 * will join, cuts every set into batches of at most fifty, and gives each batch a JSON body. A row
 * with no groups of its own takes the --group names. Names match groups by ID or by name
 * regardless of case. Any row that can't be placed stops the whole plan with a CLIError.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/TestFlight/Invites.h"

namespace morvu::InvitesTests {
namespace {

using Row = TestersCSV::Row;
using Texts = std::vector<std::string>;

// The third group has no name, so it can be named only by its ID and is shown by its ID.
std::vector<BuildGroup> appGroups() {
    std::vector<BuildGroup> groups(3);
    groups[0].groupId = "g-b";
    groups[0].name = "Beta";
    groups[1].groupId = "g-a";
    groups[1].name = "Alpha";
    groups[2].groupId = "g-c"; // no name
    return groups;
}

// A row with no names and no groups of its own, so it depends on the --group list.
Row typed(std::string email) { return Row{std::nullopt, std::nullopt, std::move(email), {}}; }

} // namespace

// 120 rows in one set give 50, 50 and 20 in their original order, so row 50 opens the second
// batch. "beta" matches Beta whatever its case.
TEST(Invites, CutsEachSetIntoBatchesOfFifty) {
    std::vector<Row> rows;
    for (int i = 0; i < 120; ++i) rows.push_back(typed("t" + std::to_string(i) + "@example.com"));
    const auto batches = inviteBatches(rows, {"beta"}, appGroups());
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].rows.size(), 50u);
    EXPECT_EQ(batches[1].rows.size(), 50u);
    EXPECT_EQ(batches[2].rows.size(), 20u);
    EXPECT_EQ(batches[1].rows.front().email, "t50@example.com");
    EXPECT_EQ(batches[2].rows.back().email, "t119@example.com");
    for (const auto& batch : batches) {
        EXPECT_EQ(batch.groupIds, Texts{"g-b"});
        EXPECT_EQ(batch.groupNames, Texts{"Beta"});
    }
}

// The typed rows take {Beta, Alpha}, Ann names them in the other order and bob in other cases, so
// all four resolve to {g-a, g-b}, sorted by ID with names following. Lee names the unnamed group
// by its ID.
TEST(Invites, GroupsRowsByTheirSortedSetOfGroups) {
    const std::vector<Row> rows{
        typed("cli@example.com"),
        Row{"Ann", std::nullopt, "ann@example.com", {"Beta", "Alpha"}},
        Row{std::nullopt, "Lee", "lee@example.com", {"g-c"}},
        Row{std::nullopt, std::nullopt, "bob@example.com", {"alpha", "BETA"}},
        typed("cli@example.com"),
    };
    const auto batches = inviteBatches(rows, {"Beta", "Alpha"}, appGroups());
    ASSERT_EQ(batches.size(), 2u);
    // the typed addresses and the CSV rows naming the same two groups share one set, in gathering order
    EXPECT_EQ(batches[0].groupIds, (Texts{"g-a", "g-b"}));
    EXPECT_EQ(batches[0].groupNames, (Texts{"Alpha", "Beta"}));
    // The repeated address is kept twice.
    EXPECT_EQ(batches[0].emails(), (Texts{"cli@example.com", "ann@example.com", "bob@example.com", "cli@example.com"}));
    EXPECT_EQ(batches[1].groupIds, Texts{"g-c"});
    EXPECT_EQ(batches[1].groupNames, Texts{"g-c"});
    // The body leaves out absent first and last names.
    EXPECT_EQ(JsonText::body(batches[0].body()),
              R"({"groups":["g-a","g-b"],"testers":[{"email":"cli@example.com"},{"email":"ann@example.com","firstName":"Ann"},)"
              R"({"email":"bob@example.com"},{"email":"cli@example.com"}]})");
    EXPECT_EQ(JsonText::body(batches[1].body()), R"({"groups":["g-c"],"testers":[{"email":"lee@example.com","lastName":"Lee"}]})");
}

// The first row is fine, yet the call throws and returns no batches. A row with no group is a
// usage error, and an unknown group is notFound. With no rows there is nothing to plan, so the
// result is empty and not an error.
TEST(Invites, RefusesBeforeAnythingIsPlanned) {
    // a row with no group of its own and no --group, even after good rows
    try {
        inviteBatches({Row{std::nullopt, std::nullopt, "ok@example.com", {"Beta"}}, typed("lost@example.com")}, {}, appGroups());
        ADD_FAILURE() << "planned a row without a group";
    } catch (const CLIError& e) {
        EXPECT_EQ(e.kind(), CLIError::Kind::usage);
        EXPECT_EQ(e.description(), "lost@example.com has no group: give --group.");
    }
    // a group the app doesn't have
    try {
        inviteBatches({typed("a@example.com")}, {"Gamma"}, appGroups());
        ADD_FAILURE() << "planned an unknown group";
    } catch (const CLIError& e) {
        EXPECT_EQ(e.kind(), CLIError::Kind::notFound);
    }
    EXPECT_TRUE(inviteBatches({}, {}, appGroups()).empty());
}

} // namespace morvu::InvitesTests
