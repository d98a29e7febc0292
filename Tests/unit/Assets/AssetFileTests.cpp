/*
 * Tests AssetFile::read, which tells an image by its PNG or JPEG header whatever its extension,
 * and a video by its extension, handing videos to a caller-given probe for their facts. Files that
 * are missing, not regular, or not a recognised image are refused with a CLIError before any probe
 * runs. The tests also cover hashed, which returns a copy carrying the file's MD5 and the asset id
 * matched to it, the digest cache in AssetDigests::of, and the JSON encoding of a record.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/stat.h>

#include "MorvuCLI/Assets/AssetFile.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Core/Md5.h"
#include "support/FileBytes.h"
#include "support/Fixtures.h"

namespace morvu::AssetFileTests {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// A PNG's header of this size and colour type, and a little more.
std::string png(std::uint32_t width, std::uint32_t height, int colourType) {
    // The header from test::pngHeader plus 27 zero bytes; the first test's size of 56 shows the
    // header is 29 bytes.
    return test::pngHeader(width, height, colourType) + std::string(27, '\0');
}

// Passed where no video is expected: any call fails the test.
std::optional<VideoFacts> noProbe(const fs::path&) {
    ADD_FAILURE() << "probed";
    return std::nullopt;
}

// Returns the CLIError that read throws for the file. If read succeeds instead, the test is marked
// failed and an empty failed error comes back.
CLIError refusal(const fs::path& file, const VideoProbe::Probe& probe = noProbe) {
    try {
        AssetFile::read(file, probe);
    } catch (const CLIError& error) {
        return error;
    }
    ADD_FAILURE() << "read " << file;
    return CLIError(CLIError::Kind::failed, "");
}

TEST(AssetFile, ReadsAnImageByItsBytesWhateverItsExtension) {
    TempDir dir;
    auto file = AssetFile::read(dir.write("shot.jpg", png(1290, 2796, 6)), noProbe);
    EXPECT_EQ(file.name, "shot.jpg");
    EXPECT_EQ(file.size, 56);
    EXPECT_EQ(file.url, dir.path() / "shot.jpg");
    EXPECT_EQ(file.width, 1290);
    EXPECT_EQ(file.height, 2796);
    // Colour type 6 is PNG's truecolour with alpha, so alpha is set.
    EXPECT_TRUE(file.alpha);
    EXPECT_FALSE(file.isVideo);
    EXPECT_FALSE(file.md5 || file.assetId || file.frame || file.facts);
}

TEST(AssetFile, RefusesWhatIsNoImageAndWhatCantBeRead) {
    TempDir dir;
    struct Case {
        fs::path file;
        CLIError::Kind kind;
        std::string message;
    } cases[] = {
        {dir.path() / "missing.png", CLIError::Kind::notFound, "Couldn't read " + (dir.path() / "missing.png").string() + "."},
        {dir.write("a.png", ""), CLIError::Kind::failed, "a.png isn't a PNG or a JPEG."},
        {dir.write("gif.png", "GIF89a\x01\x00\x01\x00"), CLIError::Kind::failed, "gif.png isn't a PNG or a JPEG."},
        {dir.write("short.png", png(1, 1, 2).substr(0, 25)), CLIError::Kind::failed, "short.png isn't a PNG or a JPEG."},
        {dir.write("run.jpg", std::string("\xFF\xD8\xFF\xE1\x7F\xFF", 6) + std::string(200, 'x')), CLIError::Kind::failed,
         "run.jpg isn't a PNG or a JPEG."},
        {dir.path(), CLIError::Kind::failed, dir.path().string() + " isn't a regular file, so it isn't read."},
    };
    // Only the missing file is notFound, and its message names the full path; a format failure
    // names the file by its last component. short.png stops at 25 bytes, just before the PNG
    // colour type byte. run.jpg starts a JPEG segment whose stated length runs past the 200 bytes
    // that follow.
    for (const auto& c : cases) {
        auto error = refusal(c.file);
        EXPECT_EQ(error.kind(), c.kind) << c.file;
        EXPECT_EQ(error.description(), c.message);
    }
    // notFound maps to exit code 7, failed to 1.
    EXPECT_EQ(refusal(dir.path() / "missing.png").exitCode(), 7);
    EXPECT_EQ(refusal(dir.path() / "a.png").exitCode(), 1);
}

TEST(AssetFile, AVideoIsKnownByItsExtensionInAnyCaseAndOnlyProbed) {
    TempDir dir;
    auto clip = dir.write("CLIP.MOV", png(10, 10, 6)); // bytes of a PNG play no part
    fs::path asked;
    // The probe is handed the exact path, and its width and height become the file's. alpha stays
    // false for a video, even though these bytes are a PNG of colour type 6.
    auto file = AssetFile::read(clip, [&](const fs::path& path) -> std::optional<VideoFacts> {
        asked = path;
        return VideoFacts{886, 1920, 29.5, 30, true};
    });
    EXPECT_EQ(asked, clip);
    EXPECT_TRUE(file.isVideo);
    EXPECT_EQ(file.width, 886);
    EXPECT_EQ(file.height, 1920);
    EXPECT_FALSE(file.alpha);
    EXPECT_EQ(file.facts, (VideoFacts{886, 1920, 29.5, 30, true}));

    // A probe that finds nothing still yields a video, with no facts and zero width and height.
    auto unread = AssetFile::read(dir.write("x.m4v", "junk"), [](const fs::path&) { return std::optional<VideoFacts>(); });
    EXPECT_TRUE(unread.isVideo);
    EXPECT_FALSE(unread.facts);
    EXPECT_EQ(unread.width, 0);
    EXPECT_EQ(unread.height, 0);

    auto failing = [](const fs::path&) -> std::optional<VideoFacts> { throw std::runtime_error("reader broke"); };
    // An exception from the probe passes through read unchanged.
    EXPECT_THROW(AssetFile::read(dir.write("y.mp4", ""), failing), std::runtime_error);
    // A missing video is refused before it is probed.
    EXPECT_EQ(refusal(dir.path() / "gone.mov").description(), "Couldn't read " + (dir.path() / "gone.mov").string() + ".");
}

TEST(AssetFile, AFileThatIsNoRegularFileIsRefusedBeforeItIsOpenedOrProbed) {
    // The probe would pass over a video, its digest would then wait on the FIFO or read the device
    // without end, and an image's header would be read from whatever the device gives.
    TempDir dir;
    // mkfifo must succeed, or the checks below would be testing a missing file instead of a FIFO.
    ASSERT_EQ(::mkfifo((dir.path() / "climb.mp4").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir.path() / "zero.mov");
    fs::create_directory(dir.path() / "folder.m4v");
    ASSERT_EQ(::mkfifo((dir.path() / "card.png").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir.path() / "zero.jpg");
    for (const char* name : {"climb.mp4", "zero.mov", "folder.m4v", "card.png", "zero.jpg"}) {
        const fs::path path = dir.path() / name;
        const auto error = refusal(path);
        EXPECT_EQ(error.kind(), CLIError::Kind::failed) << name;
        EXPECT_EQ(error.description(), path.string() + " isn't a regular file, so it isn't read.");
    }
    // A link to a regular video is read through.
    fs::create_symlink(dir.write("real.mov", "junk"), dir.path() / "link.mov");
    EXPECT_TRUE(AssetFile::read(dir.path() / "link.mov", [](const fs::path&) { return std::optional<VideoFacts>(); }).isVideo);
}

TEST(AssetFile, HashedSetsTheDigestAndTheAssetIdOfThePulledMap) {
    TempDir dir;
    auto path = dir.write("01.png", png(1, 2, 0));
    const std::string digest = MD5::hexOfBytes(png(1, 2, 0));
    auto file = AssetFile::read(path, noProbe);
    file.assetId = "old";
    file.frame = "00:00:01:00";

    // hashed looks the file's digest up in the map from digest to asset id and returns a new
    // record. The frame is kept, and a digest missing from the map clears the asset id rather than
    // keeping "old".
    auto known = file.hashed({{digest, "asset-1"}, {"other", "asset-2"}});
    EXPECT_EQ(known.md5, digest);
    EXPECT_EQ(known.assetId, "asset-1");
    EXPECT_EQ(known.frame, "00:00:01:00");
    auto unknown = file.hashed({});
    EXPECT_EQ(unknown.md5, digest);
    EXPECT_EQ(unknown.assetId, std::nullopt);
    EXPECT_EQ(file.assetId, "old"); // the record it was called on stays

    fs::remove(path);
    // With the file gone, hashed throws filesystem_error, and the original record's md5 stays
    // unset.
    EXPECT_THROW(file.hashed({}), fs::filesystem_error);
    EXPECT_EQ(file.md5, std::nullopt);
}

TEST(AssetFile, ADigestIsMadeOnceAndAgainOnlyForAChangedFile) {
    TempDir dir;
    auto path = dir.write("clip.mov", "first bytes");
    // Asking twice gives the same digest. The new bytes below have the same length, 11, so size
    // alone can't show the change.
    EXPECT_EQ(AssetDigests::of(path), MD5::hexOfBytes("first bytes"));
    EXPECT_EQ(AssetDigests::of(path), MD5::hexOfBytes("first bytes"));
    // Written again with other bytes of the same size: another file state, another digest.
    dir.write("clip.mov.new", "other bytes");
    fs::rename(dir.path() / "clip.mov.new", path);
    EXPECT_EQ(AssetDigests::of(path), MD5::hexOfBytes("other bytes"));
}

TEST(AssetFile, EncodesOnlyItsNameSizeAndWhatIsKnown) {
    AssetFile file;
    file.name = "01.png";
    file.size = 1234;
    file.url = "/x/01.png";
    file.width = 10;
    file.alpha = true;
    // Unset md5, assetId and frame are left out, and url, width and alpha are not encoded even
    // when set.
    EXPECT_EQ(JsonText::compact(encodeValue(file)), R"({"name":"01.png","size":1234})");
    file.md5 = "abc";
    file.assetId = "A1";
    file.frame = "00:00:05:00";
    EXPECT_EQ(JsonText::compact(encodeValue(file)),
              R"({"assetId":"A1","frame":"00:00:05:00","md5":"abc","name":"01.png","size":1234})");
}

} // namespace
} // namespace morvu::AssetFileTests
