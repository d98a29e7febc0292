/*
 * Tests decoding of Apple's asset catalog JSON into AssetCatalog, and the lookups built on it. A
 * decoded catalog is indexed by kind into AssetDisplays, which finds a display by folder name or
 * by the pixel size of a file. AssetDisplay::spec matches one size against a display's image or
 * video ranges, and may turn the size when the device allows it. The tests also cover the text
 * that Dimensions, VideoSpec and SizesText make for people, and SizesText's table, which keeps the
 * catalog's raw strings.
 */
#include <gtest/gtest.h>

#include "MorvuCLI/Assets/DisplayCatalog.h"
#include "MorvuCLI/Assets/SizesText.h"
#include "support/Decoding.h"

namespace morvu::DisplayCatalogTests {
namespace {

using test::expectRefused;
using test::read;

// A spec object's size keys.
std::string sizes(int minW, int maxW, int minH, int maxH) {
    // Gives the four size keys without braces, so callers can splice them into an object and
    // append more keys; sizes(1, 2, 3, 4) yields
    // "minWidth":1,"maxWidth":2,"minHeight":3,"maxHeight":4.
    return R"("minWidth":)" + std::to_string(minW) + R"(,"maxWidth":)" + std::to_string(maxW) + R"(,"minHeight":)" +
           std::to_string(minH) + R"(,"maxHeight":)" + std::to_string(maxH);
}

// Only the device and the size ranges vary; every image gets alpha and universal false and no byte
// limit or extensions, and the group is GROUP unless a test sets it.
AssetDisplay display(std::string device, std::vector<Dimensions> images) {
    AssetDisplay out{"GROUP", "Name", std::move(device), "ios", 10, {}, {}};
    for (const auto& d : images) out.images.push_back(ImageSpec{d, false, std::nullopt, std::nullopt, false});
    return out;
}

// The answer also covers leniency: an unknown top-level key is ignored, "alpha": null reads as
// false, "images": null reads as an empty list, and a video without "extensions" keeps nullopt
// rather than an empty list.
TEST(DisplayCatalog, DecodesApplesAnswer) {
    const std::string body = R"({
        "screenshots": [{"group":"IPHONE_67","name":"iPhone 6.9\"","device":"iphone","platform":"ios","max":10,
            "images":[{)" + sizes(1320, 1320, 2868, 2868) + R"(,"alpha":null,"maxBytes":8000000,"extensions":[".png",".jpg"],"universal":true}]}],
        "previews": [{"group":"IPHONE_67","name":"iPhone 6.9","device":"iphone","platform":"ios","max":3,"images":null,
            "videos":[{)" + sizes(886, 886, 1920, 1920) + R"(,"fps":[{"min":23.976,"max":30}],"minSeconds":15,"maxSeconds":30,"audio":true}]}],
        "eventCards": [{"group":"CARD","name":"Card","device":"any","platform":"ios","max":1}],
        "unknownKey": []
    })";
    auto catalog = read<AssetCatalog>(body);
    auto shots = catalog[AssetKind::screenshots];
    ASSERT_EQ(shots.displays.size(), 1u);
    const auto& shot = shots.displays[0];
    EXPECT_EQ(shot.name, "iPhone 6.9\"");
    EXPECT_EQ(shot.max, 10);
    ASSERT_EQ(shot.images.size(), 1u);
    EXPECT_EQ(shot.images[0].dimensions, (Dimensions{1320, 1320, 2868, 2868}));
    EXPECT_FALSE(shot.images[0].alpha);
    EXPECT_TRUE(shot.images[0].universal);
    EXPECT_EQ(shot.images[0].maxBytes, 8000000);
    EXPECT_EQ(shot.images[0].extensions, (std::vector<std::string>{".png", ".jpg"}));
    EXPECT_TRUE(shot.videos.empty());

    const auto previews = catalog[AssetKind::previews].displays;
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_TRUE(previews[0].images.empty());
    const auto& video = previews[0].videos.at(0);
    EXPECT_EQ(video.fps.size(), 1u);
    EXPECT_EQ(video.minSeconds, 15.0);
    EXPECT_TRUE(video.audio);
    EXPECT_EQ(video.extensions, std::nullopt);

    // The body has no header key, yet indexing still gives an empty entry tagged with its own
    // kind.
    EXPECT_TRUE(catalog[AssetKind::header].displays.empty());
    EXPECT_EQ(catalog[AssetKind::header].kind, AssetKind::header);
    // Lookup by key string also works for keys outside the enum, and an unknown key gives an empty
    // list.
    EXPECT_EQ(catalog.displays("eventCards").size(), 1u);
    EXPECT_TRUE(catalog.displays("nothing").empty());
}

// Refused in turn: a body that is not an object; a kind that is not an array; a display without
// max; an image without maxHeight; alpha given as a string; an fps range without max.
TEST(DisplayCatalog, RefusesAnAnswerMissingWhatItNeeds) {
    const std::string display = R"("group":"G","name":"N","device":"iphone","platform":"ios","max":1)";
    expectRefused<AssetCatalog>("[]");
    expectRefused<AssetCatalog>(R"({"screenshots":{}})");
    expectRefused<AssetCatalog>(R"({"screenshots":[{"group":"G","name":"N","device":"iphone","platform":"ios"}]})");
    expectRefused<AssetCatalog>(R"({"screenshots":[{)" + display + R"(,"images":[{"minWidth":1,"maxWidth":2,"minHeight":3}]}]})");
    expectRefused<AssetCatalog>(R"({"screenshots":[{)" + display + R"(,"images":[{)" + sizes(1, 2, 3, 4) +
                                R"(,"alpha":"yes"}]}]})");
    expectRefused<AssetCatalog>(R"({"previews":[{)" + display + R"(,"videos":[{)" + sizes(1, 2, 3, 4) +
                                R"(,"fps":[{"min":30}]}]}]})");
}

// A folder names a display either by its group, with only letter case ignored, or by the plain
// form of its name; a plain form that two displays share names neither of them.
TEST(DisplayCatalog, FolderNamesADisplayByGroupOrPlainName) {
    AssetDisplays displays{AssetKind::screenshots,
                           {AssetDisplay{"IPHONE_69_A", "iPhone 6.9\"", "iphone", "ios", 10, {}, {}},
                            AssetDisplay{"IPHONE_69_B", "IPHONE  6.9", "iphone", "ios", 10, {}, {}},
                            AssetDisplay{"IPAD_13", "iPad 13\u2033", "ipad", "ios", 10, {}, {}}}};
    struct Case {
        const char* folder;
        const char* group; // empty: names no display
    } cases[] = {
        {"iPhone 6.9", ""}, // two displays share the comparison form: neither is named
        {"IPHONE_69_B", "IPHONE_69_B"},
        {"iphone_69_a", "IPHONE_69_A"},
        {"iPad 13", "IPAD_13"},
        {" ipad   13\" ", "IPAD_13"},
        {"iPad 13 Pro", ""},
        {"IPAD_13 ", ""}, // a group is compared letter for letter, apart from case
    };
    for (const auto& c : cases) {
        auto named = displays.named(c.folder);
        // An empty expected group marks a case where no display may be found.
        if (*c.group == '\0')
            EXPECT_FALSE(named) << c.folder;
        else
            EXPECT_EQ(named ? named->group : "none", c.group) << c.folder;
    }
}

TEST(DisplayCatalog, PlainFormAndFolderName) {
    // plain lowercases, trims both ends, folds runs of spaces or tabs into one space, and drops
    // the quote marks " and ″; lowercasing also reaches non-ASCII letters such as É.
    EXPECT_EQ(AssetDisplays::plain("iPhone 6.9\""), "iphone 6.9");
    EXPECT_EQ(AssetDisplays::plain(" IPHONE 6.9"), "iphone 6.9");
    EXPECT_EQ(AssetDisplays::plain("iPad\t13\u2033  Pro "), "ipad 13 pro");
    EXPECT_EQ(AssetDisplays::plain("\u00c9CRAN 5"), "\u00e9cran 5");

    AssetDisplay d;
    d.name = "iPhone 6.9\"";
    // folderName drops the quote marks and trims the ends, but keeps inner runs of spaces as they
    // are, unlike plain.
    EXPECT_EQ(d.folderName(), "iPhone 6.9");
    d.name = " iPad  13\u2033 ";
    EXPECT_EQ(d.folderName(), "iPad  13");
}

// The third argument allows turning: 2868 × 1320 then matches the 1320 × 2868 portrait range with
// width and height swapped. Turning works only for the devices spelled exactly "iphone" and
// "ipad", so "desktop" and "iPhone" get nothing.
TEST(DisplayCatalog, SpecTurnsOnlyIPhoneAndIPadMedia) {
    const Dimensions portrait{1320, 1320, 2868, 2868};
    auto phone = display("iphone", {portrait});
    EXPECT_TRUE(phone.spec<ImageSpec>(1320, 2868, false));
    EXPECT_TRUE(phone.spec<ImageSpec>(2868, 1320, true));
    EXPECT_FALSE(phone.spec<ImageSpec>(2868, 1320, false));
    EXPECT_TRUE(display("ipad", {portrait}).spec<ImageSpec>(2868, 1320, true));
    EXPECT_FALSE(display("desktop", {portrait}).spec<ImageSpec>(2868, 1320, true));
    EXPECT_FALSE(display("iPhone", {portrait}).spec<ImageSpec>(2868, 1320, true));
    // Images are asked of images only.
    EXPECT_FALSE(phone.spec<VideoSpec>(1320, 2868, true));
}

// The first range fits 1320 × 2868 only when turned and the second not at all; the third fits
// upright and is chosen even though it comes later.
TEST(DisplayCatalog, AnUprightMatchWinsOverAnEarlierTurnedOne) {
    auto phone = display("iphone", {{2868, 2868, 1320, 1320}, {100, 100, 100, 100}, {1320, 1320, 2868, 2868}});
    auto spec = phone.spec<ImageSpec>(1320, 2868, true);
    ASSERT_TRUE(spec);
    EXPECT_EQ(spec->dimensions, (Dimensions{1320, 1320, 2868, 2868}));
    // A range given upside down takes no size.
    EXPECT_FALSE(display("iphone", {{2000, 1000, 2000, 1000}}).spec<ImageSpec>(1500, 1500, true));
}

// Both displays fit 2796 × 1290 only when turned (FIRST spans 1242–1290 by 2688–2796), so catalog
// order alone picks FIRST.
TEST(DisplayCatalog, SizedTakesTheFirstDisplayInCatalogOrder) {
    auto first = display("iphone", {{1242, 1290, 2688, 2796}});
    first.group = "FIRST";
    auto second = display("iphone", {{1290, 1290, 2796, 2796}});
    second.group = "SECOND";
    AssetDisplays shots{AssetKind::screenshots, {first, second}};
    auto match = shots.sized<ImageSpec>(2796, 1290);
    ASSERT_TRUE(match);
    EXPECT_EQ(match->display.group, "FIRST");
    EXPECT_EQ(match->spec.dimensions, first.images[0].dimensions);

    // Header and search-results assets are never turned.
    AssetDisplays header{AssetKind::header, {first, second}};
    // Header and search-results displays refuse turned sizes; previews accept them.
    EXPECT_FALSE(header.sized<ImageSpec>(2796, 1290));
    EXPECT_TRUE(header.sized<ImageSpec>(1290, 2796));
    const AssetDisplays searchResults{AssetKind::searchResults, {second}};
    const AssetDisplays previews{AssetKind::previews, {second}};
    EXPECT_FALSE(searchResults.sized<ImageSpec>(2796, 1290));
    EXPECT_TRUE(previews.sized<ImageSpec>(2796, 1290));

    EXPECT_EQ(shots.position(second), 1u);
    auto missing = second;
    missing.group = "NONE";
    // position gives a display's index by group, or the list's size when no group matches: 2 here.
    EXPECT_EQ(shots.position(missing), 2u);
}

TEST(DisplayCatalog, SizesForPeople) {
    // Each axis shows one number when its bounds are equal, and an en-dash range otherwise, with ×
    // between the axes.
    EXPECT_EQ((Dimensions{1320, 1320, 2868, 2868}).text(), "1320 \u00d7 2868");
    EXPECT_EQ((Dimensions{1242, 1290, 2688, 2796}).text(), "1242\u20131290 \u00d7 2688\u20132796");
    EXPECT_EQ((Dimensions{1242, 1290, 2688, 2688}).text(), "1242\u20131290 \u00d7 2688");
    EXPECT_EQ((Dimensions{12000, 12000, 1, 2}).text(), "12000 \u00d7 1\u20132");
}

// number rounds to two decimals and drops ".00" only when the rounded value is whole: 29.999 gives
// 30, 23.976 gives 23.98, 0.5 keeps "0.50", and -0.004 gives "0" with no minus sign.
TEST(DisplayCatalog, NumbersOfSecondsAndFrames) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {30, "30"},      {29.999, "30"}, {23.976, "23.98"}, {29.97, "29.97"},  {0.5, "0.50"},
        {2.5, "2.50"},   {14.991, "15"}, {14.98, "14.98"},  {-0.004, "0"},     {120, "120"},
    };
    for (const auto& c : cases) EXPECT_EQ(VideoSpec::number(c.value), c.text) << c.value;
}

// text joins its parts with ", ": the length, the frame rates and then "with sound"; an empty spec
// gives an empty string.
TEST(DisplayCatalog, VideoSpecForPeople) {
    VideoSpec spec;
    EXPECT_EQ(spec.text(), "");
    spec.minSeconds = 15;
    EXPECT_EQ(spec.text(), ""); // a length needs both bounds
    spec.maxSeconds = 30;
    spec.fps = {{23.976, 30}};
    spec.audio = true;
    EXPECT_EQ(spec.text(), "15\u201330 s, 23.98\u201330 fps, with sound");
    spec.minSeconds = 30;
    spec.fps = {{30, 30}, {25, 25}};
    spec.audio = false;
    // Equal second bounds show one number (30 s), and several fps ranges are joined with " or ".
    EXPECT_EQ(spec.text(), "30 s, 30 or 25 fps");
    spec.minSeconds.reset();
    spec.fps = {{30, 30}};
    EXPECT_EQ(spec.text(), "30 fps");
}

// With one kind there is no heading: each display line pads names to a common width and adds the
// count limit and the group, then lists its sizes indented two spaces, with "(alpha)" after a spec
// that has alpha true.
TEST(SizesText, LinesTableAndSections) {
    auto catalog = read<AssetCatalog>(R"({
        "screenshots": [
            {"group":"IPHONE_69","name":"iPhone 6.9\"","device":"iphone","platform":"ios","max":10,
             "images":[{)" + sizes(1320, 1320, 2868, 2868) + R"(},{)" + sizes(2868, 2868, 1320, 1320) + R"(,"alpha":true}]},
            {"group":"IPAD_13","name":"iPad 13","device":"ipad","platform":"ios","max":10,
             "images":[{)" + sizes(2064, 2064, 2752, 2752) + R"(}]}],
        "previews": [
            {"group":"IPHONE_69","name":"iPhone 6.9","device":"iphone","platform":"ios","max":3,
             "videos":[{)" + sizes(886, 886, 1920, 1920) + R"(,"fps":[{"min":30,"max":30}],"minSeconds":15,"maxSeconds":30},
                       {)" + sizes(1920, 1920, 886, 886) + R"(}]}]
    })");
    const TextStyle plain{};
    const AssetKind shots[] = {AssetKind::screenshots};
    EXPECT_EQ(SizesText::assetSizes(catalog, shots, plain),
              (std::vector<std::string>{"iPhone 6.9\"  10 at most  IPHONE_69",
                                        "  1320 \u00d7 2868, 2868 \u00d7 1320 (alpha)",
                                        "iPad 13      10 at most  IPAD_13", "  2064 \u00d7 2752"}));

    const AssetKind three[] = {AssetKind::previews, AssetKind::header, AssetKind::screenshots};
    // With several kinds, each follows the order given under its own heading, with a blank line
    // between sections and everything indented two more spaces; a kind with no displays shows a
    // fixed sentence.
    auto lines = SizesText::assetSizes(catalog, three, plain);
    const std::vector<std::string> expected{
        "App previews",
        "  iPhone 6.9  3 at most  IPHONE_69",
        "    886 \u00d7 1920 video, 15\u201330 s, 30 fps",
        "    1920 \u00d7 886 video",
        "",
        "Header assets",
        "  Apple's catalog has none now.",
        "",
        "Screenshots",
        "  iPhone 6.9\"  10 at most  IPHONE_69",
        "    1320 \u00d7 2868, 2868 \u00d7 1320 (alpha)",
        "  iPad 13      10 at most  IPAD_13",
        "    2064 \u00d7 2752",
    };
    EXPECT_EQ(lines, expected);
    // An empty kind list gives no lines at all, not even a heading.
    EXPECT_TRUE(SizesText::assetSizes(catalog, {}, plain).empty());

    // The table has one row per display, with kinds in the order given; header adds no row, so 1
    // preview and 2 screenshot rows make 3. A display's sizes are joined with "; ".
    auto table = SizesText::assetSizesTable(catalog, three);
    EXPECT_EQ(table.header, (std::vector<std::string>{"Kind", "Display", "Display ID", "At Most", "Sizes"}));
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(table.rows[0], (std::vector<std::string>{"previews", "iPhone 6.9", "IPHONE_69", "3",
                                                        "886 \u00d7 1920 video, 15\u201330 s, 30 fps; 1920 \u00d7 886 video"}));
    EXPECT_EQ(table.rows[2][0], "screenshots");
    EXPECT_TRUE(SizesText::assetSizesTable(catalog, {}).rows.empty());
}

// Escape and bell characters are removed from the lines for people, while the printable rest, such
// as "[31m", stays.
TEST(SizesText, ControlCharactersFromTheCatalogAreNotShown) {
    AssetCatalog catalog;
    catalog.kinds["header"] = {AssetDisplay{"G\x1b[31m", "Bad\x07Name", "any", "ios", 1, {}, {}}};
    const AssetKind header[] = {AssetKind::header};
    auto lines = SizesText::assetSizes(catalog, header, TextStyle{});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "BadName  1 at most  G[31m");
    // The table keeps what Apple sent, for programs.
    EXPECT_EQ(SizesText::assetSizesTable(catalog, header).rows[0][1], "Bad\x07Name");
}

} // namespace
} // namespace morvu::DisplayCatalogTests
