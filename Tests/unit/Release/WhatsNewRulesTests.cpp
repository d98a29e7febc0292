/*
 * Tests three release rules. whatsNew checks morvu's What's New page for a version on one platform
 * against the page kept in the repository. flags turns each flag the code reads but morvu lacks
 * into an error. reviewTime reports the first review-time entry for the platform. Each case
 * compares the full findings vector.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Release/WhatsNewRules.h"

namespace morvu::WhatsNewRulesTests {
namespace {

using Level = Finding::Level;

Finding warning(std::string rule, std::string message) {
    return Finding{Level::warning, std::move(rule), std::nullopt, std::move(message)};
}

// Every page shares one ID and URL, so cases differ only in platform, version and status.
WhatsNewPage page(std::string platform, std::string version, std::string status) {
    WhatsNewPage p;
    p.id = *UUID::parse("6f1c2d3e-4a5b-4c6d-8e9f-0a1b2c3d4e5f");
    p.platform = std::move(platform);
    p.version = std::move(version);
    p.url = "https://example.com/w";
    p.status = std::move(status);
    return p;
}

TEST(WhatsNewRule, PagesOnThePlatform) {
    const std::string repo = "metadata/releases/1.3/whatsnew.md";
    const Finding notUploaded = warning("whatsnew", repo + " isn't uploaded to morvu: morvu kit whats-new upload " + repo +
                                                        " --version 1.3.");
    // iOS pages for older versions, plus a macOS 1.3 draft that must not count as the iOS 1.3
    // page.
    const std::vector<WhatsNewPage> earlier{page("ios", "1.1", "live"), page("ios", "1.2", "live"),
                                            page("macos", "1.3", "draft")};
    struct Case {
        const char* name;
        std::vector<WhatsNewPage> pages;
        std::optional<std::string> repoPage;
        std::vector<Finding> expected;
    };
    // With a repository page and no iOS 1.3 page, the upload warning replaces the earlier-versions
    // one. Where pages exist, the first entry for the version decides, and "IOS" does not match
    // "ios".
    const std::vector<Case> cases{
        {"no page anywhere, no repo page", {}, std::nullopt, {}},
        {"no page anywhere, a repo page", {}, repo, {notUploaded}},
        {"only another platform's page", {page("macos", "1.3", "live")}, repo, {notUploaded}},
        {"earlier pages only", earlier, std::nullopt,
         {warning("whatsnew", "No What's New page for 1.3, though earlier versions had one.")}},
        {"earlier pages, a repo page", earlier, repo, {notUploaded}},
        {"a draft", {page("ios", "1.3", "draft")}, repo,
         {warning("whatsnew", "The 1.3 What's New page is a draft, so no one sees it: morvu kit whats-new publish 1.3.")}},
        {"published", {page("ios", "1.3", "live")}, std::nullopt, {}},
        {"scheduled", {page("ios", "1.3", "scheduled")}, repo, {}},
        {"first page of the version wins", {page("ios", "1.3", "live"), page("ios", "1.3", "draft")}, std::nullopt, {}},
        {"platform compared exactly", {page("IOS", "1.3", "draft")}, std::nullopt, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ReleaseCheck::whatsNew(c.pages, "1.3", "ios", c.repoPage), c.expected) << c.name;
}

TEST(FlagsRule, OneErrorPerReadInOrder) {
    EXPECT_TRUE(ReleaseCheck::flags({}).empty());
    // Each read is its own error in input order, even for the same flag twice; a name a shell
    // would split is quoted only in the command.
    auto findings = ReleaseCheck::flags({{"beta", "App/B.swift", 12}, {"beta", "App/A.swift", 3}, {"new key;x", "C.swift", 1}});
    std::vector<Finding> expected{
        {Level::error, "flags", std::nullopt,
         "The code reads the flag beta (App/B.swift:12), which morvu doesn't have: morvu kit flags create beta."},
        {Level::error, "flags", std::nullopt,
         "The code reads the flag beta (App/A.swift:3), which morvu doesn't have: morvu kit flags create beta."},
        {Level::error, "flags", std::nullopt,
         "The code reads the flag new key;x (C.swift:1), which morvu doesn't have: morvu kit flags create 'new key;x'."},
    };
    EXPECT_EQ(findings, expected);
}

TEST(ReviewTimeRule, FirstEntryOfThePlatform) {
    // Only the first entry for a platform counts, so the second iOS entry is ignored; 0 reads as
    // about 1 minute and 1440 as about 1 day.
    std::vector<PlatformReviewTimes> times{
        {"macos", ReviewDuration{90}, "slow"},
        {"ios", ReviewDuration{0}, "fast"},
        {"ios", ReviewDuration{5000}, "ignored"},
        {"visionos", ReviewDuration{1440}, "usual"},
    };
    auto note = [](std::string message) {
        return std::vector<Finding>{{Level::note, "reviewtime", std::nullopt, std::move(message)}};
    };
    EXPECT_EQ(ReleaseCheck::reviewTime(times, "ios"), note("App Review on iOS takes about 1 minute now (fast)."));
    EXPECT_EQ(ReleaseCheck::reviewTime(times, "visionos"), note("App Review on visionOS takes about 1 day now (usual)."));
    // A platform with no entry, or an empty list, gives nothing.
    EXPECT_TRUE(ReleaseCheck::reviewTime(times, "tvos").empty());
    EXPECT_TRUE(ReleaseCheck::reviewTime({}, "ios").empty());
}

} // namespace
} // namespace morvu::WhatsNewRulesTests
