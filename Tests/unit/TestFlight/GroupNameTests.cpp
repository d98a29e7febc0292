#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/TestFlight/GroupName.h"

namespace morvu::GroupNameTests {

namespace {

BuildGroup group(std::string id, std::optional<std::string> name) {
    BuildGroup g;
    g.groupId = std::move(id);
    g.name = std::move(name);
    return g;
}

std::string refusal(const std::string& name, const std::vector<BuildGroup>& groups) {
    try {
        GroupName::id(name, groups);
    } catch (const CLIError& e) {
        EXPECT_EQ(e.kind(), CLIError::Kind::notFound);
        EXPECT_EQ(e.exitCode(), 7);
        return e.description();
    }
    ADD_FAILURE() << name << " matched";
    return {};
}

const std::vector<BuildGroup> crew = {group("g1", "Beta Crew"), group("g2", "QA")};

} // namespace

TEST(GroupName, NamesAGroupByItsIdOrItsNameIgnoringCase) {
    EXPECT_EQ(GroupName::id("beta crew", crew), "g1");
    EXPECT_EQ(GroupName::id("BETA CREW", crew), "g1");
    EXPECT_EQ(GroupName::id("g2", crew), "g2");
    EXPECT_EQ(GroupName::id("qa", crew), "g2");

    // Composed and decomposed letters are one; case folds beyond ASCII.
    const std::vector<BuildGroup> accents = {group("g3", "Caf\u00E9 Testers"), group("g4", "\u00DCBER")};
    EXPECT_EQ(GroupName::id("cafe\u0301 testers", accents), "g3");
    EXPECT_EQ(GroupName::id("CAF\u00C9 TESTERS", accents), "g3");
    EXPECT_EQ(GroupName::id("u\u0308ber", accents), "g4");
}

TEST(GroupName, TheFirstMatchingGroupWins) {
    const std::vector<BuildGroup> twins = {group("g1", "Beta"), group("g2", "BETA"), group("Beta", "Other")};
    EXPECT_EQ(GroupName::id("beta", twins), "g1");
    // The ID of a later group counts only once the earlier groups didn't match by name.
    EXPECT_EQ(GroupName::id("Beta", twins), "g1");
    // IDs compare exactly.
    EXPECT_EQ(refusal("G1", {group("g1", std::nullopt)}), "No group \"G1\". The app's groups: none.");
}

TEST(GroupName, RefusesWhatNamesNoGroup) {
    EXPECT_EQ(refusal("Beta", crew), "No group \"Beta\". The app's groups: \"Beta Crew\", \"QA\".");
    EXPECT_EQ(refusal("Cafe Testers", {group("g3", "Caf\u00E9 Testers")}),
              "No group \"Cafe Testers\". The app's groups: \"Caf\u00E9 Testers\".");
    // A group without a name is named by its ID only, and isn't listed.
    const std::vector<BuildGroup> unnamed = {group("g0", std::nullopt), group("g2", "QA")};
    EXPECT_EQ(GroupName::id("g0", unnamed), "g0");
    EXPECT_EQ(refusal("x", unnamed), "No group \"x\". The app's groups: \"QA\".");
    EXPECT_EQ(refusal("x", {group("g0", std::nullopt)}), "No group \"x\". The app's groups: none.");
    EXPECT_EQ(refusal("x", {}), "No group \"x\". The app's groups: none.");
    // Names from the service reach the terminal without control characters.
    EXPECT_EQ(refusal("x", {group("g9", "Q\x1b[2JA")}), "No group \"x\". The app's groups: \"Q[2JA\".");
}

} // namespace morvu::GroupNameTests
