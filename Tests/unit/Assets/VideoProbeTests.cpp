#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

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

// A probe in a process of the tool gives the facts a probe here gives, exactly (the numbers cross
// the pipe as text), and nothing for what holds no video.
TEST(VideoProbe, AProbeInTheToolsOwnProcessAnswersAsOneHere) {
    test::TempDir dir;
    const fs::path cases[] = {
        video("portrait-30fps-sound.mov"),
        video("turned-29.97fps.mp4"),
        video("landscape-25fps-sound-first.m4v"),
        video("sound-only.mp4"),
        dir.write("text.mov", "a file named like a video, holding words"),
        dir.path() / "missing.mov",
        dir.write("-n.mov", "a name the other process must not take for an option"),
    };
    for (const auto& path : cases) {
        SCOPED_TRACE(path.string());
        // Generous: under the sanitizers, on a loaded machine, the tool takes a while to start.
        auto there = VideoProbe::inProcessOf(MORVU_BINARY, path, std::chrono::seconds(120));
        auto here = VideoProbe::system(path);
        ASSERT_EQ(there.has_value(), here.has_value());
        if (!here) continue;
        EXPECT_EQ(there->width, here->width);
        EXPECT_EQ(there->height, here->height);
        EXPECT_EQ(there->seconds, here->seconds);
        EXPECT_EQ(there->fps, here->fps);
        EXPECT_EQ(there->audio, here->audio);
    }
}

// Inputs on which the reader loops without end inside one call: the probe in its own process is
// stopped at the time limit, and they read as no video.
TEST(VideoProbe, AReaderThatNeverEndsIsStoppedAtTheTimeLimit) {
    const fs::path corpus = fs::path(MORVU_SOURCE_DIR) / "Tests/fuzz/corpus/VideoProbe";
    for (const char* name : {"mediainfo-23.04-endless-mdat.mp4", "mediainfo-23.04-endless-mdat-2.mp4"}) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(VideoProbe::inProcessOf(MORVU_BINARY, corpus / name, std::chrono::seconds(1)), std::nullopt) << name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << name;
    }
}

// What isn't a whole answer from a process that answered in time reads as no video; a program that
// can't be started at all leaves the probe to this process.
TEST(VideoProbe, OnlyAWholeAnswerFromTheOtherProcessCounts) {
    const fs::path file = video("portrait-30fps-sound.mov");
    const std::vector<std::string> wrong{
        "/bin/echo",  // prints its arguments back
        "/bin/false", // fails
        "/bin/true",  // says nothing
    };
    for (const auto& program : wrong)
        EXPECT_EQ(VideoProbe::inProcessOf(program, file, std::chrono::seconds(30)), std::nullopt) << program;
    auto facts = VideoProbe::inProcessOf("/nonexistent/morvu", file, std::chrono::seconds(30));
    ASSERT_TRUE(facts.has_value());
    EXPECT_EQ(facts->width, 886);
}

TEST(VideoProbe, OnlyTheAnswerWordAndOnePathAskForAnAnswer) {
    std::string program = "morvu", word(VideoProbe::answerWord), path = "a.mov", more = "b.mov", other = "apps";
    std::vector<std::vector<char*>> notAsked{
        {program.data()},
        {program.data(), word.data()},
        {program.data(), word.data(), path.data(), more.data()},
        {program.data(), other.data(), path.data()},
    };
    for (auto& argv : notAsked)
        EXPECT_EQ(VideoProbe::answer(static_cast<int>(argv.size()), argv.data()), std::nullopt) << argv.size();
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
