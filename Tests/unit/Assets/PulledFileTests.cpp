#include <gtest/gtest.h>

#include <map>
#include <string>

#include "MorvuCLI/Assets/PulledFile.h"
#include "support/Fixtures.h"

namespace morvu::PulledFileTests {
namespace {

using Map = std::map<std::string, std::string>;

TEST(PulledFile, LiesBelowMetadataForEveryKind) {
    EXPECT_EQ(PulledAssets::path(AssetKind::screenshots), "metadata/screenshots/pulled.json");
    EXPECT_EQ(PulledAssets::path(AssetKind::previews), "metadata/previews/pulled.json");
    EXPECT_EQ(PulledAssets::path(AssetKind::header), "metadata/header/pulled.json");
    EXPECT_EQ(PulledAssets::path(AssetKind::searchResults), "metadata/search-results/pulled.json");
}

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
    for (const auto& c : cases) {
        test::TempDir root;
        root.write("metadata/header/pulled.json", c.content);
        EXPECT_EQ(PulledAssets::read(AssetKind::header, root.path()), c.expected) << c.content;
    }
    test::TempDir empty;
    EXPECT_EQ(PulledAssets::read(AssetKind::header, empty.path()), Map{});
}

TEST(PulledFile, ContentsAreSortedAndTheSameEveryTime) {
    EXPECT_EQ(PulledAssets::contents({}), "{\n  \"assets\": {}\n}\n");
    Map map{{"ff00", "Z"}, {"00ff", "A/B"}};
    const std::string expected = "{\n  \"assets\": {\n    \"00ff\": \"A/B\",\n    \"ff00\": \"Z\"\n  }\n}\n";
    EXPECT_EQ(PulledAssets::contents(map), expected);
    EXPECT_EQ(PulledAssets::contents(map), PulledAssets::contents(map));
}

TEST(PulledFile, WrittenAndReadBack) {
    test::TempDir root;
    std::filesystem::create_directories(root.path() / "metadata/search-results");
    Map map{{"d41d8cd98f00b204e9800998ecf8427e", "asset-1"}};
    PulledAssets::write(AssetKind::searchResults, root.path(), map);
    EXPECT_EQ(test::readFile(root.path() / "metadata/search-results/pulled.json"), PulledAssets::contents(map));
    EXPECT_EQ(PulledAssets::read(AssetKind::searchResults, root.path()), map);
}

} // namespace
} // namespace morvu::PulledFileTests
