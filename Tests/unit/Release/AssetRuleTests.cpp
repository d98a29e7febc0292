/*
 * Tests ReleaseCheck::assets, the release rule that checks asset folders against a catalog of
 * specs. One overload takes the kinds present, either the catalog or the CLIError that ended its
 * fetch, and a scanner called once per kind. It turns each scan's problems into errors and its
 * notes into notes under the kind's word. If the catalog was refused, it instead reports one note
 * naming every kind. The other overload scans a repository folder itself, optionally limited to
 * one platform, with a video probe.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "MorvuCLI/Release/AssetRule.h"
#include "support/Decoding.h"
#include "support/FileBytes.h"
#include "support/Fixtures.h"

namespace morvu::AssetRuleTests {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Passing this sign-in error instead of a catalog selects the path where the catalog was refused.
const CLIError refusal{CLIError::Kind::signedOut, "Not signed in. Run morvu login."};

// A scanner that must not be asked.
AssetScan neverScanned(AssetKind, const AssetCatalog&) {
    ADD_FAILURE() << "scanned";
    return {};
}

TEST(AssetRule, NoAssetFoldersNoFindings) {
    // With no kinds, nothing is reported, even when the catalog was refused.
    EXPECT_TRUE(ReleaseCheck::assets({}, refusal, neverScanned).empty());
    EXPECT_TRUE(ReleaseCheck::assets({}, AssetCatalog{}, neverScanned).empty());
}

TEST(AssetRule, ARefusedCatalogIsOneNoteNamingTheKinds) {
    EXPECT_EQ(ReleaseCheck::assets({AssetKind::searchResults}, refusal, neverScanned),
              (std::vector<Finding>{{Finding::Level::note, "assets", std::nullopt,
                                     "The search results assets weren't checked against Apple's specs: Not signed "
                                     "in. Run morvu login."}}));
    const CLIError unreachable{CLIError::Kind::unavailable, "Couldn't reach morvu: timed out."};
    auto findings = ReleaseCheck::assets(
        {AssetKind::screenshots, AssetKind::previews, AssetKind::header}, unreachable, neverScanned);
    ASSERT_EQ(findings.size(), 1u);
    // The kinds are listed in their given order and joined as "a, b and c", with previews worded
    // as "app previews".
    EXPECT_EQ(findings[0].message, "The screenshots, app previews and header assets weren't checked against Apple's "
                                   "specs: Couldn't reach morvu: timed out.");
}

TEST(AssetRule, ProblemsAreErrorsAndNotesNotesUnderEachKindsWord) {
    std::vector<AssetKind> scanned;
    auto scan = [&](AssetKind kind, const AssetCatalog& catalog) {
        scanned.push_back(kind);
        // The scanner receives the very catalog that was passed in.
        EXPECT_EQ(catalog.kinds.count("screenshots"), 1u);
        // The second list of an AssetScan becomes error findings and the third becomes note
        // findings.
        if (kind == AssetKind::screenshots) return AssetScan{{}, {"a is wrong.", "b is wrong."}, {"c is odd."}};
        if (kind == AssetKind::previews) return AssetScan{{}, {}, {"d is odd."}};
        return AssetScan{{}, {"e is wrong."}, {}};
    };
    AssetCatalog catalog;
    catalog.kinds["screenshots"] = {};
    auto findings = ReleaseCheck::assets({AssetKind::screenshots, AssetKind::previews, AssetKind::searchResults},
                                         catalog, scan);
    using L = Finding::Level;
    // The findings keep the scan order: one kind's errors, then its notes, then the next kind.
    // searchResults is reported under the word "searchresults".
    EXPECT_EQ(findings, (std::vector<Finding>{{L::error, "screenshots", std::nullopt, "a is wrong."},
                                              {L::error, "screenshots", std::nullopt, "b is wrong."},
                                              {L::note, "screenshots", std::nullopt, "c is odd."},
                                              {L::note, "previews", std::nullopt, "d is odd."},
                                              {L::error, "searchresults", std::nullopt, "e is wrong."}}));
    EXPECT_EQ(scanned, (std::vector<AssetKind>{AssetKind::screenshots, AssetKind::previews, AssetKind::searchResults}));
}

// A CLIError thrown by a later kind's scan propagates out of assets, so the earlier kind's problem
// is never returned.
TEST(AssetRule, AFailedScanEndsTheRuleAndKeepsNothing) {
    auto scan = [](AssetKind kind, const AssetCatalog&) {
        if (kind == AssetKind::previews) throw CLIError(CLIError::Kind::failed, "a.png isn't a PNG or a JPEG.");
        return AssetScan{{}, {"first kind's problem."}, {}};
    };
    try {
        ReleaseCheck::assets({AssetKind::screenshots, AssetKind::previews}, AssetCatalog{}, scan);
        FAIL() << "no failure";
    } catch (const CLIError& error) {
        EXPECT_EQ(error.description(), "a.png isn't a PNG or a JPEG.");
    }
}

TEST(AssetRule, ScansTheRepositorysFoldersWithoutAPlatform) {
    TempDir repo;
    // pngHeader writes only a header carrying the given width and height, which is enough for the
    // size check.
    repo.write("metadata/screenshots/en-US/iPhone 6.9/01.png", test::pngHeader(1320, 2868));
    repo.write("metadata/screenshots/en-US/iPhone 6.9/02.png", test::pngHeader(1000, 1000));
    repo.write("metadata/screenshots/en-US/Mac/01.png", test::pngHeader(10, 10));
    auto catalog = test::read<AssetCatalog>(R"({"screenshots":[
        {"group":"IPHONE_69","name":"iPhone 6.9\"","device":"iphone","platform":"ios","max":10,
         "images":[{"minWidth":1320,"maxWidth":1320,"minHeight":2868,"maxHeight":2868}]},
        {"group":"MAC","name":"Mac","device":"desktop","platform":"macos","max":10,
         "images":[{"minWidth":2880,"maxWidth":2880,"minHeight":1800,"maxHeight":1800}]}]})");
    // The probe throws if it is called, which shows that PNG screenshots are never probed as
    // video.
    auto noProbe = [](const fs::path&) -> std::optional<VideoFacts> { throw std::logic_error("no videos here"); };

    // The size message gives the path from the repository root, the pixel size, the display's name
    // and a hint at the sizes command.
    const std::string wrongPhone = "metadata/screenshots/en-US/iPhone 6.9/02.png is 1000 \u00d7 1000, not a size of "
                                   "iPhone 6.9\"'s (morvu assets screenshots sizes).";
    const std::string wrongMac = "metadata/screenshots/en-US/Mac/01.png is 10 \u00d7 10, not a size of Mac's (morvu "
                                 "assets screenshots sizes).";
    auto all = ReleaseCheck::assets(repo.path(), catalog, std::nullopt, noProbe);
    EXPECT_EQ(all, (std::vector<Finding>{{Finding::Level::error, "screenshots", std::nullopt, wrongPhone},
                                         {Finding::Level::error, "screenshots", std::nullopt, wrongMac}}));
    // With a platform, another platform's display folder is not read.
    auto ios = ReleaseCheck::assets(repo.path(), catalog, std::string("ios"), noProbe);
    EXPECT_EQ(ios, (std::vector<Finding>{{Finding::Level::error, "screenshots", std::nullopt, wrongPhone}}));
}

} // namespace
} // namespace morvu::AssetRuleTests
