/*
 * Checks TestFlightText::groups, one aligned line per group with dimmed notes, and
 * TestFlightGroups::table, the spreadsheet cells, against four groups decoded from JSON. The name
 * column falls back to the group ID when a group has no name. A null `internal` reads as external,
 * and notes appear only when a group has something to note.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/TestFlight/Groups.h"
#include "MorvuCLI/TestFlight/GroupsText.h"
#include "support/Decoding.h"
#include "support/Moments.h"
#include "support/UserZone.h"

namespace morvu::GroupsTextTests {
namespace {

using morvu::test::read;
using Lines = std::vector<std::string>;

using morvu::test::at;

// Beta: external, one tester, a public link, each new build since March; an unnamed internal
// group of morvu's with 1,234 testers; QA with nothing to note; Old, distributed since last year.
const TestersPart part = read<TestersPart>(R"({
    "groups": [
        {"groupId": "g-1", "name": "Beta", "testers": 1, "publicLink": true, "internal": null,
         "auto": {"since": "2026-03-05T12:00:00Z", "refused": "no webhook"}},
        {"groupId": "g-2", "internal": true, "morvu": true, "testers": 1234},
        {"groupId": "g-3", "name": "QA", "testers": 0},
        {"groupId": "g-4", "name": "Old", "testers": 12, "auto": {"since": "2025-12-31T12:00:00Z"}}],
    "testers": [], "total": 0})");

// The date in "since" drops its year when it falls in the same year as `now` and keeps it
// otherwise. Tester counts are right-aligned with separators, and 1 reads "tester".
TEST(GroupsText, OneAlignedLinePerGroupWithItsNotes) {
    test::UserZone zone("America/Los_Angeles");
    const auto now = at("2026-06-01T12:00:00Z");
    EXPECT_EQ(TestFlightText::groups(part.groups, TextStyle{false}, now),
              (Lines{
                  "Beta  external      1 tester   public link \u00B7 each new build since Mar 5",
                  "g-2   internal  1,234 testers  morvu's group",
                  "QA    external      0 testers",
                  "Old   external     12 testers  each new build since Dec 31, 2025",
              }));
    // No groups give no lines at all, not even a header.
    EXPECT_TRUE(TestFlightText::groups({}, TextStyle{false}, now).empty());
}

// Cut to one group so the columns take that group's widths. The control characters in the name are
// removed, and only the notes are wrapped in dim.
TEST(GroupsText, NotesAreDimmedAndNamesCannotStyleTheTerminal) {
    test::UserZone zone("America/Los_Angeles");
    auto groups = part.groups;
    groups.resize(1);
    groups[0].name = "Be\x1b]0;owned\x07ta\x1b[2J";
    const auto lines = TestFlightText::groups(groups, TextStyle{true}, at("2026-06-01T12:00:00Z"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(TextStyle::forTerminal(lines[0]), "Be]0;ownedta[2J  external  1 tester  \x1b[2mpublic link \u00B7 each new build since Mar "
                        "5\x1b[22m");
}

// Counts appear without separators and flags as yes or no. Beta still reads yes under "Gets New
// Builds" even though its `auto` has a `refused` reason.
TEST(GroupsTable, CellsForSpreadsheets) {
    const auto table = TestFlightGroups::table(part.groups);
    EXPECT_EQ(table.header, (Lines{"Group", "Kind", "Testers", "Public Link", "Gets New Builds", "Group ID"}));
    ASSERT_EQ(table.rows.size(), 4u);
    EXPECT_EQ(table.rows[0], (Lines{"Beta", "external", "1", "yes", "yes", "g-1"}));
    EXPECT_EQ(table.rows[1], (Lines{"g-2", "internal", "1234", "no", "no", "g-2"}));
    EXPECT_EQ(table.rows[2], (Lines{"QA", "external", "0", "no", "no", "g-3"}));
}

} // namespace
} // namespace morvu::GroupsTextTests
