/*
 * Checks two things: how Assets::difference sums up, in one line, the gap between a local asset
 * set and the assets App Store Connect shows, and which files Assets::mediaFiles takes from a
 * folder. Each case builds a set with setOf from files made by withDigest, a list of shown assets
 * made by asset, and a map from pulled digests to asset ids, then compares the line. A file
 * without a digest is hashed from the file its url names, so a missing file throws.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "MorvuCLI/Assets/PullDifferences.h"
#include "MorvuCLI/Core/Md5.h"
#include "support/Fixtures.h"

namespace morvu::PullDifferencesTests {
namespace {

namespace fs = std::filesystem;
using Pulled = std::map<std::string, std::string>;

// A file without a digest is hashed from its url, and this url leads nowhere, so these cases pass
// only if a given digest is used as it is.
AssetFile withDigest(const std::string& name, const std::string& md5) {
    AssetFile file;
    file.name = name;
    file.md5 = md5;
    file.url = "/nowhere/" + name;
    return file;
}

// Passing nullopt gives an asset that App Store Connect reports without a digest.
ShownAssets::Asset asset(const std::string& id, std::optional<std::string> md5) {
    ShownAssets::Asset shown;
    shown.assetId = id;
    shown.md5 = std::move(md5);
    return shown;
}

// The locale is fixed at en-US, so only the kind and the files vary between cases.
AssetSet setOf(AssetKind kind, std::vector<AssetFile> files) {
    AssetSet set;
    set.kind = kind;
    set.locale = "en-US";
    set.files = std::move(files);
    return set;
}

TEST(PullDifferences, SaysHowTheTwoSidesDiffer) {
    // Three distinct 32-character digests, each one letter repeated.
    const std::string a(32, 'a'), b(32, 'b'), c(32, 'c');
    struct Case {
        AssetKind kind;
        std::vector<AssetFile> files;
        std::vector<ShownAssets::Asset> assets;
        Pulled pulled;
        std::string line;
    };
    // Order doesn't count: in the first case 1.png holds b and 2.png holds a, and the line still
    // says "same". Wording follows the kind and the count ("1 screenshot", "2 screenshots"), and
    // the count of local files left over comes before the count only in App Store Connect.
    for (const auto& c : std::vector<Case>{
             {AssetKind::screenshots, {withDigest("1.png", b), withDigest("2.png", a)},
              {asset("A", a), asset("B", b)}, {}, "same screenshots, different order"},
             {AssetKind::previews, {withDigest("1.mov", a)}, {asset("A", a)}, {},
              "same app previews, different order or poster frames"},
             {AssetKind::header, {withDigest("1.png", a)}, {asset("A", a)}, {},
              "same header assets, different order or poster frames"},
             {AssetKind::searchResults, {withDigest("1.png", a)}, {asset("A", a)}, {},
              "same search results assets, different order or poster frames"},
             {AssetKind::screenshots, {}, {asset("A", a), asset("B", b), asset("C", c)}, {},
              "3 only in App Store Connect"},
             {AssetKind::screenshots, {withDigest("1.png", a)}, {}, {}, "1 screenshot not in App Store Connect"},
             {AssetKind::screenshots, {withDigest("1.png", a), withDigest("2.png", b)}, {}, {},
              "2 screenshots not in App Store Connect"},
             {AssetKind::searchResults, {withDigest("1.png", a), withDigest("2.png", b)}, {}, {},
              "2 search results assets not in App Store Connect"},
             {AssetKind::screenshots, {withDigest("1.png", c)}, {asset("A", a), asset("B", b)}, {},
              "1 screenshot not in App Store Connect, 2 only in App Store Connect"},
             // App Store Connect reports no digest, but the pulled file knows which asset it was.
             {AssetKind::screenshots, {withDigest("1.png", a)}, {asset("A", std::nullopt)}, {{a, "A"}},
              "same screenshots, different order"},
             // Two copies of one file meet one asset: only one of them matches.
             {AssetKind::screenshots, {withDigest("1.png", a), withDigest("2.png", a)}, {asset("A", a)}, {},
              "1 screenshot not in App Store Connect"},
             // Digests compare exactly.
             {AssetKind::screenshots, {withDigest("1.png", a)}, {asset("A", std::string(32, 'A'))}, {},
              "1 screenshot not in App Store Connect, 1 only in App Store Connect"},
         }) {
        // The expected line doubles as the label of a failing case.
        EXPECT_EQ(Assets::difference(setOf(c.kind, c.files), c.assets, c.pulled), c.line) << c.line;
    }
}

TEST(PullDifferences, AFileWithoutADigestIsHashedFromDisk) {
    test::TempDir dir;
    AssetFile file;
    file.name = "01.png";
    file.url = dir.write("01.png", "pixels");
    // The asset's digest is the MD5 of the very bytes written, so a match shows the file was read
    // and hashed.
    auto shown = asset("A", MD5::hexOfBytes("pixels"));
    EXPECT_EQ(Assets::difference(setOf(AssetKind::screenshots, {file}), {shown}, {}),
              "same screenshots, different order");

    // The url now names a file never written, so hashing fails and the filesystem error passes
    // through.
    file.url = dir.path() / "gone.png";
    EXPECT_THROW(Assets::difference(setOf(AssetKind::screenshots, {file}), {shown}, {}), fs::filesystem_error);
}

TEST(PullDifferences, MediaFilesAreTheFolderMediaFilesOnly) {
    test::TempDir dir;
    // Only media files lying directly in the folder come back: the text file, the hidden .DS_Store
    // and the file in sub/ are left out, and the extension check ignores case, as 10.PNG shows.
    for (auto name : {"01.png", "notes.txt", ".DS_Store", "sub/02.png", "10.PNG", "2.mov"}) dir.write(name, "x");
    std::vector<std::string> names;
    for (const auto& file : Assets::mediaFiles(dir.path())) names.push_back(file.filename().string());
    // 2.mov comes before 10.PNG, so names are ordered by their numbers and not as plain text.
    EXPECT_EQ(names, (std::vector<std::string>{"01.png", "2.mov", "10.PNG"}));
    // A folder that doesn't exist gives an empty list, not an error.
    EXPECT_TRUE(Assets::mediaFiles(dir.path() / "missing").empty());
}

} // namespace
} // namespace morvu::PullDifferencesTests
