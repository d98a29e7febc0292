/*
 * Tests ImageHeader, which finds a picture's width, height and alpha in its first bytes. Some
 * tests have ImageMagick's convert make real PNGs and JPEGs and compare the result with what
 * identify reports. Others use JPEG byte strings built by the bytes, segment and frame helpers.
 * readImage goes through AssetFile::read with a prober that fails the test if it is called, so
 * every image must be measured from its header alone. The later tests cover the JPEG segment walk:
 * fill bytes, lengths, truncation, the size of the window read, and partial agreeing with from on
 * every prefix.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "MorvuCLI/Assets/AssetFile.h"
#include "MorvuCLI/Assets/ImageHeader.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Program.h"
#include "support/FileBytes.h"
#include "support/Fixtures.h"

namespace morvu::ImageHeaderTests {
namespace {

using test::pngHeader;
using test::TempDir;

// Each int becomes one char, so values from 0 to 255 give exactly those bytes; {0xFF, 0xD8}, for
// example, is the start-of-image marker.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

// A segment with its marker and length (which counts its own two bytes).
std::string segment(int marker, const std::string& payload) {
    // The length covers the payload and the two length bytes but not the marker; a 4-byte payload
    // gives 6, written big-endian as 0x00 0x06.
    std::size_t length = payload.size() + 2;
    return bytes({0xFF, marker, int(length >> 8), int(length & 0xFF)}) + payload;
}

// A frame header's segment: precision, height, width, then one component.
std::string frame(int marker, int width, int height) {
    // The payload is 9 bytes, so the segment's length is 11. Height comes before width, each
    // big-endian; frame(0xC0, 1320, 2868) writes height 2868 as 0x0B 0x34.
    return segment(marker, bytes({8, height >> 8, height & 0xFF, width >> 8, width & 0xFF, 1, 1, 0x11, 0}));
}

const std::string startOfImage = bytes({0xFF, 0xD8});

// Runs ImageMagick; the tests that use it make their pictures with it and ask `identify` for their sizes.
std::string magick(const std::string& program, const std::vector<std::string>& arguments) {
    // On failure the expectation is recorded and an empty string comes back, so later comparisons
    // fail instead of the test stopping.
    auto out = Program::output(program, arguments);
    EXPECT_TRUE(out.has_value()) << program << " failed";
    return out.value_or("");
}

AssetFile readImage(const std::filesystem::path& file) {
    // The lambda is the video prober; only a file taken for a video should reach it.
    return AssetFile::read(file, [](const std::filesystem::path&) -> std::optional<VideoFacts> {
        ADD_FAILURE() << "an image is never probed";
        return std::nullopt;
    });
}

TEST(ImageHeader, PngAlphaFollowsTheColourTypeOfEveryPictureImageMagickMakes) {
    TempDir dir;
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        bool alpha;
    } cases[] = {
        {"grey.png", {"-size", "7x5", "xc:gray50", "-define", "png:color-type=0"}, false},
        {"truecolour.png", {"-size", "17x3", "xc:red", "-define", "png:color-type=2"}, false},
        // A palette with a transparency chunk has no alpha channel of its own.
        {"palette.png", {"-size", "6x9", "xc:none", "-fill", "red", "-draw", "point 1,1", "PNG8:"}, false},
        {"greyalpha.png", {"-size", "4x11", "xc:graya(50%,0.5)", "-define", "png:color-type=4"}, true},
        {"rgba.png", {"-size", "13x2", "xc:rgba(10,200,30,0.5)", "-define", "png:color-type=6"}, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto path = dir.path() / c.name;
        auto arguments = c.arguments;
        // ImageMagick takes the PNG8: format prefix glued to the output path, so the path is
        // appended to that argument instead of being added as its own.
        if (arguments.back() == "PNG8:")
            arguments.back() += path.string();
        else
            arguments.push_back(path.string());
        magick("convert", arguments);
        auto file = readImage(path);
        EXPECT_EQ(std::to_string(file.width) + " " + std::to_string(file.height),
                  magick("identify", {"-format", "%w %h", path.string()}));
        EXPECT_EQ(file.alpha, c.alpha);
        EXPECT_FALSE(file.isVideo);
        // An image carries no video facts.
        EXPECT_FALSE(file.facts);
    }
}

TEST(ImageHeader, JpegsOfImageMagickAgreeWithIdentify) {
    TempDir dir;
    auto baseline = dir.path() / "baseline.jpg";
    auto progressive = dir.path() / "progressive.jpeg";
    // Baseline and progressive JPEGs use different frame markers, so both must be found; a JPEG
    // never has alpha.
    magick("convert", {"-size", "1290x2796", "xc:red", baseline.string()});
    magick("convert", {"-size", "33x7", "xc:blue", "-interlace", "JPEG", progressive.string()});
    for (const auto& path : {baseline, progressive}) {
        SCOPED_TRACE(path.filename().string());
        auto file = readImage(path);
        EXPECT_EQ(std::to_string(file.width) + " " + std::to_string(file.height),
                  magick("identify", {"-format", "%w %h", path.string()}));
        EXPECT_FALSE(file.alpha);
    }
}

TEST(ImageHeader, LargeMetadataBeforeTheFrameIsWalkedUpToTheWindow) {
    // A real JPEG from ImageMagick with APP segments inserted after its start: read in pieces,
    // the header must be what the whole window gives.
    TempDir dir;
    auto source = dir.path() / "source.jpg";
    magick("convert", {"-size", "640x1136", "xc:green", source.string()});
    const std::string real = test::readFile(source);
    // A 65533-byte payload plus its two length bytes gives 65535, the most a 16-bit length can
    // hold.
    const std::string app(65533, 'x'); // the largest segment: its length is 65535
    struct Case {
        int segments;
        bool read;
    } cases[] = {{1, true}, {15, true}, {17, false}};
    for (auto c : cases) {
        SCOPED_TRACE(c.segments);
        std::string picture = startOfImage;
        for (int i = 0; i < c.segments; ++i) picture += segment(0xE1, app);
        // Dropping real's own FF D8 leaves the picture with a single start-of-image marker.
        picture += real.substr(2);
        auto path = dir.write("big-" + std::to_string(c.segments) + ".jpg", picture);
        EXPECT_EQ(ImageHeader::from(picture).has_value(), c.read);
        if (c.read) {
            auto file = readImage(path);
            EXPECT_EQ(file.width, 640);
            EXPECT_EQ(file.height, 1136);
            EXPECT_EQ(ImageHeader::from(picture), (ImageHeader{640, 1136, false}));
        } else {
            // When no header is found, reading the file throws instead of returning zero sizes.
            EXPECT_THROW(readImage(path), CLIError);
        }
    }
}

TEST(ImageHeader, PngBoundaries) {
    EXPECT_EQ(ImageHeader::from(pngHeader(1290, 2796, 6)), (ImageHeader{1290, 2796, true}));
    // Sizes beyond the signed 32-bit range stay unsigned: 4294967295 is kept whole.
    EXPECT_EQ(ImageHeader::from(pngHeader(4294967295u, 2147483648u, 2)), (ImageHeader{4294967295, 2147483648, false}));
    // 25 bytes with the signature are too few, and are no JPEG either.
    EXPECT_EQ(ImageHeader::from(pngHeader(1, 1, 6).substr(0, 25)), std::nullopt);
    // 26 bytes reach the colour type. That is 8 for the signature, 4 each for the chunk length,
    // type, width and height, 1 for bit depth and 1 for colour type.
    EXPECT_EQ(ImageHeader::from(pngHeader(1, 1, 6).substr(0, 26)), (ImageHeader{1, 1, true}));
    // The first chunk is taken to be the header chunk, whatever it says it is.
    std::string other = pngHeader(3, 4, 4);
    // The chunk type sits at offset 12, just after the signature and the chunk length.
    other.replace(12, 4, "tEXt");
    EXPECT_EQ(ImageHeader::from(other), (ImageHeader{3, 4, true}));
}

TEST(ImageHeader, JpegWalk) {
    const std::string sof = frame(0xC0, 1320, 2868);
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<ImageHeader> header;
    } cases[] = {
        {"baseline frame", startOfImage + segment(0xE0, "JFIF") + sof, ImageHeader{1320, 2868, false}},
        {"fill bytes before the first marker", startOfImage + bytes({0xFF, 0xFF}) + sof, ImageHeader{1320, 2868, false}},
        {"progressive frame", startOfImage + frame(0xC2, 7, 9), ImageHeader{7, 9, false}},
        {"C4, C8 and CC are passed by their length",
         startOfImage + segment(0xC4, std::string(20, '\0')) + segment(0xC8, "abc") + segment(0xCC, "ab") + sof,
         ImageHeader{1320, 2868, false}},
        {"a marker without FF", startOfImage + segment(0xE0, "JFIF") + "x" + sof, std::nullopt},
        {"segments that run past the end", startOfImage + segment(0xE1, std::string(40, 'x')).substr(0, 30), std::nullopt},
        {"a length pointing far beyond the end", startOfImage + bytes({0xFF, 0xE1, 0xFF, 0xFF}) + std::string(100, '\0'),
         std::nullopt},
        {"no start of image", bytes({0xFF, 0xD9}) + sof, std::nullopt},
        {"four bytes", bytes({0xFF, 0xD8, 0xFF, 0xC0}), std::nullopt},
        {"empty", "", std::nullopt},
        {"text", "this is not a picture at all, just words", std::nullopt},
    };
    // In the JPEG standard, C4, C8 and CC fall in the frame range but are not frames, so their
    // segments are skipped. Truncated or overlong segments, a missing FF D8, and bytes that are no
    // picture all give nullopt.
    for (const auto& c : cases) EXPECT_EQ(ImageHeader::from(c.bytes), c.header) << c.what;
}

TEST(ImageHeader, AFrameMarkerNeedsTenBytesFromItsFF) {
    // The frame's FF at n − 10 is read; at n − 9 it is not.
    const std::string sof = frame(0xC0, 300, 200).substr(0, 9);
    std::string tenBefore = startOfImage + sof + "x";
    // After the start marker, the 9 frame bytes plus "x" make 10, so the frame's FF sits exactly
    // 10 bytes before the end.
    ASSERT_EQ(tenBefore.size() - 2, 10u);
    EXPECT_EQ(ImageHeader::from(tenBefore), (ImageHeader{300, 200, false}));
    // Without the "x" the FF is only 9 bytes from the end, and the frame is not read.
    EXPECT_EQ(ImageHeader::from(startOfImage + sof), std::nullopt);
}

TEST(ImageHeader, PiecewiseReadingAgreesWithTheWholeWindow) {
    // Every prefix either asks for more than it has or already gives what the whole gives.
    std::string picture = startOfImage + segment(0xE1, std::string(3000, 'm')) + bytes({0xFF}) +
                          segment(0xDB, std::string(64, 'q')) + frame(0xC0, 750, 1334) + std::string(50, '\0');
    auto whole = ImageHeader::from(picture);
    ASSERT_EQ(whole, (ImageHeader{750, 1334, false}));
    for (std::size_t n = 0; n <= picture.size(); ++n) {
        auto reading = ImageHeader::partial(std::string_view(picture).substr(0, n));
        // A prefix that isn't enough must ask for more bytes than it already holds, or the caller
        // would never grow the read.
        if (reading.wanted > 0)
            EXPECT_GT(reading.wanted, n);
        else
            EXPECT_EQ(reading.header, whole) << n;
    }
    // Bytes that are neither PNG nor JPEG ask for nothing more and give no header.
    EXPECT_EQ(ImageHeader::partial("GIF89a").wanted, 0u);
    EXPECT_EQ(ImageHeader::partial("GIF89a").header, std::nullopt);
}

} // namespace
} // namespace morvu::ImageHeaderTests
