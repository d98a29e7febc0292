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

// The probes in a process of the tool give the facts a probe here gives, exactly (the numbers cross
// the pipe as text), one file after another through the same process, and nothing for what holds
// no video.
TEST(VideoProbe, AProbeInTheToolsOwnProcessAnswersAsOneHere) {
    test::TempDir dir;
    const fs::path cases[] = {
        video("portrait-30fps-sound.mov"),
        video("turned-29.97fps.mp4"),
        dir.write("text.mov", "a file named like a video, holding words"),
        video("landscape-25fps-sound-first.m4v"),
        video("sound-only.mp4"),
        dir.path() / "missing.mov",
        dir.write("-n.mov", "a name the other process must not take for an option"),
        fs::copy_file(video("portrait-30fps-sound.mov"), dir.path() / "two\nlines.mov") ? dir.path() / "two\nlines.mov"
                                                                                      : fs::path(),
    };
    // Generous: under the sanitizers, on a loaded machine, the tool takes a while to start.
    VideoProbe::Prober there(MORVU_BINARY, std::chrono::seconds(120));
    for (const auto& path : cases) {
        SCOPED_TRACE(path.string());
        auto inOwnProcess = there(path);
        auto here = VideoProbe::system(path);
        ASSERT_EQ(inOwnProcess.has_value(), here.has_value());
        if (!here) continue;
        EXPECT_EQ(inOwnProcess->width, here->width);
        EXPECT_EQ(inOwnProcess->height, here->height);
        EXPECT_EQ(inOwnProcess->seconds, here->seconds);
        EXPECT_EQ(inOwnProcess->fps, here->fps);
        EXPECT_EQ(inOwnProcess->audio, here->audio);
    }
}

// Inputs on which the reader loops without end inside one call: each is given up at the time
// limit and reads as no video, and the next file is read by a new process.
TEST(VideoProbe, AReaderThatNeverEndsIsStoppedAtTheTimeLimit) {
    const fs::path corpus = fs::path(MORVU_SOURCE_DIR) / "Tests/fuzz/corpus/VideoProbe";
    VideoProbe::Prober prober(MORVU_BINARY, std::chrono::seconds(1));
    for (const char* name : {"mediainfo-23.04-endless-mdat.mp4", "mediainfo-23.04-endless-mdat-2.mp4"}) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(prober(corpus / name), std::nullopt) << name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << name;
    }
}

// After a file it gave up on, a prober still measures the next one.
TEST(VideoProbe, AProberGoesOnAfterAFileItGaveUpOn) {
    const fs::path corpus = fs::path(MORVU_SOURCE_DIR) / "Tests/fuzz/corpus/VideoProbe";
    // A limit that lets a loaded machine start the tool, and still stops the endless read.
    VideoProbe::Prober prober(MORVU_BINARY, std::chrono::seconds(5));
    ASSERT_TRUE(prober(video("turned-29.97fps.mp4")).has_value());
    EXPECT_EQ(prober(corpus / "mediainfo-23.04-endless-mdat.mp4"), std::nullopt);
    auto after = prober(video("portrait-30fps-sound.mov"));
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->width, 886);
}

// What isn't a whole answer in time reads as no video; a program that can't be started at all
// leaves the probe to this process.
TEST(VideoProbe, OnlyAWholeAnswerFromTheOtherProcessCounts) {
    const fs::path file = video("portrait-30fps-sound.mov");
    const std::vector<std::string> wrong{
        "/usr/bin/yes", // says a line that is no answer, again and again
        "/bin/false",   // ends at once
        "/bin/cat",     // takes the word for a file, finds none, and ends
    };
    for (const auto& program : wrong)
        EXPECT_EQ(VideoProbe::Prober(program, std::chrono::seconds(2))(file), std::nullopt) << program;
    auto facts = VideoProbe::Prober("/nonexistent/morvu", std::chrono::seconds(2))(file);
    ASSERT_TRUE(facts.has_value());
    EXPECT_EQ(facts->width, 886);
}

TEST(VideoProbe, OnlyTheAnswerWordAloneAsksForAnswers) {
    std::string program = "morvu", word(VideoProbe::answerWord), path = "a.mov", other = "apps";
    std::vector<std::vector<char*>> notAsked{
        {program.data()},
        {program.data(), word.data(), path.data()},
        {program.data(), other.data()},
        {program.data(), path.data(), word.data()},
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
