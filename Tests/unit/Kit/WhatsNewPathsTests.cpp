// The service paths of experiments, update prompts and What's New pages.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Kit/KitPaths.h"
#include "support/PathSegments.h"

namespace morvu::WhatsNewPathsTests {

using test::Inserting;

TEST(KitPagesPaths, FixedPaths) {
    // Fixed paths take the app id and a platform as given. A page's UUID is written in lower case,
    // with its optional suffix added as is.
    EXPECT_EQ(KitPagesPaths::experiments(12), "/v1/apps/12/experiments");
    EXPECT_EQ(KitPagesPaths::updates(12), "/v1/apps/12/updates");
    EXPECT_EQ(KitPagesPaths::updatesMinimum(12, "macos"), "/v1/apps/12/updates/macos/minimum");
    EXPECT_EQ(KitPagesPaths::updatesStrict(12), "/v1/apps/12/updates/strict");
    EXPECT_EQ(KitPagesPaths::updatesLanguage(12), "/v1/apps/12/updates/language");
    EXPECT_EQ(KitPagesPaths::updatesMessages(12), "/v1/apps/12/updates/messages");
    const auto page = UUID::parse("0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D").value();
    EXPECT_EQ(KitPagesPaths::whatsNewPage(12, page, "/testflight"),
              "/v1/apps/12/whatsnew/0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d/testflight");
    EXPECT_EQ(KitPagesPaths::whatsNewPage(12, page), "/v1/apps/12/whatsnew/0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d");
}

TEST(KitPagesPaths, KeysAndVersionsStandAsOneEncodedSegment) {
    // Each builder puts a value between its prefix and suffix, and the helper checks that the
    // escaped value fills exactly that one segment.
    const std::vector<Inserting> paths{
        {[](std::string_view v) { return KitPagesPaths::experiment(12, v); }, "/v1/apps/12/experiments/", ""},
        {[](std::string_view v) { return KitPagesPaths::experimentWinner(12, v); }, "/v1/apps/12/experiments/", "/winner"},
        {[](std::string_view v) { return KitPagesPaths::whatsNewUpload(12, "ios", v); }, "/v1/apps/12/whatsnew/ios/", ""},
    };
    // Unlike a flag key, a slash here is escaped to %2F, as are ? and #, and a typed % becomes
    // %25, so "%2e%2e" can't decode to two dots.
    const test::Segments values{
        {"onboarding", "onboarding"},
        {"2.5", "2.5"},
        {"a/b", "a%2Fb"},
        {"../x?y#z", "..%2Fx%3Fy%23z"},
        {"%2e%2e", "%252e%252e"},
    };
    test::expectOneSegmentEach(paths, values);
}

TEST(KitPagesPaths, RefusesWhatWouldNameAnotherAddress) {
    // Empty text, one or two dots, and any ? or # are refused, and the message names what the
    // value was for.
    for (const char* bad : {"", ".", "..", "a?b", "a#b", "?"})
        EXPECT_EQ(KitPagesPaths::refusal(bad, "an experiment's key"),
                  "\"" + std::string(bad) + "\" can't be an experiment's key: it would name another address at morvu.")
            << bad;
    // A slash is allowed because it is escaped into one segment, and three dots or a typed %2e
    // name no other address.
    for (const char* good : {"onboarding", "a/b", "2.5", "...", "a.b", "%2e"})
        EXPECT_FALSE(KitPagesPaths::refusal(good, "an experiment's key")) << good;
}

} // namespace morvu::WhatsNewPathsTests
