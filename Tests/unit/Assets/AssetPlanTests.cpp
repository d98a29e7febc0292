/*
 * Tests decoding of asset plans from JSON through test::read, and the wording of a planned
 * display's change. Decoding is strict about required parts and wire words, and gives absent
 * optional fields an empty or false value.
 */
#include <gtest/gtest.h>

#include "MorvuCLI/Assets/AssetPlans.h"
#include "support/Decoding.h"

namespace morvu::AssetPlanTests {
namespace {

using morvu::test::read;

TEST(AssetPlans, DisplayChangeInWords) {
    using Count = std::optional<std::int64_t>;
    struct Case {
        Count added, removed, moved, framed;
        std::string text;
    } cases[] = {
        {2, std::nullopt, 1, std::nullopt, "2 added and 1 moved"},
        {2, 1, 1, 1, "2 added, 1 taken off, 1 moved and 1 poster frame changed"},
        {std::nullopt, std::nullopt, std::nullopt, 3, "3 poster frames changed"},
        {0, std::nullopt, std::nullopt, std::nullopt, ""},
        {std::nullopt, 4, std::nullopt, 0, "4 taken off"},
        {-1, std::nullopt, std::nullopt, 1200, "1,200 poster frames changed"},
    };
    // change names each positive count in the fixed order added, taken off, moved, poster frames
    // changed. It joins the last two with "and" and the rest with commas, and groups thousands, so
    // 1200 becomes "1,200". Missing, zero and negative counts are skipped, so a display with none
    // left gives an empty string.
    for (const auto& c : cases) {
        PlannedDisplay display;
        display.added = c.added;
        display.removed = c.removed;
        display.moved = c.moved;
        display.framed = c.framed;
        EXPECT_EQ(display.change(), c.text);
    }
}

TEST(AssetPlans, UnchangedOnlyWhenEveryDisplayIs) {
    const char* one = R"({"languages":[{"locale":"en-US","displays":[
        {"kind":"screenshots","group":"APP_IPHONE_67","assets":["a"],"unchanged":true},
        {"kind":"previews","group":"APP_IPHONE_67","assets":[]}]}],"uploads":[]})";
    // A display without "unchanged" counts as changed, so one such display makes both its language
    // and the plan changed. sending is absent here and reads as false.
    auto plan = read<AssetsPlan>(one);
    EXPECT_FALSE(plan.unchanged());
    EXPECT_FALSE(plan.languages[0].unchanged());
    EXPECT_FALSE(plan.sending);

    auto empty = read<AssetsPlan>(R"({"languages":[],"uploads":[{"assetId":"x","md5":"0f","parts":[
        {"method":"PUT","url":"https://up.example/1","offset":0,"length":5,"headers":{}}]}],"sending":1})");
    // No languages means unchanged. An upload without "video" reads as false.
    EXPECT_TRUE(empty.unchanged()) << "uploads play no part";
    EXPECT_EQ(empty.sending, 1);
    EXPECT_FALSE(empty.uploads[0].video);
    EXPECT_TRUE(read<PlannedLanguage>(R"({"locale":"ja","displays":[]})").unchanged());
}

TEST(AssetPlans, StrictWhereTheAnswerMatters) {
    // Missing uploads, a kind in its command spelling, and an upload part with only a method are
    // each a DecodeError.
    for (const char* broken : {
             R"({"languages":[]})", // no uploads
             R"({"languages":[{"locale":"en-US","displays":[{"kind":"search-results","group":"g","assets":[]}]}],"uploads":[]})",
             R"({"languages":[],"uploads":[{"assetId":"x","md5":"0f","parts":[{"method":"PUT"}]}]})",
         })
        EXPECT_THROW(read<AssetsPlan>(broken), DecodeError) << broken;
    auto display = read<PlannedDisplay>(R"({"kind":"searchresults","group":"g","assets":["a","b"]})");
    EXPECT_EQ(display.kind, AssetKind::searchResults);
    EXPECT_EQ(AssetKinds::command(display.kind), "search-results");
}

TEST(AssetPlans, ShownAssets) {
    auto shown = read<ShownAssets>(R"({"languages":[{"locale":"en-US","displays":[{"kind":"previews","group":"g",
        "assets":[{"assetId":"a1"},{"assetId":"a2","md5":"ff","url":"https://cdn.example/a2.mp4","video":true,"frame":"00:00:05:00"}]}]}]})");
    const auto& assets = shown.languages.at(0).displays.at(0).assets;
    ASSERT_EQ(assets.size(), 2u);
    EXPECT_FALSE(assets[0].md5);
    EXPECT_FALSE(assets[0].url);
    EXPECT_FALSE(assets[0].frame);
    EXPECT_FALSE(assets[0].video);
    EXPECT_EQ(assets[1].url, "https://cdn.example/a2.mp4");
    EXPECT_TRUE(assets[1].video);
    EXPECT_EQ(assets[1].frame, "00:00:05:00");
    // An asset's url, when present, must be a non-empty string without spaces; an empty string, a
    // space or a number is refused.
    for (const char* url : {R"("")", R"("https://cdn.example/a b")", "5"})
        EXPECT_THROW(read<ShownAssets::Asset>(std::string(R"({"assetId":"a","url":)") + url + "}"), DecodeError) << url;
}

} // namespace
} // namespace morvu::AssetPlanTests
