/*
 * Tests for Assets::sets, which reads a kind's folder of a repository into asset sets by locale
 * and display, together with the problems found on the way. Each scan runs against a fixed catalog
 * of displays and a text-based video probe, and a request that picks the platform, the locales,
 * the groups and whether digests are computed. The tests cover which folders are treated as
 * languages, how files are matched to displays and ordered, display limits, poster frames and
 * pulled asset ids, and which errors end a scan instead of being listed. The last tests check
 * Assets::shows, which compares a set against assets already shown by App Store Connect, and the
 * natural sort order used for file names.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "MorvuCLI/Assets/AssetScan.h"
#include "MorvuCLI/Assets/NaturalOrder.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Md5.h"
#include "support/Decoding.h"
#include "support/FileBytes.h"
#include "support/Fixtures.h"

namespace morvu::AssetScanTests {
namespace {

namespace fs = std::filesystem;
using test::pngHeader;
using Lines = std::vector<std::string>;

// Two iOS screenshot displays (one named with an inch mark), an iPad one and a Mac one; one
// iPhone preview display that wants 15 to 30 s at 30 fps with sound; a header display that takes
// images and videos.
const AssetCatalog catalog = test::read<AssetCatalog>(R"({
    "screenshots": [
        {"group": "IPHONE_69", "name": "iPhone 6.9\"", "device": "iphone", "platform": "ios", "max": 10,
         "images": [{"minWidth": 1320, "maxWidth": 1320, "minHeight": 2868, "maxHeight": 2868}]},
        {"group": "IPAD_13", "name": "iPad 13", "device": "ipad", "platform": "ios", "max": 2,
         "images": [{"minWidth": 2064, "maxWidth": 2064, "minHeight": 2752, "maxHeight": 2752,
                     "extensions": [".png"]}]},
        {"group": "APPLE_TV", "name": "Apple TV", "device": "tv", "platform": "tvos", "max": 10,
         "images": [{"minWidth": 1920, "maxWidth": 1920, "minHeight": 1080, "maxHeight": 1080}]},
        {"group": "DESKTOP", "name": "Mac", "device": "desktop", "platform": "macos", "max": 10,
         "images": [{"minWidth": 2880, "maxWidth": 2880, "minHeight": 1800, "maxHeight": 1800}]},
        {"group": "WATCH", "name": "Watch", "device": "watch", "platform": "ios", "max": 0,
         "images": [{"minWidth": 410, "maxWidth": 410, "minHeight": 502, "maxHeight": 502}]}
    ],
    "previews": [
        {"group": "IPHONE_69", "name": "iPhone 6.9", "device": "iphone", "platform": "ios", "max": 3,
         "videos": [{"minWidth": 886, "maxWidth": 886, "minHeight": 1920, "maxHeight": 1920,
                     "fps": [{"min": 30, "max": 30}], "minSeconds": 15, "maxSeconds": 30, "audio": true}]}
    ],
    "header": [
        {"group": "HEADER", "name": "Header", "device": "any", "platform": "ios", "max": 1,
         "images": [{"minWidth": 3840, "maxWidth": 3840, "minHeight": 2160, "maxHeight": 2160}],
         "videos": [{"minWidth": 3840, "maxWidth": 3840, "minHeight": 2160, "maxHeight": 2160}]}
    ]
})");

// The test videos hold their facts as text, "width height seconds fps audio"; anything else is
// a file the probe can't read.
std::string video(int width, int height, double seconds, double fps, bool audio) {
    std::ostringstream out;
    // Streaming the doubles prints 20 as "20" and 29.97 as "29.97", and textProbe reads either
    // form back.
    out << width << ' ' << height << ' ' << seconds << ' ' << fps << ' ' << (audio ? 1 : 0);
    return out.str();
}

// Parses the five values that video() writes; any failure to parse means an unreadable video, and
// only an audio value of 1 counts as sound.
std::optional<VideoFacts> textProbe(const fs::path& file) {
    std::istringstream in(test::readFile(file));
    VideoFacts facts;
    int audio = 0;
    if (!(in >> facts.width >> facts.height >> facts.seconds >> facts.fps >> audio)) return std::nullopt;
    facts.audio = audio == 1;
    return facts;
}

// The request fields, as these tests use them: platform, a locale filter, a group filter, and
// whether to compute digests and read pulled asset ids. The default uses no filters and no
// digests.
AssetScan scan(AssetKind kind, const fs::path& root, Assets::ScanRequest request = {"ios", {}, {}, false}) {
    return Assets::sets(kind, root, catalog, request, textProbe);
}

Lines names(const AssetSet& set) {
    Lines out;
    for (const auto& file : set.files) out.push_back(file.name);
    return out;
}

// "locale group folder: names", one per set.
Lines summary(const AssetScan& result) {
    Lines out;
    for (const auto& set : result.sets) {
        std::string line = set.locale + " " + set.display.group + " " + set.folder + ":";
        for (const auto& name : names(set)) line += " " + name;
        out.push_back(line);
    }
    return out;
}

// A file holding only a PNG header of the IPHONE_69 size, enough for the scan to measure it.
const std::string iphone = pngHeader(1320, 2868);

TEST(AssetScan, WithoutTheKindsFolderNothingIsRead) {
    test::TempDir root;
    root.write("metadata/previews-old/en-US/01.mov", video(886, 1920, 20, 30, true));
    // Even with digests on, a folder other than the kind's own yields no sets, problems or notes.
    auto result = scan(AssetKind::previews, root.path(), {"ios", {}, {}, true});
    EXPECT_TRUE(result.sets.empty());
    EXPECT_TRUE(result.problems.empty());
    EXPECT_TRUE(result.notes.empty());
}

TEST(AssetScan, LanguageFoldersAreKnownByTheirShapeAndComeInCodePointOrder) {
    test::TempDir root;
    // Language folders are chosen by their shape: en_US, english and Base are skipped without a
    // problem, while EN-us is kept as a locale of its own.
    for (const char* folder : {"zh-Hans", "en-US", "es-419", "de", "en_US", "english", "Base", "EN-us"})
        root.write(std::string("metadata/screenshots/") + folder + "/1.png", iphone);
    root.write("metadata/screenshots/frames.json", "not even JSON"); // screenshots have no poster frames
    auto result = scan(AssetKind::screenshots, root.path());
    EXPECT_EQ(result.problems, Lines{});
    // Code point order puts the uppercase "EN-us" before every lowercase code.
    EXPECT_EQ(summary(result), (Lines{
                                   "EN-us IPHONE_69 metadata/screenshots/EN-us: 1.png",
                                   "de IPHONE_69 metadata/screenshots/de: 1.png",
                                   "en-US IPHONE_69 metadata/screenshots/en-US: 1.png",
                                   "es-419 IPHONE_69 metadata/screenshots/es-419: 1.png",
                                   "zh-Hans IPHONE_69 metadata/screenshots/zh-Hans: 1.png",
                               }));

    // The locale filter keeps only the locales that exist: fr-FR has no folder and is silently
    // absent.
    auto french = scan(AssetKind::screenshots, root.path(), {"ios", {"fr-FR", "de"}, {}, false});
    EXPECT_EQ(summary(french), (Lines{"de IPHONE_69 metadata/screenshots/de: 1.png"}));
}

TEST(AssetScan, FastlanesFolderServesScreenshotsWhenMetadataHasNone) {
    test::TempDir root;
    // With no metadata/screenshots folder at all, the scan reads fastlane/screenshots and names
    // that path as the set's folder.
    root.write("fastlane/screenshots/en-US/1.png", iphone);
    EXPECT_EQ(summary(scan(AssetKind::screenshots, root.path())),
              (Lines{"en-US IPHONE_69 fastlane/screenshots/en-US: 1.png"}));
}

TEST(AssetScan, ADisplayFolderIsReadInNaturalOrderAndSeesOnlyMedia) {
    test::TempDir root;
    const std::string folder = "metadata/screenshots/en-US/iPhone 6.9/";
    // Dotfiles, .DS_Store, the .txt file and the nested folder are all skipped; "01.JPEG.PNG" is
    // kept because only its last extension counts, whatever its case.
    for (const char* name : {"1.png", "10.png", "2.png", "B.png", "a.png", "01.JPEG.PNG", ".DS_Store", "notes.txt",
                             "inner/3.png", ".hidden.png"})
        root.write(folder + name, iphone);
    auto result = scan(AssetKind::screenshots, root.path());
    EXPECT_EQ(result.problems, Lines{});
    ASSERT_EQ(result.sets.size(), 1u);
    // Numbers compare by value (2 before 10) and letters ignore case (a before B).
    EXPECT_EQ(names(result.sets[0]), (Lines{"01.JPEG.PNG", "1.png", "2.png", "10.png", "a.png", "B.png"}));
    // The display name comes from the catalog, with its inch mark, not from the folder name.
    EXPECT_EQ(result.sets[0].display.name, "iPhone 6.9\"");
    EXPECT_EQ(result.sets[0].key(), (AssetKey{"en-US", AssetKind::screenshots, "IPHONE_69"}));
}

TEST(AssetScan, FoldersAndLooseFilesFillTheirSlots) {
    test::TempDir root;
    const std::string en = "metadata/screenshots/en-US/";
    root.write(en + "IMESSAGE/wrong.png", pngHeader(1, 1));           // passed over with everything in it
    root.write(en + "iMessage 2/pad.png", pngHeader(2064, 2752));      // names no display: matched by size
    root.write(en + "Mac/wrong.png", pngHeader(5, 5));                 // another platform's folder: never entered
    root.write(en + "Mac/broken.png", "not an image");
    root.write(en + "iphone_69/1.png", iphone);                  // a group in other letter case names its display
    root.write(en + "iphone_69/wrong.png", pngHeader(100, 200));
    root.write(en + "iphone_69/turned.png", pngHeader(2868, 1320));    // an iPhone screenshot may lie on its side
    root.write(en + "iphone_69/clip.mov", video(886, 1920, 20, 30, true));
    root.write(en + "loose.png", iphone);                        // joins the slot the folder opened
    root.write(en + "nowhere.png", pngHeader(10, 10));
    root.write(en + "tv.png", pngHeader(1920, 1080));                  // a tvOS size: its slot is dropped
    root.write(en + "pad.jpg", pngHeader(2064, 2752));
    root.write(en + "huge.png", pngHeader(2147483648u, 2147483648u)); // 2^62 pixels: measured, never allocated

    auto result = scan(AssetKind::screenshots, root.path());
    // Files of a wrong size, kind or extension are reported here and still take part in the scan.
    EXPECT_EQ(result.problems,
              (Lines{
                  "metadata/screenshots/en-US/huge.png is 2147483648 \u00D7 2147483648, which no display takes "
                  "(morvu assets screenshots sizes).",
                  "metadata/screenshots/en-US/iphone_69/clip.mov is a video, and screenshots are images.",
                  "metadata/screenshots/en-US/iphone_69/wrong.png is 100 \u00D7 200, not a size of iPhone 6.9\"'s "
                  "(morvu assets screenshots sizes).",
                  "metadata/screenshots/en-US/nowhere.png is 10 \u00D7 10, which no display takes (morvu assets "
                  "screenshots sizes).",
                  "metadata/screenshots/en-US/pad.jpg is a .jpg, and Apple takes .png here.",
              }));
    // wrong.png stays in the iPhone set and pad.jpg in the iPad set despite their problems; the
    // iPad set keeps "iMessage 2" as its folder even though the files were matched by size;
    // tv.png's tvOS slot is dropped without any problem.
    EXPECT_EQ(summary(result), (Lines{
                                   "en-US IPHONE_69 metadata/screenshots/en-US/iphone_69: 1.png turned.png wrong.png loose.png",
                                   "en-US IPAD_13 metadata/screenshots/en-US/iMessage 2: pad.png pad.jpg",
                               }));
}

TEST(AssetScan, ASlotOverItsDisplaysLimitKeepsItsFilesAndOnlyChosenGroupsAreReturned) {
    test::TempDir root;
    // Eleven files for a display whose catalog max is 10.
    for (int i = 1; i <= 11; ++i) root.write("metadata/screenshots/fr-FR/iPhone 6.9/" + std::to_string(i) + ".png", iphone);
    // The Watch display has max 0, so a single file is already over its limit.
    root.write("metadata/screenshots/fr-FR/Watch/1.png", pngHeader(410, 502));
    root.write("metadata/screenshots/fr-FR/iPad 13/1.png", pngHeader(5, 5));

    // A slot over its limit is reported but keeps every file, as the eleven files below show.
    auto all = scan(AssetKind::screenshots, root.path());
    EXPECT_EQ(all.problems, (Lines{
                                "metadata/screenshots/fr-FR/iPad 13/1.png is 5 \u00D7 5, not a size of iPad 13's (morvu "
                                "assets screenshots sizes).",
                                "metadata/screenshots/fr-FR/iPhone 6.9 has 11 screenshots for iPhone 6.9\"; Apple "
                                "takes 10 at most.",
                                "metadata/screenshots/fr-FR/Watch has 1 screenshot for Watch; Apple takes 0 at most.",
                            }));
    ASSERT_EQ(all.sets.size(), 3u);
    EXPECT_EQ(all.sets[0].files.size(), 11u);

    // Only the iPad's set: the other slots' file problems still count, their limits don't.
    auto pad = scan(AssetKind::screenshots, root.path(), {"ios", {}, {"IPAD_13"}, false});
    EXPECT_EQ(pad.problems, (Lines{"metadata/screenshots/fr-FR/iPad 13/1.png is 5 \u00D7 5, not a size of iPad 13's "
                                   "(morvu assets screenshots sizes)."}));
    EXPECT_EQ(summary(pad), (Lines{"fr-FR IPAD_13 metadata/screenshots/fr-FR/iPad 13: 1.png"}));
}

TEST(AssetScan, PreviewsTakeTheirPosterFramesDigestsAndAssetIds) {
    test::TempDir root;
    const std::string good = video(886, 1920, 20, 30, true);
    // One valid poster frame and one malformed one ("soon").
    root.write("metadata/previews/frames.json",
               R"({"en-US/iPhone 6.9/01.mov": "00:00:05:00", "en-US/iPhone 6.9/02.mov": "soon"})");
    // Maps the digest of the good video to asset id A1; this file is read only when digests are
    // requested.
    root.write("metadata/previews/pulled.json", "{\"assets\": {\"" + MD5::hexOfBytes(good) + "\": \"A1\"}}");
    root.write("metadata/previews/en-US/iPhone 6.9/01.mov", good);
    root.write("metadata/previews/en-US/iPhone 6.9/02.mov", "unreadable");
    root.write("metadata/previews/en-US/iPhone 6.9/03.MOV", video(886, 1920, 31, 24, false));
    root.write("metadata/previews/en-US/iPhone 6.9/still.png", iphone);
    // A byte-for-byte copy of 01.mov in fr-FR, sitting directly in the locale folder and matched
    // to IPHONE_69 by its facts.
    root.write("metadata/previews/fr-FR/01.mov", good);

    auto hashed = scan(AssetKind::previews, root.path(), {"ios", {}, {}, true});
    // 03.MOV fails on duration, frame rate and sound, each reported separately; its .MOV extension
    // is accepted regardless of case.
    EXPECT_EQ(hashed.problems,
              (Lines{
                  "metadata/previews/frames.json gives en-US/iPhone 6.9/02.mov the poster frame soon, which isn't "
                  "HH:MM:SS:FF (00:00:05:00).",
                  "metadata/previews/en-US/iPhone 6.9/02.mov isn't a video morvu can read.",
                  "metadata/previews/en-US/iPhone 6.9/03.MOV runs 31.0 s, and Apple takes 15\u201330 s.",
                  "metadata/previews/en-US/iPhone 6.9/03.MOV is 24 fps, and Apple takes 30 fps.",
                  "metadata/previews/en-US/iPhone 6.9/03.MOV has no sound track, which Apple needs here (a silent one "
                  "will do).",
                  "metadata/previews/en-US/iPhone 6.9/still.png is an image, and app previews are videos.",
                  "01.mov and 01.mov are the same video with different poster frames in metadata/previews/frames.json; "
                  "a video has one.",
              }));
    // Unreadable 02.mov and the image still.png are left out of the sets, while 03.MOV stays in
    // despite its three problems.
    EXPECT_EQ(summary(hashed), (Lines{
                                   "en-US IPHONE_69 metadata/previews/en-US/iPhone 6.9: 01.mov 03.MOV",
                                   "fr-FR IPHONE_69 metadata/previews/fr-FR: 01.mov",
                               }));
    const AssetFile& first = hashed.sets[0].files[0];
    EXPECT_EQ(first.frame, "00:00:05:00");
    EXPECT_EQ(first.md5, MD5::hexOfBytes(good));
    EXPECT_EQ(first.assetId, "A1");
    // 03.MOV has a digest but no id, because pulled.json has no entry for its bytes.
    EXPECT_EQ(hashed.sets[0].files[1].assetId, std::nullopt);
    EXPECT_TRUE(hashed.sets[0].files[1].md5);
    // The fr-FR copy has no frames.json entry, so it gets no poster frame, but it shares the
    // copy's pulled id A1.
    EXPECT_EQ(hashed.sets[1].files[0].frame, std::nullopt);
    EXPECT_EQ(hashed.sets[1].files[0].assetId, "A1");

    // Without digests no file has one, the pulled file is not read and copies are not compared.
    auto plain = scan(AssetKind::previews, root.path());
    // The only problem that needs digests is the one about the two 01.mov copies with different
    // poster frames.
    EXPECT_EQ(plain.problems.size(), hashed.problems.size() - 1);
    for (const auto& set : plain.sets)
        for (const auto& file : set.files) EXPECT_FALSE(file.md5 || file.assetId) << file.name;
}

TEST(AssetScan, APosterFrameGivenToAnImageIsAProblemAndTheImageGoesOn) {
    test::TempDir root;
    root.write("metadata/header/frames.json", R"({"en-US/Header/h.png": "00:00:01:00"})");
    root.write("metadata/header/en-US/Header/h.png", pngHeader(3840, 2160));
    // A header display takes images and videos alike, so the png is accepted.
    auto result = scan(AssetKind::header, root.path());
    EXPECT_EQ(result.problems, (Lines{"metadata/header/frames.json gives en-US/Header/h.png a poster frame, and it's "
                                      "an image."}));
    EXPECT_EQ(summary(result), (Lines{"en-US HEADER metadata/header/en-US/Header: h.png"}));
    // The frame given to an image is reported and dropped, not kept on the file.
    EXPECT_EQ(result.sets[0].files[0].frame, std::nullopt);
}

TEST(AssetScan, WhatCantBeReadEndsTheScan) {
    test::TempDir root;
    root.write("metadata/screenshots/en-US/1.png", iphone);
    // An image file that can't be decoded at all throws a CLIError and ends the scan, instead of
    // being listed as a problem as an odd size is.
    root.write("metadata/screenshots/en-US/2.png", "text, not a picture");
    try {
        scan(AssetKind::screenshots, root.path());
        ADD_FAILURE() << "scanned";
    } catch (const CLIError& error) {
        EXPECT_EQ(error.description(), "2.png isn't a PNG or a JPEG.");
    }
    test::TempDir throwing;
    throwing.write("metadata/previews/en-US/1.mov", "x");
    // An exception from the probe itself is not caught by the scan and passes out to the caller.
    auto broken = [](const fs::path&) -> std::optional<VideoFacts> { throw std::runtime_error("reader failed"); };
    EXPECT_THROW(Assets::sets(AssetKind::previews, throwing.path(), catalog, {"ios", {}, {}, false}, broken),
                 std::runtime_error);
}

TEST(AssetScan, ScansRealVideosWithTheSystemProbe) {
    test::TempDir root;
    // Real video fixtures under the source tree, read with the system probe instead of textProbe.
    const fs::path fixtures = fs::path(MORVU_SOURCE_DIR) / "Tests/fixtures/video";
    fs::create_directories(root.path() / "metadata/previews/en-US/iPhone 6.9");
    fs::copy_file(fixtures / "portrait-30fps-sound.mov", root.path() / "metadata/previews/en-US/iPhone 6.9/1.mov");
    fs::copy_file(fixtures / "sound-only.mp4", root.path() / "metadata/previews/en-US/iPhone 6.9/2.mp4");
    auto result = Assets::sets(AssetKind::previews, root.path(), catalog, {"ios", {}, {}, false}, VideoProbe::system);
    // The real movie is 2 s, under the display's 15 s minimum; a file with only sound isn't
    // accepted as a video.
    EXPECT_EQ(result.problems, (Lines{
                                   "metadata/previews/en-US/iPhone 6.9/1.mov runs 2.0 s, and Apple takes 15\u201330 s.",
                                   "metadata/previews/en-US/iPhone 6.9/2.mp4 isn't a video morvu can read.",
                               }));
    EXPECT_EQ(summary(result), (Lines{"en-US IPHONE_69 metadata/previews/en-US/iPhone 6.9: 1.mov"}));
}

TEST(AssetScan, ShowsComparesBytesInOrderAndPosterFramesTheFileNames) {
    test::TempDir root;
    AssetSet set;
    set.kind = AssetKind::previews;
    for (const char* name : {"a.mov", "b.mov", "c.mov"}) {
        AssetFile file;
        file.name = name;
        file.url = root.write(name, std::string("bytes of ") + name);
        file.isVideo = true;
        set.files.push_back(file);
    }
    auto asset = [](const char* name, std::optional<std::string> frame = std::nullopt) {
        ShownAssets::Asset out;
        out.assetId = std::string("id-") + name;
        out.md5 = MD5::hexOfBytes(std::string("bytes of ") + name);
        out.frame = std::move(frame);
        return out;
    };
    // Digests are computed from the same byte strings the files hold, so this list matches the set
    // in both order and count.
    const std::vector<ShownAssets::Asset> same{asset("a.mov"), asset("b.mov"), asset("c.mov")};
    EXPECT_TRUE(Assets::shows(set, same, {}));
    // The same assets in another order, or one fewer, don't count as shown.
    EXPECT_FALSE(Assets::shows(set, {asset("b.mov"), asset("a.mov"), asset("c.mov")}, {}));
    EXPECT_FALSE(Assets::shows(set, {asset("a.mov"), asset("b.mov")}, {}));
    // An empty set and an empty list show the same thing.
    EXPECT_TRUE(Assets::shows(AssetSet{}, {}, {}));

    // A video shows its poster frame: one App Store Connect has and the file lacks differs, as
    // does another one.
    EXPECT_FALSE(Assets::shows(set, {asset("a.mov", "00:00:01:00"), asset("b.mov"), asset("c.mov")}, {}));
    set.files[0].frame = "00:00:01:00";
    // A frame on the file that App Store Connect doesn't have also differs.
    EXPECT_FALSE(Assets::shows(set, same, {}));
    EXPECT_TRUE(Assets::shows(set, {asset("a.mov", "00:00:01:00"), asset("b.mov"), asset("c.mov")}, {}));

    // The pulled file names the asset by id where the service reports no digest.
    auto withoutDigests = same;
    // Without digests from the service the assets can only be matched through the pulled map from
    // digest to asset id; without that map they fail to match.
    for (auto& a : withoutDigests) a.md5.reset();
    withoutDigests[0].frame = "00:00:01:00";
    EXPECT_FALSE(Assets::shows(set, withoutDigests, {}));
    std::map<std::string, std::string> pulled;
    for (const char* name : {"a.mov", "b.mov", "c.mov"})
        pulled[MD5::hexOfBytes(std::string("bytes of ") + name)] = std::string("id-") + name;
    EXPECT_TRUE(Assets::shows(set, withoutDigests, pulled));

    // An image has no poster frame of its own: a frame App Store Connect gives one isn't compared.
    AssetSet header;
    header.kind = AssetKind::header;
    // Reuses b.mov's bytes as an image, so only the frame can differ from the asset shown.
    header.files = {set.files[1]};
    header.files[0].isVideo = false;
    EXPECT_TRUE(Assets::shows(header, {asset("b.mov", "00:00:01:00")}, {}));
}

TEST(AssetScan, NaturalOrderComparesDigitsByValueAndLettersWithoutCase) {
    // Mixed case, numbers of different lengths, and one name that is a prefix of another.
    std::vector<std::string> names{"b10.png", "B2.png", "a.png", "A.png", "10.png", "9.png", "iPhone 6.9 Pro", "iPhone 6.9"};
    Assets::sortNaturally(names);
    // A.png comes before a.png even though naturalLess sees neither as smaller, so sortNaturally
    // must order ties by something beyond naturalLess; a shorter name that is a prefix of another
    // comes first.
    EXPECT_EQ(names, (Lines{"9.png", "10.png", "A.png", "a.png", "B2.png", "b10.png", "iPhone 6.9", "iPhone 6.9 Pro"}));
    EXPECT_FALSE(Assets::naturalLess("a.png", "A.png"));
    EXPECT_FALSE(Assets::naturalLess("A.png", "a.png"));
}

} // namespace
} // namespace morvu::AssetScanTests
