/*
 * Tests ProductUpload's reading of local picture files and the path and body building around an
 * upload. The convert tool draws the pictures into a temporary folder, and each is then read
 * either as a review screenshot or as a promotional image. The refusal helper catches each
 * rejection so it can be compared as an exit code and message pair. Further tests cover tilde
 * expansion of typed paths, the JSON body that reserves an upload, and the URL word and label of
 * each kind. The last test checks that ProductsPaths encodes each inserted value as exactly one
 * path segment.
 */
#include <gtest/gtest.h>

#include <string>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Core/Program.h"
#include "MorvuCLI/Products/ProductUpload.h"
#include "MorvuCLI/Products/ProductsPaths.h"
#include "support/Fixtures.h"

namespace ProductUploadTests {

using namespace morvu;
using Kind = ProductUpload::Kind;

// A picture made by ImageMagick at `path`.
void convert(const std::string& spec, const std::string& size, const std::filesystem::path& path) {
    // An ASSERT inside a void helper only returns from the helper, so the calling test goes on;
    // streaming the path names the file that convert failed to make.
    ASSERT_TRUE(Program::output("convert", {"-size", size, spec, path.string()})) << path;
}

// The refusal `read` throws: its exit code and its message.
std::pair<int, std::string> refusal(std::string_view typed, Kind kind) {
    // A file that read accepts yields {0, ""}, which can never equal an expected refusal, so an
    // acceptance shows up as a failed comparison rather than as an uncaught pass.
    try {
        ProductUpload::read(typed, kind);
    } catch (const CLIError& error) {
        return {error.exitCode(), error.description()};
    }
    return {0, ""};
}

TEST(ProductUpload, ReadsPngsAndJpegsAndHoldsPromotionalImagesToTheirSize) {
    test::TempDir dir;
    convert("xc:white", "1024x1024", dir.path() / "square.png");
    convert("xc:white", "1024x1023", dir.path() / "short.png");
    convert("xc:red", "1024x1024", dir.path() / "photo.jpg");
    convert("xc:blue", "1024x1024", dir.path() / "pic.gif");
    // The empty .MOV and the real GIF are refused differently. The MOV gets exit code 2 and a
    // message with the path as typed; the GIF gets exit code 1 and a message naming only its file.
    dir.write("shot.MOV", "");

    auto square = ProductUpload::read((dir.path() / "square.png").string(), Kind::image);
    EXPECT_EQ(square.name, "square.png");
    EXPECT_EQ(square.size, static_cast<std::int64_t>(std::filesystem::file_size(dir.path() / "square.png")));
    EXPECT_EQ(ProductUpload::read((dir.path() / "photo.jpg").string(), Kind::image).width, 1024);

    const std::string shortPng = (dir.path() / "short.png").string();
    // A promotional image must be exactly 1024 × 1024, so one missing row of pixels (1024 × 1023)
    // is refused with exit code 2, while the same file passes as a review screenshot.
    EXPECT_EQ(refusal(shortPng, Kind::image),
              std::make_pair(2, shortPng + " is 1024 \u00D7 1023 pixels: a promotional image is 1024 \u00D7 1024."));
    EXPECT_EQ(ProductUpload::read(shortPng, Kind::reviewScreenshot).height, 1023) << "a screenshot has no size rule";

    const std::string mov = (dir.path() / "shot.MOV").string();
    for (auto kind : {Kind::reviewScreenshot, Kind::image})
        EXPECT_EQ(refusal(mov, kind), std::make_pair(2, mov + " isn't a PNG or JPEG, which App Store Connect takes."));
    EXPECT_EQ(refusal((dir.path() / "pic.gif").string(), Kind::reviewScreenshot),
              std::make_pair(1, std::string("pic.gif isn't a PNG or a JPEG.")));
}

TEST(ProductUpload, ExpandsAHomeTildeAndShowsThePathAsTypedOrAsRead) {
    test::TempDir home;
    test::ScopedEnv env("HOME", home.path().string());
    convert("xc:white", "1024x1023", home.path() / "short.png");
    // HOME is swapped in for the fixture, so "~" and "~/..." resolve under the temporary folder.
    EXPECT_EQ(ProductUpload::expanded("~/short.png"), home.path() / "short.png");
    EXPECT_EQ(ProductUpload::expanded("~"), home.path());
    // Only a leading "~" on its own or "~/" expands; "~someone" and a tilde further into the path
    // stay literal.
    EXPECT_EQ(ProductUpload::expanded("~someone/x.png"), std::filesystem::path("~someone/x.png"));
    EXPECT_EQ(ProductUpload::expanded("a/~/x.png"), std::filesystem::path("a/~/x.png"));

    // Refusal messages quote the path exactly as it was typed, tilde included.
    EXPECT_EQ(refusal("~/short.png", Kind::image).second,
              "~/short.png is 1024 \u00D7 1023 pixels: a promotional image is 1024 \u00D7 1024.");
    // A file that is missing reports the expanded path and exit code 7, unlike the size refusal
    // above.
    EXPECT_EQ(refusal("~/missing.png", Kind::image),
              std::make_pair(7, "Couldn't read " + (home.path() / "missing.png").string() + "."));
}

TEST(ProductUpload, ReservesWithTheFilesNameAndSizeUnderTheKindsWord) {
    AssetFile file;
    file.name = "shot.png";
    // Five billion is beyond a 32-bit integer, so the body must carry fileSize as a 64-bit number
    // without loss.
    file.size = 5'000'000'000;
    EXPECT_EQ(JsonText::body(ProductUpload::reserveBody(file)), R"({"fileName":"shot.png","fileSize":5000000000})");
    // The review screenshot's word is the singular "screenshot", while promotional images use the
    // plural "images".
    EXPECT_EQ(ProductsPaths::picture(7, "pro.monthly", ProductUpload::word(Kind::reviewScreenshot)),
              "/v1/apps/7/products/pro.monthly/screenshot");
    EXPECT_EQ(ProductsPaths::picture(7, "pro.monthly", ProductUpload::word(Kind::image)),
              "/v1/apps/7/products/pro.monthly/images");
    EXPECT_EQ(ProductUpload::label(Kind::image), "promotional image");
    EXPECT_EQ(ProductUpload::label(Kind::reviewScreenshot), "review screenshot");
}

TEST(ProductsPaths, EveryInsertedValueIsOneEncodedSegment) {
    // The space becomes %20 and each slash %2F, so "../" stays inside one segment and cannot move
    // up the path; the dots stay literal.
    EXPECT_EQ(ProductsPaths::commit("/v1/apps/7/products/p/images", "f 1/../x"),
              "/v1/apps/7/products/p/images/f%201%2F..%2Fx/commit");
    EXPECT_EQ(ProductsPaths::product(7, "a/b"), "/v1/apps/7/products/a%2Fb");
    EXPECT_EQ(ProductsPaths::groupLocalization(7, "sv"), "/v1/apps/7/groups/localizations/sv");
    // An empty value, "." and ".." are rejected with a CLIError by each path builder, because as a
    // whole segment they would name the same or the parent path.
    for (std::string bad : {"", ".", ".."}) {
        EXPECT_THROW(ProductsPaths::commit("/v1/apps/7/products/p/images", bad), CLIError) << bad;
        EXPECT_THROW(ProductsPaths::submit(7, bad), CLIError) << bad;
        EXPECT_THROW(ProductsPaths::localization(7, "p", bad), CLIError) << bad;
    }
}

} // namespace ProductUploadTests
