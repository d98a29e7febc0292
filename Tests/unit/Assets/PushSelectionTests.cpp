/*
 * Checks PushSelection::of and the bodies PushPlan builds. PushSelection::of finds the asset
 * folders under metadata for the kinds asked and fetches the display catalog once from the sizes
 * endpoint of a fake service. It then checks each file against its display and groups the files
 * into sets by locale, kind and display. PushPlan::planned and PushPlan::placed turn those sets
 * into the JSON of a push plan and of its commit. Selecting ties a fake service that answers with
 * catalogJson to a temporary root, and textProbe reads video facts from text files, so no real
 * video is needed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "MorvuCLI/Assets/PushPlan.h"
#include "MorvuCLI/Assets/PushSelection.h"
#include "MorvuCLI/Core/CLIError.h"
#include "support/Decoding.h"
#include "support/FakeService.h"
#include "support/FileBytes.h"
#include "support/Fixtures.h"

namespace morvu::PushSelectionTests {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using test::FakeService;
using test::TempDir;

// The catalog path for app 1234567, the id Selecting passes.
constexpr const char* sizesPath = "/v1/apps/1234567/assets/sizes";

// iPhone and iPad screenshots, and iPhone previews that share the screenshots' iPhone group.
const char* catalogJson = R"({
    "screenshots": [
        {"group": "IPHONE_69", "name": "iPhone 6.9\"", "device": "iphone", "platform": "ios", "max": 10,
         "images": [{"minWidth": 1320, "maxWidth": 1320, "minHeight": 2868, "maxHeight": 2868}]},
        {"group": "IPAD_13", "name": "iPad 13", "device": "ipad", "platform": "ios", "max": 10,
         "images": [{"minWidth": 2064, "maxWidth": 2064, "minHeight": 2752, "maxHeight": 2752}]}
    ],
    "previews": [
        {"group": "IPHONE_69", "name": "iPhone 6.9", "device": "iphone", "platform": "ios", "max": 3,
         "videos": [{"minWidth": 886, "maxWidth": 886, "minHeight": 1920, "maxHeight": 1920,
                     "fps": [{"min": 30, "max": 30}], "minSeconds": 15, "maxSeconds": 30, "audio": true}]}
    ],
    "header": [
        {"group": "HEADER", "name": "Header", "device": "any", "platform": "ios", "max": 1,
         "images": [{"minWidth": 3840, "maxWidth": 3840, "minHeight": 2160, "maxHeight": 2160}]}
    ]
})";

// The file is the header for the given size, followed by one tail byte.
std::string png(std::uint32_t width, std::uint32_t height, char tail = 'a') { return test::pngHeader(width, height) + tail; }

// Test videos hold their facts as text: "width height seconds fps audio".
std::optional<VideoFacts> textProbe(const fs::path& file) {
    // All five fields are read in one chain, so a missing or non-numeric field fails the stream
    // and the file reads as no video.
    std::istringstream in(test::readFile(file));
    VideoFacts facts;
    int audio = 0;
    if (!(in >> facts.width >> facts.height >> facts.seconds >> facts.fps >> audio)) return std::nullopt;
    // Only 1 means sound; any other number reads as none.
    facts.audio = audio == 1;
    return facts;
}

// Sizes that match the iPhone 6.9" and iPad 13 screenshot displays in catalogJson.
const std::string iphone = png(1320, 2868);
const std::string ipad = png(2064, 2752);

struct Selecting {
    FakeService service;
    TempDir root;

    // Each Selecting answers the catalog request with status 200 and catalogJson, so every test
    // starts from these displays.
    Selecting() { service.on("GET", sizesPath).json(200, catalogJson); }

    // The tests show that empty locales and displays select every locale and display found.
    PushSelection select(const std::vector<AssetKind>& kinds, const Lines& locales = {}, const Lines& displays = {}) {
        // The client gets token "t" and the fake service's url, and textProbe takes the place of
        // the real video probe.
        return PushSelection::of(Client{std::string("t"), service.url()}, 1234567, root.path(), "ios", kinds, locales,
                                 displays, textProbe);
    }
};

// "locale kind group: names" per set.
Lines summary(const PushSelection& selection) {
    Lines out;
    // One line per set, in the selection's order, with the kind in its wire spelling, so
    // comparisons check order as well as content.
    for (const auto& set : selection.sets) {
        std::string line = set.locale + " " + std::string(AssetKinds::wire(set.kind)) + " " + set.display.group + ":";
        for (const auto& file : set.files) line += " " + file.name;
        out.push_back(line);
    }
    return out;
}

// Returns the CLIError that body throws. If nothing is thrown, the test fails and a usage error
// that no expectation here matches is returned.
CLIError refusal(const std::function<void()>& body) {
    try {
        body();
    } catch (const CLIError& error) {
        return error;
    }
    ADD_FAILURE() << "expected a CLIError";
    return CLIError(CLIError::Kind::usage, "none");
}

// Every kind, in the order of AssetKinds::all.
const std::vector<AssetKind> allKinds(std::begin(AssetKinds::all), std::end(AssetKinds::all));

TEST(PushSelection, WithoutAnyKindFolderNothingIsFetchedAndDisplayNamesArentLookedAt) {
    Selecting s;
    // Only a listing folder exists, so no asset kind has files: the unknown display name draws no
    // refusal, and the service gets no request, not even for the catalog.
    s.root.write("metadata/listing/en-US.json", "{}");
    auto selection = s.select(allKinds, {}, {"No Such Display"});
    EXPECT_TRUE(selection.sets.empty());
    EXPECT_TRUE(selection.notes.empty());
    EXPECT_TRUE(s.service.requests().empty());
}

TEST(PushSelection, ScansEveryKeptKindInTheOrderAskedWithDigests) {
    Selecting s;
    s.root.write("metadata/screenshots/en-US/iPhone 6.9/1.png", iphone);
    s.root.write("metadata/screenshots/de-DE/iPad 13/1.png", ipad);
    // Preview folders here are named by group, while the screenshot folders use display names.
    auto video = s.root.write("metadata/previews/en-US/IPHONE_69/1.mov", "886 1920 20 30 1");

    // Sets come out in the order the kinds were asked, previews before screenshots. Header adds
    // nothing, having no folder, and within screenshots de-DE precedes en-US.
    auto selection = s.select({AssetKind::previews, AssetKind::header, AssetKind::screenshots});
    EXPECT_EQ(summary(selection), (Lines{"en-US previews IPHONE_69: 1.mov", "de-DE screenshots IPAD_13: 1.png",
                                         "en-US screenshots IPHONE_69: 1.png"}));
    EXPECT_EQ(s.service.requests(std::string_view("GET"), sizesPath).size(), 1u) << "the catalog is fetched once";
    // The first set is the previews one, so its digest is checked against the video file's own
    // MD5.
    ASSERT_TRUE(selection.sets.at(0).files.at(0).md5);
    EXPECT_EQ(*selection.sets.at(0).files.at(0).md5, test::md5sum(video));
}

TEST(PushSelection, DisplaysAreNamedByNameOrGroupAndAGroupSelectsItInEveryKind) {
    Selecting s;
    s.root.write("metadata/screenshots/en-US/iPhone 6.9/1.png", iphone);
    s.root.write("metadata/screenshots/en-US/iPad 13/1.png", ipad);
    s.root.write("metadata/previews/en-US/IPHONE_69/1.mov", "886 1920 20 30 1");
    struct Case {
        Lines displays;
        Lines expected;
    };
    // Empty displays select all, a name matches without regard to case ("ipad 13"), and a group id
    // works as well.
    const std::vector<Case> cases{
        {{}, {"en-US screenshots IPHONE_69: 1.png", "en-US screenshots IPAD_13: 1.png", "en-US previews IPHONE_69: 1.mov"}},
        {{"ipad 13"}, {"en-US screenshots IPAD_13: 1.png"}},
        {{"IPAD_13"}, {"en-US screenshots IPAD_13: 1.png"}},
        // Found as a screenshot display, the group also picks the previews of that group.
        {{"iPhone 6.9\""}, {"en-US screenshots IPHONE_69: 1.png", "en-US previews IPHONE_69: 1.mov"}},
    };
    for (const auto& c : cases) {
        auto selection = s.select({AssetKind::screenshots, AssetKind::previews}, {}, c.displays);
        EXPECT_EQ(summary(selection), c.expected) << (c.displays.empty() ? "(all)" : c.displays.front());
    }
}

TEST(PushSelection, ADisplayOnlyAKindWithoutAFolderHasIsRefusedBeforeAnyScan) {
    Selecting s;
    s.root.write("metadata/screenshots/en-US/iPhone 6.9/1.png", iphone);
    // "Header" is a display, but only of the header kind, which has no folder here, so it is
    // refused just like "iPhone 7", which names no display.
    for (const std::string name : {"Header", "iPhone 7"}) {
        auto error = refusal([&] { s.select(allKinds, {}, {name}); });
        EXPECT_EQ(error.kind(), CLIError::Kind::notFound);
        EXPECT_EQ(error.description(), "No display is called " + name + ": morvu assets sizes lists them.");
    }
}

TEST(PushSelection, ProblemsOfEveryKindRefuseThePushTogetherInKindOrder) {
    Selecting s;
    // A 100×100 image fits no display, and a 5-second video falls short of the previews' 15-second
    // minimum in catalogJson. The iPad file is fine and isn't listed.
    s.root.write("metadata/screenshots/en-US/iPhone 6.9/1.png", png(100, 100));
    s.root.write("metadata/previews/en-US/IPHONE_69/1.mov", "886 1920 5 30 1");
    s.root.write("metadata/screenshots/en-US/iPad 13/1.png", ipad);
    // Problems from both kinds arrive in one error: a head line, then one line per file in the
    // order of the kinds asked.
    auto error = refusal([&] { s.select({AssetKind::previews, AssetKind::screenshots}); });
    EXPECT_EQ(error.kind(), CLIError::Kind::failed);
    std::istringstream in(error.description());
    Lines lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u) << error.description();
    EXPECT_EQ(lines[0], "Apple wouldn't take these, so nothing was sent:");
    // rfind with position 0 only tests that the line starts with the indented path; the reason
    // that follows is left unchecked.
    EXPECT_EQ(lines[1].rfind("  metadata/previews/en-US/IPHONE_69/1.mov", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("  metadata/screenshots/en-US/iPhone 6.9/1.png", 0), 0u) << lines[2];
}

TEST(PushSelection, OnlyTheLanguagesAskedForAreScanned) {
    Selecting s;
    for (const char* locale : {"en-US", "de-DE", "fr-FR"})
        s.root.write(std::string("metadata/screenshots/") + locale + "/iPhone 6.9/1.png", iphone);
    // Asked in the order fr-FR, en-US, the sets still come out en-US first, and de-DE isn't
    // scanned.
    auto selection = s.select({AssetKind::screenshots}, {"fr-FR", "en-US"});
    EXPECT_EQ(summary(selection), (Lines{"en-US screenshots IPHONE_69: 1.png", "fr-FR screenshots IPHONE_69: 1.png"}));
}

// --- the plan and commit bodies

AssetSet setOf(std::string locale, AssetKind kind, std::string group, std::vector<AssetFile> files) {
    AssetSet set;
    set.kind = kind;
    set.locale = std::move(locale);
    set.display.group = std::move(group);
    set.display.name = set.display.group;
    set.files = std::move(files);
    return set;
}

// md5 and frame are optional and left out of the JSON when absent; video marks the file as a
// video.
AssetFile fileOf(std::string name, std::int64_t size, std::optional<std::string> md5 = {},
                 std::optional<std::string> frame = {}, bool video = false) {
    AssetFile file;
    file.name = std::move(name);
    file.size = size;
    file.md5 = std::move(md5);
    file.frame = std::move(frame);
    file.isVideo = video;
    return file;
}

TEST(PushPlanBodies, ThePlanListsLocalesByCodePointAndKeepsEachLocalesSetsInOrder) {
    // de-DE comes first, en-US precedes en-gb because uppercase sorts before lowercase by code
    // point, and fr-FR comes last. The two en-US previews sets with one group stay separate
    // entries in their given order, and searchResults is written as searchresults.
    const std::vector<AssetSet> sets{
        setOf("fr-FR", AssetKind::screenshots, "IPHONE_69", {fileOf("1.png", 10, "aa")}),
        setOf("en-US", AssetKind::searchResults, "SEARCH", {fileOf("s.png", 5)}),
        setOf("de-DE", AssetKind::screenshots, "IPAD_13", {fileOf("2.png", 20, "bb")}),
        setOf("en-US", AssetKind::previews, "IPHONE_69", {fileOf("p.mov", 30, "cc", "00:00:01:02", true)}),
        setOf("en-US", AssetKind::previews, "IPHONE_69", {fileOf("q.mov", 31, "dd")}),
        setOf("en-gb", AssetKind::header, "HEADER", {fileOf("h.png", 7, "ee")}),
    };
    EXPECT_EQ(JsonText::body(PushPlan::planned(sets)),
              R"({"languages":[)"
              R"({"locale":"de-DE","displays":[{"kind":"screenshots","group":"IPAD_13","files":[{"name":"2.png","size":20,"md5":"bb"}]}]},)"
              R"({"locale":"en-US","displays":[)"
              R"({"kind":"searchresults","group":"SEARCH","files":[{"name":"s.png","size":5}]},)"
              R"({"kind":"previews","group":"IPHONE_69","files":[{"name":"p.mov","size":30,"md5":"cc","frame":"00:00:01:02"}]},)"
              R"({"kind":"previews","group":"IPHONE_69","files":[{"name":"q.mov","size":31,"md5":"dd"}]}]},)"
              R"({"locale":"en-gb","displays":[{"kind":"header","group":"HEADER","files":[{"name":"h.png","size":7,"md5":"ee"}]}]},)"
              R"({"locale":"fr-FR","displays":[{"kind":"screenshots","group":"IPHONE_69","files":[{"name":"1.png","size":10,"md5":"aa"}]}]})"
              R"(]})");
    // With no sets, the body still holds an empty languages array.
    EXPECT_EQ(PushPlan::planned({}).dump(), R"({"languages":[]})");
}

TEST(PushPlanBodies, TheCommitCarriesFramesOnlyForVideosWithOne) {
    // 3.png carries a frame but is no video, and 2.mov is a video without one, so only 1.mov
    // should yield a frame.
    const auto withFrame = setOf("en-US", AssetKind::previews, "IPHONE_69",
                                 {fileOf("1.mov", 1, "a", "00:00:02:00", true), fileOf("2.mov", 2, "b", {}, true),
                                  fileOf("3.png", 3, "c", "00:00:09:00", false)});
    const auto plain = setOf("de-DE", AssetKind::screenshots, "IPAD_13", {fileOf("1.png", 1, "d")});
    PlannedDisplay previews;
    // Asset ids pair with the set's files by position: A1 with 1.mov, A2 with 2.mov and A3 with
    // 3.png.
    previews.assets = {"A1", "A2", "A3"};
    PlannedDisplay shots;
    shots.assets = {"D1"};

    // When no video has a frame, the body has no frames key at all.
    EXPECT_EQ(JsonText::body(PushPlan::placed({{&plain, &shots}})),
              R"({"languages":[{"locale":"de-DE","displays":[{"kind":"screenshots","group":"IPAD_13","assets":["D1"]}]}]})");
    // Languages are sorted by locale again, so de-DE comes first though it was given second.
    EXPECT_EQ(JsonText::body(PushPlan::placed({{&withFrame, &previews}, {&plain, &shots}})),
              R"({"languages":[{"locale":"de-DE","displays":[{"kind":"screenshots","group":"IPAD_13","assets":["D1"]}]},)"
              R"({"locale":"en-US","displays":[{"kind":"previews","group":"IPHONE_69","assets":["A1","A2","A3"]}]}],)"
              R"("frames":{"A1":"00:00:02:00"}})")
        << "frames after languages";
    const Json both = PushPlan::placed({{&withFrame, &previews}, {&plain, &shots}});
    // The frame is keyed by the asset id at 1.mov's position.
    EXPECT_EQ(both["frames"], (Json{{"A1", "00:00:02:00"}})) << "only the video with a frame, by the id at its position";
    EXPECT_EQ(both["languages"][0]["locale"], "de-DE");
    EXPECT_EQ(both["languages"][1]["displays"][0]["assets"], (Json{"A1", "A2", "A3"}));
}

} // namespace
} // namespace morvu::PushSelectionTests
