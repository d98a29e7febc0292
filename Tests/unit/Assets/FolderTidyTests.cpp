/*
 * Tests tidying display folders under metadata/<kind>/<locale>/ between names made from a
 * display's group and names made from its display name. planTidy only reads the tree and returns a
 * plan, and tidy carries it out: it renames a folder, merges it into one that already exists, or
 * leaves it where files differ. Lines for each outcome go into Tidied's renamed, merged and left.
 * Other tests check that Assets::folder picks the folder for a display and rejects catalog names,
 * locales and links that lead out of the repo. They also check that orderAsTidied and moveAsTidied
 * predict, before the tidy, what a scan finds after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "MorvuCLI/Assets/FolderTidy.h"
#include "MorvuCLI/Assets/VideoProbe.h"
#include "support/Decoding.h"
#include "support/FileBytes.h"
#include "support/Fixtures.h"

namespace morvu::FolderTidyTests {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using Tree = std::map<std::string, std::string>;

// The WAY_OUT display's name climbs out of the language folder. The previews display's name has no
// quote mark, yet its folder name matches the one screenshots use.
const AssetCatalog catalog = test::read<AssetCatalog>(R"({
    "screenshots": [
        {"group": "IPHONE_69", "name": "iPhone 6.9\"", "device": "iphone", "platform": "ios", "max": 10,
         "images": [{"minWidth": 1320, "maxWidth": 1320, "minHeight": 2868, "maxHeight": 2868}]},
        {"group": "IPAD_13", "name": "iPad 13", "device": "ipad", "platform": "ios", "max": 10,
         "images": [{"minWidth": 2064, "maxWidth": 2064, "minHeight": 2752, "maxHeight": 2752}]},
        {"group": "WAY_OUT", "name": "../../outside", "device": "iphone", "platform": "ios", "max": 10,
         "images": [{"minWidth": 1, "maxWidth": 1, "minHeight": 1, "maxHeight": 1}]}
    ],
    "previews": [
        {"group": "IPHONE_69", "name": "iPhone 6.9", "device": "iphone", "platform": "ios", "max": 3,
         "videos": [{"minWidth": 886, "maxWidth": 886, "minHeight": 1920, "maxHeight": 1920}]}
    ]
})");

// Every file below the folder (hidden ones too), by its path below it, with its content.
Tree tree(const fs::path& folder) {
    Tree files;
    // A missing folder gives an empty map, so a folder that was deleted compares equal to an empty
    // tree.
    if (!fs::exists(folder)) return files;
    // By default recursive_directory_iterator does not descend through directory links, so files
    // behind a link are counted once, at their real place.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = test::readFile(entry.path());
    return files;
}

// Plans the tidy, makes sure the planning changed nothing, takes it, and gives its lines, the
// paths passed over as leading out first among those left.
Assets::Tidied tidyLines(AssetKind kind, const fs::path& root, bool ids) {
    const Tree before = tree(root);
    const auto plan = Assets::planTidy(kind, root, catalog, ids);
    EXPECT_EQ(tree(root), before) << "planning changes nothing";
    Assets::tidy(plan, root);
    Assets::Tidied out = plan.tidied;
    Lines left;
    // leadsOut turns each path the plan passed over into its line; these go before the tidy's own
    // left lines so comparisons see one list.
    for (const auto& path : plan.leadingOut) left.push_back(Assets::leadsOut(path));
    out.left.insert(out.left.begin(), left.begin(), left.end());
    return out;
}

TEST(FolderTidy, NoKindFolderTouchesNothing) {
    test::TempDir root;
    root.write("metadata/screenshots/en-US/IPHONE_69/01.png", "a");
    // There is no metadata/previews folder, so the previews tidy reports nothing, and the
    // screenshots folder is untouched.
    EXPECT_EQ(tidyLines(AssetKind::previews, root.path(), false), Assets::Tidied{});
    EXPECT_EQ(tree(root.path()), (Tree{{"metadata/screenshots/en-US/IPHONE_69/01.png", "a"}}));
}

TEST(FolderTidy, RenamesOnlyFoldersNamedTheOtherWay) {
    struct Case {
        std::string folder;
        bool ids;
        std::string after; // the folder's name afterwards
    };
    // With ids false, a folder named after the group (in any case) becomes the display's folder
    // name; with ids true, a folder named after the plain name becomes the group. A folder already
    // in the wanted form keeps its name, even a lower-case "iphone_69", and so does a folder that
    // names no display.
    for (const auto& c : std::vector<Case>{{"iphone_69", false, "iPhone 6.9"},
                                           {"IPHONE_69", false, "iPhone 6.9"},
                                           {"IPHONE_69", true, "IPHONE_69"},
                                           {"iphone_69", true, "iphone_69"},
                                           {"iphone 6.9", false, "iphone 6.9"},
                                           {"iPhone 6.9", false, "iPhone 6.9"},
                                           {"iphone 6.9", true, "IPHONE_69"},
                                           {"old", true, "old"},
                                           {"old", false, "old"}}) {
        test::TempDir root;
        root.write("metadata/screenshots/en-US/" + c.folder + "/01.png", "one");
        auto tidied = tidyLines(AssetKind::screenshots, root.path(), c.ids);
        Lines renamed;
        // A rename line reads "<old path> → <new name>"; a case with no rename expects no line.
        if (c.after != c.folder) renamed.push_back("metadata/screenshots/en-US/" + c.folder + " → " + c.after);
        EXPECT_EQ(tidied, (Assets::Tidied{renamed, {}, {}})) << c.folder << " " << c.ids;
        EXPECT_EQ(tree(root.path()), (Tree{{"metadata/screenshots/en-US/" + c.after + "/01.png", "one"}}))
            << c.folder << " " << c.ids;
    }
}

TEST(FolderTidy, ARenamedFolderTakesItsHiddenFilesAlongAndOnlyLanguagesAreLookedInto) {
    test::TempDir root;
    const Tree before{
        {"metadata/screenshots/en-US/IPHONE_69/01.png", "one"},
        {"metadata/screenshots/en-US/IPHONE_69/.DS_Store", "junk"},
        {"metadata/screenshots/en-US/IPHONE_69/.notes", "mine"},
        {"metadata/screenshots/Base/IPHONE_69/01.png", "base"},
        {"metadata/screenshots/en_US/IPHONE_69/01.png", "underscore"},
        {"fastlane/screenshots/en-US/IPHONE_69/01.png", "fastlane"},
    };
    for (const auto& [path, content] : before) root.write(path, content);

    // Only en-US is renamed: Base, the underscore form en_US and the fastlane tree are left alone,
    // so only well-formed language folders under metadata/screenshots are looked into.
    auto tidied = tidyLines(AssetKind::screenshots, root.path(), false);
    EXPECT_EQ(tidied.renamed, (Lines{"metadata/screenshots/en-US/IPHONE_69 → iPhone 6.9"}));
    Tree after = before;
    // Every hidden file moves with the folder, .DS_Store included.
    for (std::string name : {"01.png", ".DS_Store", ".notes"}) {
        after["metadata/screenshots/en-US/iPhone 6.9/" + name] = after["metadata/screenshots/en-US/IPHONE_69/" + name];
        after.erase("metadata/screenshots/en-US/IPHONE_69/" + name);
    }
    EXPECT_EQ(tree(root.path()), after);
}

TEST(FolderTidy, MergesEqualFilesAndKeepsEveryDifferentOne) {
    test::TempDir root;
    const std::string group = "metadata/screenshots/en-US/IPHONE_69/", name = "metadata/screenshots/en-US/iPhone 6.9/";
    for (auto file : {"1.mov", "2.png", "10.png", "3.png"}) root.write(name + file, std::string("ours ") + file);
    root.write(name + ".keep", "ours");
    root.write(name + ".same", "same");
    for (auto file : {"1.mov", "2.png", "10.png"}) root.write(group + file, std::string("theirs ") + file);
    root.write(group + "3.png", "ours 3.png");
    root.write(group + "4.png", "only here");
    root.write(group + "sub/a.png", "tree");
    root.write(name + "sub/a.png", "tree");
    root.write(group + ".keep", "theirs");
    root.write(group + ".same", "same");
    root.write(group + ".new", "hidden, only here");
    root.write(group + ".DS_Store", "junk");

    auto tidied = tidyLines(AssetKind::screenshots, root.path(), false);
    EXPECT_EQ(tidied.renamed, Lines{});
    EXPECT_EQ(tidied.merged, Lines{});
    EXPECT_EQ(tidied.left,
              (Lines{"metadata/screenshots/en-US/IPHONE_69 and metadata/screenshots/en-US/iPhone 6.9 both have .keep, "
                     "1.mov, 2.png and 10.png, different files: left in metadata/screenshots/en-US/IPHONE_69 for "
                     "you to keep one"}));
    Tree expected{
        {"1.mov", "theirs 1.mov"}, {"2.png", "theirs 2.png"}, {"10.png", "theirs 10.png"}, {".keep", "theirs"},
        {".DS_Store", "junk"},
    };
    EXPECT_EQ(tree(root.path() / group), expected);
    EXPECT_EQ(tree(root.path() / name), (Tree{{"1.mov", "ours 1.mov"},
                                              {"2.png", "ours 2.png"},
                                              {"10.png", "ours 10.png"},
                                              {"3.png", "ours 3.png"},
                                              {"4.png", "only here"},
                                              {"sub/a.png", "tree"},
                                              {".keep", "ours"},
                                              {".same", "same"},
                                              {".new", "hidden, only here"}}));

    // Once the differences are settled, the next tidy empties the folder and deletes it, junk and all.
    for (auto file : {"1.mov", "2.png", "10.png", ".keep"}) fs::remove(root.path() / group / file);
    tidied = tidyLines(AssetKind::screenshots, root.path(), false);
    EXPECT_EQ(tidied.merged, (Lines{"metadata/screenshots/en-US/IPHONE_69 → iPhone 6.9"}));
    EXPECT_EQ(tidied.left, Lines{});
    EXPECT_FALSE(fs::exists(root.path() / group));
}

TEST(FolderTidy, PosterFramesFollowTheirVideos) {
    test::TempDir root;
    root.write("metadata/previews/en-US/IPHONE_69/01.mov", "a");
    root.write("metadata/previews/en-US/IPHONE_69/02.mov", "b");
    root.write("metadata/previews/fr-FR/IPHONE_69/01.mov", "c");
    root.write("metadata/previews/fr-FR/iPhone 6.9/01.mov", "c");
    root.write("metadata/previews/frames.json", R"({"en-US/IPHONE_69/01.mov": "00:00:05:00",
        "fr-FR/IPHONE_69/01.mov": "00:00:01:00", "fr-FR/iPhone 6.9/01.mov": "00:00:02:00"})");

    auto tidied = tidyLines(AssetKind::previews, root.path(), false);
    EXPECT_EQ(tidied.renamed, (Lines{"metadata/previews/en-US/IPHONE_69 → iPhone 6.9"}));
    EXPECT_EQ(tidied.merged, (Lines{"metadata/previews/fr-FR/IPHONE_69 → iPhone 6.9"}));
    EXPECT_EQ(JsonText::parse(test::readFile(root.path() / "metadata/previews/frames.json")),
              JsonText::parse(R"({"en-US/iPhone 6.9/01.mov": "00:00:05:00",
                  "fr-FR/iPhone 6.9/01.mov": "00:00:02:00"})"));
}

// The WAY_OUT name would lead out of en-US, so its folder is neither renamed nor reported.
TEST(FolderTidy, NamesFromTheCatalogNeverLeadOutOfTheLanguageFolder) {
    test::TempDir root;
    root.write("metadata/screenshots/en-US/WAY_OUT/01.png", "x");
    auto tidied = tidyLines(AssetKind::screenshots, root.path(), false);
    EXPECT_EQ(tidied, Assets::Tidied{});
    EXPECT_EQ(tree(root.path()), (Tree{{"metadata/screenshots/en-US/WAY_OUT/01.png", "x"}}));

    const AssetDisplay& wayOut = catalog.kinds.at("screenshots").at(2);
    // Assets::folder gives nullopt when the display's name would be the folder, but the group is a
    // usable folder name when ids is true.
    EXPECT_EQ(Assets::folder(wayOut, AssetKind::screenshots, "fr-FR", root.path(), catalog, false), std::nullopt);
    EXPECT_EQ(Assets::folder(wayOut, AssetKind::screenshots, "fr-FR", root.path(), catalog, true),
              "metadata/screenshots/fr-FR/WAY_OUT");
    const AssetDisplay& iphone = catalog.kinds.at("screenshots").at(0);
    // Locales that are empty, hidden, hold a slash or climb upward are rejected even for a
    // harmless display.
    for (auto locale : {"..", "../en-US", "", ".hidden", "a/b"})
        EXPECT_EQ(Assets::folder(iphone, AssetKind::screenshots, locale, root.path(), catalog, true), std::nullopt)
            << locale;
}

// Links lead out of the repo from the en-US group folder, the de-DE name folder and the whole
// fr-FR language folder. None of them is followed for moving or deleting: each is reported on its
// own line, in the order de-DE, en-US, fr-FR, and the whole temp tree, outside folders included,
// is unchanged.
TEST(FolderTidy, NothingIsMovedOrDeletedThroughALinkLeadingOutOfTheRepo) {
    test::TempDir dir;
    const fs::path root = dir.path() / "repo";
    const std::string en = "metadata/screenshots/en-US/", de = "metadata/screenshots/de-DE/";
    dir.write("repo/" + en + "iPhone 6.9/01.png", "same");
    dir.write("outside/group/01.png", "same");
    dir.write("outside/group/02.png", "only out there");
    fs::create_directory_symlink(dir.path() / "outside/group", root / en / "IPHONE_69");
    dir.write("repo/" + de + "IPHONE_69/01.png", "ours");
    dir.write("outside/name/keep.txt", "theirs");
    fs::create_directory_symlink(dir.path() / "outside/name", root / de / "iPhone 6.9");
    dir.write("outside/language/IPHONE_69/01.png", "a language out there");
    fs::create_directory_symlink(dir.path() / "outside/language", root / "metadata/screenshots/fr-FR");
    const Tree before = tree(dir.path());

    auto tidied = tidyLines(AssetKind::screenshots, root, false);
    EXPECT_EQ(tidied, (Assets::Tidied{{}, {}, {de + "iPhone 6.9 leads out of the repo, so it's left as it is",
                                               en + "IPHONE_69 leads out of the repo, so it's left as it is",
                                               "metadata/screenshots/fr-FR leads out of the repo, so it's left as it is"}}));
    EXPECT_EQ(tree(dir.path()), before);

    // A folder that leads out is never the one a display's files go to.
    const AssetDisplay& iphone = catalog.kinds.at("screenshots").at(0);
    // A folder that is a link leading out is skipped in favour of the other spelling, even against
    // the preference given by ids.
    EXPECT_EQ(Assets::folder(iphone, AssetKind::screenshots, "de-DE", root, catalog, false), de + "IPHONE_69");
    EXPECT_EQ(Assets::folder(iphone, AssetKind::screenshots, "en-US", root, catalog, true), en + "iPhone 6.9");
}

TEST(FolderTidy, SetsOrderedAsTidiedAreWhatTheScanFindsAfterTheTidy) {
    test::TempDir root;
    // Each image is a PNG header of the iPhone size followed by seeded noise, so equal seeds give
    // equal files; 03.png in both folders is such a pair.
    auto png = [](unsigned seed) { return test::pngHeader(1320, 2868) + test::noise(100, seed); };
    const std::string en = "metadata/screenshots/en-US/", de = "metadata/screenshots/de-DE/";
    root.write(en + "iPhone 6.9/01.png", png(1));
    root.write(en + "iPhone 6.9/03.png", png(3));
    root.write(en + "IPHONE_69/02.png", png(2));
    root.write(en + "IPHONE_69/03.png", png(3)); // a copy: removed
    root.write(en + "IPHONE_69/10.png", png(10));
    root.write(en + "05.png", png(5)); // a loose file of the display's size joins its set
    root.write(de + "IPHONE_69/2.png", png(2));
    root.write(de + "IPHONE_69/1.png", png(1));
    const Assets::ScanRequest request{"ios", {}, {}, false};
    auto scan = [&] { return Assets::sets(AssetKind::screenshots, root.path(), catalog, request, VideoProbe::system); };
    auto contents = [](const AssetSet& set) {
        Lines out;
        for (const auto& file : set.files) out.push_back(test::readFile(file.url));
        return out;
    };

    // The plan is made before the first scan, and no scan runs between planning and tidying.
    auto plan = Assets::planTidy(AssetKind::screenshots, root.path(), catalog, false);
    auto before = scan();
    ASSERT_EQ(before.sets.size(), 2u);
    // orderAsTidied reorders each set into the order the scan will find after the tidy, while its
    // URLs still point where the files lie now.
    for (auto& set : before.sets) Assets::orderAsTidied(set, plan, root.path());
    std::vector<Lines> expected;
    for (const auto& set : before.sets) expected.push_back(contents(set)); // read where the files lie now

    Assets::tidy(plan, root.path());
    auto after = scan();
    ASSERT_EQ(after.sets.size(), 2u);
    for (std::size_t i = 0; i < after.sets.size(); ++i) {
        EXPECT_EQ(contents(after.sets[i]), expected[i]) << after.sets[i].locale;
        // moveAsTidied then rewrites the URLs to where the plan moves the files, so they must
        // equal the paths the second scan finds.
        Assets::moveAsTidied(before.sets[i], plan);
        Lines moved, found;
        for (const auto& file : before.sets[i].files) moved.push_back(file.url.lexically_normal().string());
        for (const auto& file : after.sets[i].files) found.push_back(file.url.lexically_normal().string());
        EXPECT_EQ(moved, found) << after.sets[i].locale;
    }
    // Sets come de-DE first, so index 1 is en-US: the loose 05.png, then 01, 02, 03 and 10, with
    // the duplicate 03.png gone.
    EXPECT_EQ(after.sets[1].files.size(), 5u) << "the copy is gone: 05, 01, 02, 03 and 10";
}

// An existing folder wins over the naming asked for. en-US has both spellings, so ids chooses
// between them; de-DE has only Iphone_69, which is returned as spelled even with ids false. With
// no folder present, the name follows ids, and nothing is created.
TEST(FolderTidy, FolderForADisplayPrefersTheWayFoldersAreNamed) {
    test::TempDir root;
    root.write("metadata/screenshots/en-US/iphone 6.9/01.png", "a");
    root.write("metadata/screenshots/en-US/IPHONE_69/01.png", "a");
    root.write("metadata/screenshots/de-DE/Iphone_69/01.png", "a");
    const AssetDisplay& iphone = catalog.kinds.at("screenshots").at(0);
    const AssetDisplay& ipad = catalog.kinds.at("screenshots").at(1);
    auto folder = [&](const AssetDisplay& display, const char* locale, bool ids) {
        return Assets::folder(display, AssetKind::screenshots, locale, root.path(), catalog, ids);
    };
    EXPECT_EQ(folder(iphone, "en-US", true), "metadata/screenshots/en-US/IPHONE_69");
    EXPECT_EQ(folder(iphone, "en-US", false), "metadata/screenshots/en-US/iphone 6.9");
    EXPECT_EQ(folder(iphone, "de-DE", false), "metadata/screenshots/de-DE/Iphone_69");
    EXPECT_EQ(folder(ipad, "en-US", false), "metadata/screenshots/en-US/iPad 13");
    EXPECT_EQ(folder(ipad, "ja", true), "metadata/screenshots/ja/IPAD_13");
    EXPECT_FALSE(fs::exists(root.path() / "metadata/screenshots/ja"));
}

} // namespace
} // namespace morvu::FolderTidyTests
