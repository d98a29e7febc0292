/*
 * Tests the checks that compare an asset's size, extension, alpha, length, frame rate and sound
 * with an Apple spec, and the exact messages they give. The image and video helpers build
 * AssetFile values by hand; video copies its facts' width and height onto the file. imageSpec and
 * previewSpec build the specs. The tests pin fileProblems alone, the order of problems for images
 * and videos, the leeway on length and frame rate, and how AssetDisplay picks a spec. It may turn
 * iPhone media to fit a spec, and it returns nullopt when no spec applies.
 */
#include <gtest/gtest.h>

#include "MorvuCLI/Assets/AssetFile.h"
#include "MorvuCLI/Assets/MediaChecks.h"

namespace morvu::MediaChecksTests {
namespace {

using Problems = std::vector<std::string>;

AssetFile image(const std::string& name, std::int64_t width, std::int64_t height, std::int64_t size = 1000,
                bool alpha = false) {
    AssetFile file;
    file.name = name;
    file.url = "/repo/metadata/screenshots/en-US/" + name;
    file.size = size;
    file.width = width;
    file.height = height;
    file.alpha = alpha;
    return file;
}

AssetFile video(const std::string& name, std::optional<VideoFacts> facts, std::int64_t size = 1000) {
    AssetFile file;
    file.name = name;
    file.url = "/repo/metadata/previews/en-US/" + name;
    file.size = size;
    file.isVideo = true;
    file.facts = facts;
    if (facts) {
        file.width = facts->width;
        file.height = facts->height;
    }
    return file;
}

ImageSpec imageSpec(Dimensions d, std::optional<std::int64_t> maxBytes = std::nullopt,
                    std::optional<std::vector<std::string>> extensions = std::nullopt, bool alpha = false) {
    // Only the dimensions, alpha, byte limit and extension list vary here; the last field is
    // always false.
    return ImageSpec{d, alpha, maxBytes, std::move(extensions), false};
}

VideoSpec previewSpec() {
    VideoSpec spec;
    // As the tests use them, the four numbers are a width range and then a height range, so this
    // preview spec takes exactly 886 × 1920.
    spec.dimensions = {886, 886, 1920, 1920};
    // A list of accepted frame-rate ranges; here only 30 fps.
    spec.fps = {{30, 30}};
    spec.minSeconds = 15;
    spec.maxSeconds = 30;
    spec.audio = true;
    spec.maxBytes = 500 * 1024 * 1024;
    spec.extensions = std::vector<std::string>{".mov", ".mp4", ".m4v"};
    return spec;
}

TEST(MediaChecks, ByteLimitIsInclusive) {
    // The limit is inclusive: exactly 8 MiB passes and one byte more fails. Sizes are shown in
    // whole MB, so 8 MiB plus a byte still reads "8 MB".
    EXPECT_EQ(Assets::fileProblems(8 * 1024 * 1024, "png", 8 * 1024 * 1024, std::nullopt), Problems{});
    EXPECT_EQ(Assets::fileProblems(8 * 1024 * 1024 + 1, "png", 8 * 1024 * 1024, std::nullopt),
              Problems{"is 8 MB, and Apple takes 8 MB at most"});
    EXPECT_EQ(Assets::fileProblems(700 * 1024 * 1024, "mov", 500 * 1024 * 1024, std::nullopt),
              Problems{"is 700 MB, and Apple takes 500 MB at most"});
    // With no limit even 1 TiB passes.
    EXPECT_EQ(Assets::fileProblems(std::int64_t{1} << 40, "mov", std::nullopt, std::nullopt), Problems{});
}

TEST(MediaChecks, ExtensionsInAnyCaseFromAnOrList) {
    const std::vector<std::string> two{".png", ".jpg"};
    // Extensions match whatever their case, and the message lists the choices joined by commas and
    // a final "or".
    EXPECT_EQ(Assets::fileProblems(1, "JPG", std::nullopt, two), Problems{});
    EXPECT_EQ(Assets::fileProblems(1, "gif", std::nullopt, two), Problems{"is a .gif, and Apple takes .png or .jpg here"});
    EXPECT_EQ(Assets::fileProblems(1, "HEIC", std::nullopt, std::vector<std::string>{".png", ".jpg", ".jpeg"}),
              Problems{"is a .heic, and Apple takes .png, .jpg or .jpeg here"});
    // Apple's spelling of a listed extension does not matter.
    EXPECT_EQ(Assets::fileProblems(1, "png", std::nullopt, std::vector<std::string>{".PNG"}), Problems{});
    // No list, or an empty one, takes any extension.
    EXPECT_EQ(Assets::fileProblems(1, "gif", std::nullopt, std::vector<std::string>{}), Problems{});
    EXPECT_EQ(Assets::fileProblems(1, "", std::nullopt, std::nullopt), Problems{});
    // With a list, an empty extension fails and shows as ".".
    EXPECT_EQ(Assets::fileProblems(1, "", std::nullopt, two), Problems{"is a ., and Apple takes .png or .jpg here"});
}

TEST(MediaChecks, ImageProblemsInOrder) {
    const auto spec = imageSpec({1290, 1290, 2796, 2796}, 1024, std::vector<std::string>{".png"});
    // Alpha comes first, then extension, then size. 2048 bytes show as "2 KB", and the extension
    // is lower-cased in the message.
    EXPECT_EQ(spec.problems(image("shot.JPG", 1290, 2796, 2048, true)),
              (Problems{"has an alpha channel, which Apple takes none of at 1290 \u00d7 2796: save it without one",
                        "is a .jpg, and Apple takes .png here", "is 2 KB, and Apple takes 1 KB at most"}));
    EXPECT_EQ(spec.problems(image("shot.png", 1290, 2796, 1024)), Problems{});
    // A spec that takes alpha takes an image with it.
    EXPECT_EQ(imageSpec({1, 5000, 1, 5000}, std::nullopt, std::nullopt, true).problems(image("a.png", 10, 10, 1, true)),
              Problems{});
}

// Seconds are printed to one decimal. Whole limits are printed bare and fractional ones to two
// places, and equal bounds are printed once, as "30 s". A missing bound leaves that side open.
TEST(MediaChecks, VideoLengthWithItsLeeway) {
    auto spec = previewSpec();
    struct Case {
        double seconds;
        std::optional<double> min, max;
        const char* problem; // empty: passes
    } cases[] = {
        {30.04, 15, 30, ""},
        {14.96, 15, 30, ""},
        {30.06, 15, 30, "runs 30.1 s, and Apple takes 15\u201330 s"},
        {14.9, 15, 30, "runs 14.9 s, and Apple takes 15\u201330 s"},
        {29.9, 30, 30, "runs 29.9 s, and Apple takes 30 s"},
        {6.0, 6.5, 29.97, "runs 6.0 s, and Apple takes 6.50\u201329.97 s"},
        {500, std::nullopt, 30, ""},
        {1, 15, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        spec.minSeconds = c.min;
        spec.maxSeconds = c.max;
        // The VideoFacts fields in order are width, height, seconds, frames per second and whether
        // there is sound.
        auto problems = spec.problems({886, 1920, c.seconds, 30, true}, 1000, "mov");
        EXPECT_EQ(problems, *c.problem ? Problems{c.problem} : Problems{}) << c.seconds;
    }
}

// Half a frame of leeway: 30.5 still passes at 30 fps and 30.51 fails, while 29.97 passes.
TEST(MediaChecks, FrameRatesWithHalfAFrameOfLeeway) {
    auto spec = previewSpec();
    EXPECT_EQ(spec.problems({886, 1920, 20, 29.97, true}, 1000, "mov"), Problems{});
    EXPECT_EQ(spec.problems({886, 1920, 20, 30.5, true}, 1000, "mov"), Problems{});
    EXPECT_EQ(spec.problems({886, 1920, 20, 30.51, true}, 1000, "mov"),
              Problems{"is 30.51 fps, and Apple takes 30 fps"});
    // With several ranges a rate passes if any range holds it, so 59.94 passes under 50–60 and 24
    // fails all of them.
    spec.fps = {{25, 30}, {50, 60}};
    EXPECT_EQ(spec.problems({886, 1920, 20, 24, true}, 1000, "mov"),
              Problems{"is 24 fps, and Apple takes 25\u201330 or 50\u201360 fps"});
    EXPECT_EQ(spec.problems({886, 1920, 20, 59.94, true}, 1000, "mov"), Problems{});
    // An empty list of rates takes any rate.
    spec.fps.clear();
    EXPECT_EQ(spec.problems({886, 1920, 20, 7, true}, 1000, "mov"), Problems{});
}

TEST(MediaChecks, SoundOnlyWhereTheSpecAsksForIt) {
    auto spec = previewSpec();
    EXPECT_EQ(spec.problems({886, 1920, 20, 30, false}, 1000, "mov"),
              Problems{"has no sound track, which Apple needs here (a silent one will do)"});
    spec.audio = false;
    EXPECT_EQ(spec.problems({886, 1920, 20, 30, false}, 1000, "mov"), Problems{});
}

// Every video check fails at once here, in this order: length, frame rate, sound, extension and
// size.
TEST(MediaChecks, EverythingWrongWithAVideoInOrder) {
    const auto spec = previewSpec();
    EXPECT_EQ(spec.problems({886, 1920, 45, 24, false}, 600 * 1024 * 1024, "AVI"),
              (Problems{"runs 45.0 s, and Apple takes 15\u201330 s", "is 24 fps, and Apple takes 30 fps",
                        "has no sound track, which Apple needs here (a silent one will do)",
                        "is a .avi, and Apple takes .mov, .mp4 or .m4v here",
                        "is 600 MB, and Apple takes 500 MB at most"}));
}

TEST(MediaChecks, DisplayChoosesTheSpecAndMayTurnIPhoneMedia) {
    // An iPhone display that takes only landscape images, at most 10 KB.
    AssetDisplay phone{"G", "iPhone", "iphone", "ios", 10, {imageSpec({2796, 2796, 1290, 1290}, 10240)}, {}};
    const auto portrait = image("p.png", 1290, 2796, 20480);
    // Turned, the landscape spec is held against it, its byte limit included.
    EXPECT_EQ(phone.problems(portrait, true), Problems{"is 20 KB, and Apple takes 10 KB at most"});
    // Without turning no spec holds 1290 × 2796, so the answer is nullopt, not an empty list.
    EXPECT_EQ(phone.problems(portrait, false), std::nullopt);
    auto desktop = phone;
    desktop.device = "desktop";
    // Only the iPhone device turns media; the same display as a desktop finds no spec.
    EXPECT_EQ(desktop.problems(portrait, true), std::nullopt);
    // Of two specs that hold a size, the first one's limits apply.
    AssetDisplay two{"G", "iPad", "ipad", "ios", 10,
                     {imageSpec({1, 3000, 1, 3000}, 5120), imageSpec({1290, 1290, 2796, 2796})}, {}};
    // The first spec is 1–3000 on both sides and holds the image, so its 5 KB limit applies rather
    // than the second spec's lack of one.
    EXPECT_EQ(two.problems(portrait, true), Problems{"is 20 KB, and Apple takes 5 KB at most"});
    // Images are never held against videos.
    AssetDisplay videosOnly{"G", "iPhone", "iphone", "ios", 3, {}, {previewSpec()}};
    EXPECT_EQ(videosOnly.problems(image("p.png", 886, 1920), true), std::nullopt);
}

TEST(MediaChecks, DisplayHoldsAVideoAsMeasured) {
    AssetDisplay phone{"G", "iPhone", "iphone", "ios", 3, {}, {previewSpec()}};
    // Turned to fit the spec, checked with the facts as they are.
    EXPECT_EQ(phone.problems(video("a.MOV", VideoFacts{1920, 886, 20, 30, true}), true), Problems{});
    EXPECT_EQ(phone.problems(video("a.mov", VideoFacts{1920, 886, 20, 30, true}), false), std::nullopt);
    EXPECT_EQ(phone.problems(video("a.mkv", VideoFacts{886, 1920, 20, 30, true}), false),
              Problems{"is a .mkv, and Apple takes .mov, .mp4 or .m4v here"});
    EXPECT_EQ(phone.problems(video("big.mov", VideoFacts{886, 1920, 20, 30, true}, 501 * 1024 * 1024), false),
              Problems{"is 501 MB, and Apple takes 500 MB at most"});
    // A video without facts: nothing to say where videos are taken, no spec where none are.
    EXPECT_EQ(phone.problems(video("broken.mov", std::nullopt), true), Problems{});
    AssetDisplay imagesOnly{"G", "iPhone", "iphone", "ios", 10, {imageSpec({1, 5000, 1, 5000})}, {}};
    EXPECT_EQ(imagesOnly.problems(video("broken.mov", std::nullopt), true), std::nullopt);
}

} // namespace
} // namespace morvu::MediaChecksTests
