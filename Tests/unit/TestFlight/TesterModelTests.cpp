/*
 * Checks decoding, through the support read helper, of a tester page with its groups and testers,
 * and of an invite result, and checks that expectRefused rejects malformed input. The tests pin
 * which keys are required: group and tester ids, the tester's group list, and the page's groups,
 * testers and total. Optional keys that are missing or null read as absent or false, unknown keys
 * are ignored, and counts must be whole numbers.
 */
#include <gtest/gtest.h>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/TestFlight/TesterModels.h"
#include "support/Decoding.h"

namespace morvu::TesterModelTests {

using morvu::test::expectRefused;
using morvu::test::read;

TEST(TesterModels, ReadsAPageAsTheServiceSendsIt) {
    // The JSON key auto fills the field autoDistribution, and the first group's extra key is
    // ignored rather than refused.
    auto page = read<TestersPart>(R"({
        "filter": "all",
        "groups": [
            {"groupId": "g1", "name": "Team", "internal": true, "morvu": true, "testers": 1234,
             "publicLink": true, "auto": {"since": "2026-03-01T09:00:00Z", "refused": "no"}, "extra": 1},
            {"groupId": "g2", "testers": 0}
        ],
        "testers": [
            {"testerId": "t1", "firstName": "Ada", "lastName": "Lovelace", "email": "ada@example.com",
             "publicLink": false, "state": "installed", "groupIds": ["g1", "g2"], "sessions": 7},
            {"testerId": "t2", "groupIds": []}
        ],
        "next": "c2",
        "total": 2
    })");
    EXPECT_EQ(page.filter, "all");
    EXPECT_EQ(page.next, "c2");
    EXPECT_EQ(page.total, 2);
    ASSERT_EQ(page.groups.size(), 2u);
    const auto& team = page.groups[0];
    EXPECT_EQ(team.name, "Team");
    EXPECT_TRUE(team.internal && team.morvu && team.publicLink);
    EXPECT_EQ(team.testers, 1234);
    // auto came as an object with its since date, so the optional holds a value, and
    // IsoDate::format gives that date back in the same UTC form.
    ASSERT_TRUE(team.autoDistribution);
    EXPECT_EQ(IsoDate::format(team.autoDistribution->since), "2026-03-01T09:00:00Z");
    EXPECT_EQ(team.autoDistribution->refused, "no");

    // The second group gave only its id and tester count: it has no name, and each flag falls back
    // to false.
    const auto& bare = page.groups[1];
    EXPECT_FALSE(bare.name);
    EXPECT_FALSE(bare.internal || bare.morvu || bare.publicLink);
    EXPECT_FALSE(bare.autoDistribution);

    ASSERT_EQ(page.testers.size(), 2u);
    const auto& ada = page.testers[0];
    EXPECT_EQ(ada.email, "ada@example.com");
    EXPECT_EQ(ada.state, "installed");
    EXPECT_EQ(ada.groupIds, (std::vector<std::string>{"g1", "g2"}));
    EXPECT_EQ(ada.sessions, 7);
    // A tester with only an id and an empty groupIds list has every optional absent and publicLink
    // false.
    const auto& t2 = page.testers[1];
    EXPECT_FALSE(t2.firstName || t2.lastName || t2.email || t2.state || t2.sessions);
    EXPECT_FALSE(t2.publicLink);
    EXPECT_TRUE(t2.groupIds.empty());
}

TEST(TesterModels, NullsReadAsAbsentOrFalse) {
    // An explicit null on an optional key decodes the same as a missing key, with no error.
    auto g = read<TesterGroup>(R"({"groupId": "g", "testers": 1, "internal": null, "morvu": null,
                                   "publicLink": null, "auto": null, "name": null})");
    EXPECT_FALSE(g.internal || g.morvu || g.publicLink);
    EXPECT_FALSE(g.name || g.autoDistribution);
    auto t = read<Tester>(R"({"testerId": "t", "groupIds": ["g"], "publicLink": null, "email": null,
                              "sessions": null, "state": null})");
    EXPECT_FALSE(t.publicLink);
    EXPECT_FALSE(t.email || t.sessions || t.state);
}

TEST(TesterModels, RefusesWhatTheReaderCannotTrust) {
    // These valid group and tester parts are combined with one broken part in each case below, so
    // each refusal can only come from that part.
    const char* group = R"("groups": [{"groupId": "g", "testers": 1}])";
    const char* tester = R"("testers": [{"testerId": "t", "groupIds": []}])";
    // A null total is refused even though nulls elsewhere read as absent, because total is
    // required and must be a whole number.
    for (const std::string& text : std::vector<std::string>{
             // a group's flag of the wrong type, or auto without its date
             std::string(R"({"groups": [{"groupId": "g", "testers": 1, "internal": "yes"}], )") + tester + R"(, "total": 1})",
             std::string(R"({"groups": [{"groupId": "g", "testers": 1, "auto": {}}], )") + tester + R"(, "total": 1})",
             std::string(R"({"groups": [{"testers": 1}], )") + tester + R"(, "total": 1})",
             std::string(R"({"groups": [{"groupId": "g", "testers": 1.5}], )") + tester + R"(, "total": 1})",
             // a tester without groupIds, or with a text for sessions
             std::string("{") + group + R"(, "testers": [{"testerId": "t"}], "total": 1})",
             std::string("{") + group + R"(, "testers": [{"testerId": "t", "groupIds": [], "sessions": "3"}], "total": 1})",
             std::string("{") + group + R"(, "testers": [{"groupIds": []}], "total": 1})",
             // the page without groups, testers or total, or a fractional total
             std::string("{") + tester + R"(, "total": 1})",
             std::string("{") + group + R"(, "total": 1})",
             std::string("{") + group + ", " + tester + "}",
             std::string("{") + group + ", " + tester + R"(, "total": 1.5})",
             std::string("{") + group + ", " + tester + R"(, "total": null})",
         })
        expectRefused<TestersPart>(text);
}

// Both lists are optional, but each refused entry needs its reason, and invited must be an array
// rather than one string.
TEST(TesterModels, ReadsAnInviteResult) {
    // An empty object gives neither list.
    auto empty = read<Invited>("{}");
    EXPECT_FALSE(empty.invited || empty.refused);
    auto both = read<Invited>(R"({"invited": ["a@example.com"],
                                  "refused": [{"email": "b@example.com", "reason": "Already a tester."}]})");
    ASSERT_TRUE(both.invited && both.refused);
    EXPECT_EQ(*both.invited, std::vector<std::string>{"a@example.com"});
    ASSERT_EQ(both.refused->size(), 1u);
    EXPECT_EQ(both.refused->at(0).reason, "Already a tester.");
    expectRefused<Invited>(R"({"refused": [{"email": "b@example.com"}]})");
    expectRefused<Invited>(R"({"invited": "a@example.com"})");
}

} // namespace morvu::TesterModelTests
