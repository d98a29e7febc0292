/*
 * Tests AssetKinds, the fixed vocabulary for each kind: the wire word that plans use in JSON, the
 * command word, the singular and plural nouns, which media the kind takes, and its candidate
 * folders in search order. The tests also check the media test by extension, and Assets::folder
 * and Assets::kinds, which look for those folders under a repository root.
 */
#include <gtest/gtest.h>


#include "MorvuCLI/Assets/AssetKinds.h"
#include "support/Fixtures.h"

namespace morvu::AssetKindsTests {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

TEST(AssetKinds, WordsOfEachKind) {
    struct Case {
        AssetKind kind;
        const char* wire;
        const char* command;
        const char* singular;
        const char* plural;
        bool images, videos;
        std::vector<std::string> folders;
        const char* pullFolder;
    } cases[] = {
        {AssetKind::screenshots, "screenshots", "screenshots", "screenshot", "screenshots", true, false,
         {"metadata/screenshots", "fastlane/screenshots"}, "metadata/screenshots"},
        {AssetKind::previews, "previews", "previews", "app preview", "app previews", false, true,
         {"metadata/previews"}, "metadata/previews"},
        {AssetKind::header, "header", "header", "header asset", "header assets", true, true, {"metadata/header"},
         "metadata/header"},
        {AssetKind::searchResults, "searchresults", "search-results", "search results asset", "search results assets",
         true, true, {"metadata/search-results"}, "metadata/search-results"},
    };
    // Search results is the one kind here whose wire word, searchresults, differs from its command
    // word, search-results. Screenshots is the only one with two folders, and in every row the
    // pull folder is the first of them. fromWire must give back each row's kind from its wire
    // word.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wire);
        EXPECT_EQ(AssetKinds::wire(c.kind), c.wire);
        EXPECT_EQ(AssetKinds::command(c.kind), c.command);
        EXPECT_EQ(AssetKinds::singular(c.kind), c.singular);
        EXPECT_EQ(AssetKinds::plural(c.kind), c.plural);
        EXPECT_EQ(AssetKinds::takesImages(c.kind), c.images);
        EXPECT_EQ(AssetKinds::takesVideos(c.kind), c.videos);
        EXPECT_EQ(AssetKinds::folders(c.kind), c.folders);
        EXPECT_EQ(AssetKinds::pullFolder(c.kind), c.pullFolder);
        EXPECT_EQ(AssetKinds::fromWire(c.wire), c.kind);
    }
}

TEST(AssetKinds, OnlyExactWireWordsNameAKind) {
    // The command spelling, other letter cases, the empty word and a leading space all give
    // nullopt.
    for (const char* word : {"search-results", "Screenshots", "SCREENSHOTS", "preview", "", " header"})
        EXPECT_EQ(AssetKinds::fromWire(word), std::nullopt) << word;
}

TEST(AssetKinds, MediaTypesByExtensionInAnyCase) {
    struct Case {
        const char* name;
        bool image, video;
    } cases[] = {
        {"01.png", true, false},      {"01.PNG", true, false},     {"a.JpEg", true, false},
        {"b.jpg", true, false},       {"CLIP.MOV", false, true},   {"c.mp4", false, true},
        {"d.m4v", false, true},       {"e.mov.txt", false, false}, {"noextension", false, false},
        {"f.gif", false, false},      {"dir/g.heic", false, false},
    };
    // Only the last extension counts, compared without regard to case: e.mov.txt is neither, and
    // so are gif and heic.
    for (const auto& c : cases) {
        EXPECT_EQ(AssetKinds::isImage(c.name), c.image) << c.name;
        EXPECT_EQ(AssetKinds::isVideo(c.name), c.video) << c.name;
    }
}

TEST(AssetKinds, WordsOfAChoiceOfKinds) {
    const AssetKind all[] = {AssetKind::screenshots, AssetKind::previews, AssetKind::header, AssetKind::searchResults};
    // Both two kinds and four kinds read as "assets"; a single kind gives its plural.
    EXPECT_EQ(AssetKinds::words(all), "assets");
    EXPECT_EQ(AssetKinds::words(std::span(all, 2)), "assets");
    EXPECT_EQ(AssetKinds::words(std::span(all + 1, 1)), "app previews");
    EXPECT_EQ(AssetKinds::words(std::span(all + 3, 1)), "search results assets");
}

TEST(AssetFolders, MetadataFolderWinsOverFastlane) {
    TempDir repo;
    fs::create_directories(repo.path() / "fastlane/screenshots");
    // folder returns the first candidate that exists as a directory, as a path relative to the
    // repo. fastlane alone is found, and once metadata/screenshots appears, it wins.
    EXPECT_EQ(Assets::folder(AssetKind::screenshots, repo.path()), "fastlane/screenshots");
    fs::create_directories(repo.path() / "metadata/screenshots");
    EXPECT_EQ(Assets::folder(AssetKind::screenshots, repo.path()), "metadata/screenshots");
}

TEST(AssetFolders, AFileNamedLikeTheFolderIsNoFolder) {
    TempDir repo;
    repo.write("metadata/previews", "not a folder");
    repo.write("metadata/screenshots", "not a folder either");
    fs::create_directories(repo.path() / "fastlane/screenshots");
    // Previews has metadata/previews as its only candidate, and a regular file there gives
    // nullopt.
    EXPECT_EQ(Assets::folder(AssetKind::previews, repo.path()), std::nullopt);
    // The search goes on to the next candidate.
    EXPECT_EQ(Assets::folder(AssetKind::screenshots, repo.path()), "fastlane/screenshots");
}

TEST(AssetFolders, KindsInTheirFixedOrder) {
    TempDir repo;
    // kinds lists the kinds whose folder is found, in the kinds' own order (screenshots, previews,
    // header, search results), not in the order the folders were made.
    EXPECT_TRUE(Assets::kinds(repo.path()).empty());
    fs::create_directories(repo.path() / "metadata/header");
    EXPECT_EQ(Assets::kinds(repo.path()), std::vector<AssetKind>{AssetKind::header});
    fs::create_directories(repo.path() / "metadata/search-results");
    fs::create_directories(repo.path() / "fastlane/screenshots");
    // A folder named by the wire word is no kind's folder.
    fs::create_directories(repo.path() / "metadata/searchresults");
    EXPECT_EQ(Assets::kinds(repo.path()),
              (std::vector<AssetKind>{AssetKind::screenshots, AssetKind::header, AssetKind::searchResults}));
    // Folder names are compared as they are: a capitalised folder is not the previews folder.
    fs::create_directories(repo.path() / "metadata/Previews");
    EXPECT_EQ(Assets::folder(AssetKind::previews, repo.path()), std::nullopt);
}

} // namespace
} // namespace morvu::AssetKindsTests
