/*
 * Checks the follow-up commands suggested for a version: a map from action name to a full command
 * line built from the version string, platform and app ID. The state word and flags decide which
 * actions appear. A live version with an active or paused phased release gets only phased-release
 * commands.
 */
#include <gtest/gtest.h>

#include "MorvuCLI/Versions/VersionNext.h"

namespace VersionNextTests {

using Commands = morvu::Next::Commands;
namespace NextFor = morvu::NextFor;

namespace {

// Builds the model directly, without JSON, leaving every flag at its default so each case sets
// only what it tests.
morvu::StoreVersion version(std::string state, std::string platform = "ios") {
    morvu::StoreVersion v;
    v.versionId = "v1";
    v.version = "2.1";
    v.platform = std::move(platform);
    v.state = std::move(state);
    return v;
}

} // namespace

TEST(NextVersion, ByState) {
    auto editable = version("prepareforsubmission", "macos");
    editable.editable = true;
    // An editable version gets check, pushListing and submit. --platform appears for macos, while
    // the ios cases below omit it.
    EXPECT_EQ(NextFor::version(editable, 1), (Commands{
                                              {"check", "morvu release check 2.1 --platform macos --app 1"},
                                              {"pushListing", "morvu metadata push 2.1 --platform macos --app 1"},
                                              {"submit", "morvu submit send 2.1 --platform macos --app 1"},
                                          }));
    editable.deletable = true;
    // delete joins the map only once the version is also editable.
    EXPECT_EQ(NextFor::version(editable, 1).at("delete"), "morvu versions delete 2.1 --platform macos --app 1");

    // deletable alone suggests nothing: deleting goes with editing
    auto deletable = version("prepareforsubmission");
    deletable.deletable = true;
    EXPECT_TRUE(NextFor::version(deletable, 1).empty());

    // In review offers only cancel, without the version number. readyforreview offers submit, and
    // pendingdeveloperrelease offers release now, without a version. readyfordistribution offers
    // nothing.
    auto inReview = version("inreview");
    inReview.inReview = true;
    EXPECT_EQ(NextFor::version(inReview, 1), (Commands{{"cancel", "morvu submit cancel 2.1 --app 1"}}));
    EXPECT_EQ(NextFor::version(version("readyforreview"), 1), (Commands{{"submit", "morvu submit send 2.1 --app 1"}}));
    EXPECT_EQ(NextFor::version(version("pendingdeveloperrelease"), 1), (Commands{{"release", "morvu release now --app 1"}}));
    EXPECT_TRUE(NextFor::version(version("readyfordistribution"), 1).empty());

    // a version string from the service is quoted when it needs it
    auto odd = version("readyforreview");
    odd.version = "2.1 beta";
    EXPECT_EQ(NextFor::version(odd, 1).at("submit"), "morvu submit send '2.1 beta' --app 1");
}

// With live and an active or paused phase, the phased commands replace the whole map, dropping the
// cancel and editing commands the other flags would add. Once the phase is complete, the ordinary
// suggestions return, including cancel for the in-review flag.
TEST(NextVersion, PhasedReleaseReplacesTheMap) {
    auto live = version("readyfordistribution");
    live.live = true;
    live.inReview = true;
    live.editable = true;
    live.phased = morvu::StorePhasedRelease{"active"};
    EXPECT_EQ(NextFor::version(live, 1), (Commands{{"pause", "morvu release phased pause --app 1"},
                                                {"complete", "morvu release phased complete --app 1"}}));
    live.phased->state = "paused";
    EXPECT_EQ(NextFor::version(live, 1), (Commands{{"resume", "morvu release phased resume --app 1"},
                                                {"complete", "morvu release phased complete --app 1"}}));
    live.phased->state = "complete";
    EXPECT_EQ(NextFor::version(live, 1).count("cancel"), 1u);
    EXPECT_EQ(NextFor::version(live, 1).count("complete"), 0u);
    // not live: the phased state does not count
    live.live = false;
    live.phased->state = "active";
    EXPECT_EQ(NextFor::version(live, 1).count("pause"), 0u);
}

} // namespace VersionNextTests
