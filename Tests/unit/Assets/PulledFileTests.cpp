/*
 * Checks pulled.json for each asset kind: where it lies, how read and existing parse it, and how
 * contents and write produce it. read turns anything malformed into an empty map, while existing
 * refuses the same contents with a CLIError; a missing file is empty for both. contents writes the
 * map sorted by key, so a written map reads back unchanged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "MorvuCLI/Assets/PulledFile.h"
#include "MorvuCLI/Core/CLIError.h"
#include "support/Fixtures.h"

namespace morvu::PulledFileTests {
namespace {

using Map = std::map<std::string, std::string>;

TEST(PulledFile, LiesBelowMetadataForEveryKind) {
    // Each kind has its own folder, and searchResults is spelt search-results on disk.
    EXPECT_EQ(PulledAssets::path(AssetKind::screenshots), "metadata/screenshots/pulled.json");
    EXPECT_EQ(PulledAssets::path(AssetKind::previews), "metadata/previews/pulled.json");
    EXPECT_EQ(PulledAssets::path(AssetKind::header), "metadata/header/pulled.json");
    EXPECT_EQ(PulledAssets::path(AssetKind::searchResults), "metadata/search-results/pulled.json");
}

// Both keys are read and merged, assets winning on a shared digest (aa from assets, cc from
// images). A wrong type under either key, a non-string value, a non-object, or text that isn't
// JSON empties the whole map.
TEST(PulledFile, ReadsAssetsOverImagesAndAnythingMalformedAsEmpty) {
    struct Case {
        const char* content;
        Map expected;
    } cases[] = {
        {R"({"assets": {"aa": "A1", "bb": "B1"}})", {{"aa", "A1"}, {"bb", "B1"}}},
        {R"({"images": {"aa": "I1"}})", {{"aa", "I1"}}},
        {R"({"images": {"aa": "I1", "cc": "C1"}, "assets": {"aa": "A1"}, "other": 3})", {{"aa", "A1"}, {"cc", "C1"}}},
        {R"({"assets": null})", {}},
        {R"({"assets": [], "images": {"aa": "I1"}})", {}},
        {R"({"assets": {"aa": 1}})", {}},
        {R"(["aa"])", {}},
        {"not json", {}},
        {"", {}},
    };
    // Each case gets a fresh root, so no earlier file can leak in.
    for (const auto& c : cases) {
        test::TempDir root;
        root.write("metadata/header/pulled.json", c.content);
        EXPECT_EQ(PulledAssets::read(AssetKind::header, root.path()), c.expected) << c.content;
    }
    test::TempDir empty;
    // With no file at all, read gives an empty map too.
    EXPECT_EQ(PulledAssets::read(AssetKind::header, empty.path()), Map{});
}

TEST(PulledFile, ExistingRefusesAFileReadWouldTakeAsEmpty) {
    // One message serves every malformed content, telling the user the expected shape and to mend
    // or move the file.
    const std::string message = "metadata/header/pulled.json isn't each file's MD5 digest and its App Store "
                                "Connect asset, as {\"assets\": {\"<MD5 digest>\": \"<asset id>\"}}. Mend it or "
                                "move it away, then run the command again.";
    // Each of these reads as an empty map through read, a file left with merge-conflict marks and
    // an empty file among them.
    for (const char* content : {"<<<<<<< HEAD\n{\"assets\": {}}\n=======\n{}\n>>>>>>> theirs\n",
                                R"({"assets": [], "images": {"aa": "I1"}})", R"({"assets": {"aa": 1}})", R"(["aa"])",
                                ""}) {
        test::TempDir root;
        root.write("metadata/header/pulled.json", content);
        try {
            PulledAssets::existing(AssetKind::header, root.path());
            // Reached only if existing returned instead of throwing.
            ADD_FAILURE() << "no refusal for " << content;
        } catch (const CLIError& error) {
            EXPECT_EQ(error.kind(), CLIError::Kind::failed);
            EXPECT_EQ(error.description(), message);
        }
    }

    // A file that can't be read throws the reading's error, naming it.
    test::TempDir root;
    std::filesystem::create_directories(root.path() / "metadata/header");
    // Reading through this link to /dev/null fails, and existing throws that filesystem_error, not
    // the CLIError it uses for bad contents.
    std::filesystem::create_symlink("/dev/null", root.path() / "metadata/header/pulled.json");
    EXPECT_THROW(PulledAssets::existing(AssetKind::header, root.path()), std::filesystem::filesystem_error);

    // Nothing there, or a link to nothing, is an empty map; a good file reads as `read` reads it.
    std::filesystem::remove(root.path() / "metadata/header/pulled.json");
    EXPECT_EQ(PulledAssets::existing(AssetKind::header, root.path()), Map{});
    // A link whose target doesn't exist counts as no file.
    std::filesystem::create_symlink("gone.json", root.path() / "metadata/header/pulled.json");
    EXPECT_EQ(PulledAssets::existing(AssetKind::header, root.path()), Map{});
    std::filesystem::remove(root.path() / "metadata/header/pulled.json");
    // The images and assets merge matches read's.
    root.write("metadata/header/pulled.json", R"({"images": {"aa": "I1", "cc": "C1"}, "assets": {"aa": "A1"}})");
    EXPECT_EQ(PulledAssets::existing(AssetKind::header, root.path()), (Map{{"aa", "A1"}, {"cc", "C1"}}));
}

TEST(PulledFile, ContentsAreSortedAndTheSameEveryTime) {
    // Even an empty map writes an assets object, with two-space indents and a trailing newline.
    EXPECT_EQ(PulledAssets::contents({}), "{\n  \"assets\": {}\n}\n");
    // Keys are given out of order, and the slash in "A/B" shows it is written unescaped.
    Map map{{"ff00", "Z"}, {"00ff", "A/B"}};
    const std::string expected = "{\n  \"assets\": {\n    \"00ff\": \"A/B\",\n    \"ff00\": \"Z\"\n  }\n}\n";
    EXPECT_EQ(PulledAssets::contents(map), expected);
    // Two calls give equal text, so the output has no part that varies between runs.
    EXPECT_EQ(PulledAssets::contents(map), PulledAssets::contents(map));
}

TEST(PulledFile, WrittenAndReadBack) {
    test::TempDir root;
    std::filesystem::create_directories(root.path() / "metadata/search-results");
    Map map{{"d41d8cd98f00b204e9800998ecf8427e", "asset-1"}};
    PulledAssets::write(AssetKind::searchResults, root.path(), map);
    // The file on disk is byte for byte what contents produces.
    EXPECT_EQ(test::readFile(root.path() / "metadata/search-results/pulled.json"), PulledAssets::contents(map));
    EXPECT_EQ(PulledAssets::read(AssetKind::searchResults, root.path()), map);
}

} // namespace
} // namespace morvu::PulledFileTests
