#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "MorvuCLI/Assets/AssetFile.h"
#include "MorvuCLI/Assets/VideoProbe.h"
#include "support/Fixtures.h"

namespace morvu::VideoProbeTests {
namespace {

namespace fs = std::filesystem;

// The checked-in videos; Tests/fixtures/video/README.md says how each was made and what ffprobe
// says of it.
fs::path video(const std::string& name) { return fs::path(MORVU_SOURCE_DIR) / "Tests/fixtures/video" / name; }

TEST(VideoProbe, MeasuresTheCheckedInVideosAsFfprobeDoes) {
    struct Case {
        const char* name;
        std::int64_t width;
        std::int64_t height;
        double seconds;
        double fps;
        bool audio;
    } cases[] = {
        {"portrait-30fps-sound.mov", 886, 1920, 2.0, 30.0, true},
        // Recorded 1920 × 1080 with a quarter turn in its track header: shown upright.
        {"turned-29.97fps.mp4", 1080, 1920, 2.002, 30000.0 / 1001.0, false},
        // The sound track comes before the picture track.
        {"landscape-25fps-sound-first.m4v", 1920, 1080, 2.0, 25.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto facts = VideoProbe::system(video(c.name));
        ASSERT_TRUE(facts.has_value());
        EXPECT_EQ(facts->width, c.width);
        EXPECT_EQ(facts->height, c.height);
        EXPECT_NEAR(facts->seconds, c.seconds, 0.03);
        EXPECT_NEAR(facts->fps, c.fps, 0.001);
        EXPECT_EQ(facts->audio, c.audio);
    }
}

TEST(VideoProbe, WhatHoldsNoReadableVideoGivesNothing) {
    test::TempDir dir;
    const fs::path cases[] = {
        video("sound-only.mp4"),
        video("truncated.mov"), // its movie header never came
        dir.write("text.mov", "a file named like a video, holding words"),
        dir.write("empty.mp4", ""),
        dir.path() / "missing.mov",
        dir.path(), // a folder
    };
    for (const auto& path : cases) EXPECT_EQ(VideoProbe::system(path), std::nullopt) << path;
}

TEST(VideoProbe, AssetFileReadsAVideoByItsExtensionThroughTheProbe) {
    auto file = AssetFile::read(video("turned-29.97fps.mp4"), VideoProbe::system);
    EXPECT_TRUE(file.isVideo);
    EXPECT_EQ(file.name, "turned-29.97fps.mp4");
    EXPECT_EQ(file.size, static_cast<std::int64_t>(fs::file_size(video("turned-29.97fps.mp4"))));
    EXPECT_EQ(file.width, 1080);
    EXPECT_EQ(file.height, 1920);
    EXPECT_FALSE(file.alpha);
    ASSERT_TRUE(file.facts);
    EXPECT_EQ(file.facts->width, 1080);

    auto unreadable = AssetFile::read(video("truncated.mov"), VideoProbe::system);
    EXPECT_TRUE(unreadable.isVideo);
    EXPECT_FALSE(unreadable.facts);
    EXPECT_EQ(unreadable.width, 0);
    EXPECT_EQ(unreadable.height, 0);
}

} // namespace
} // namespace morvu::VideoProbeTests
