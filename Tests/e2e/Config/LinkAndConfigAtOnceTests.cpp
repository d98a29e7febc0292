// link and config changing the same morvu.json at once: each reads the file, changes it and writes
// it back, and neither may write back what the other has just changed.
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <numeric>
#include <string>
#include <sys/file.h>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/PauseLog.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace LinkAndConfigAtOnceTests {

namespace fs = std::filesystem;
using morvu::test::FakeService;
using morvu::test::PauseLog;
using morvu::test::readFile;
using morvu::test::RunResult;
using morvu::test::TempDir;

using LinkAndConfig = morvu::test::ToolTest;

const std::string koala = R"({"apps":[
  {"id":1234567,"name":"Koala Notes","bundleId":"com.example.koala","appReview":[],"waitingRelease":[]}]})";

// A repository linked to another app, its folders named by display name.
// The command waited the whole ten-second bound, and not much beyond: a pause is never longer
// than a tenth of a second.
void expectWaitedTheBound(const PauseLog& pauses) {
    const auto taken = pauses.taken();
    const auto waited = std::accumulate(taken.begin(), taken.end(), std::chrono::milliseconds(0));
    EXPECT_GE(waited, std::chrono::seconds(10));
    EXPECT_LE(waited, std::chrono::milliseconds(10100));
}

struct LinkedRepo {
    TempDir repo;
    LinkedRepo() {
        fs::create_directory(repo.path() / ".git");
        repo.write("morvu.json", before);
    }
    fs::path file() const { return repo.path() / "morvu.json"; }

    static inline const std::string before = "{\n  \"appId\" : 7654321,\n  \"bundleId\" : \"com.example.harbor\",\n"
                                             "  \"screenshotFolders\" : \"names\"\n}\n";
};

std::vector<std::string> linkWords() { return {"link", "1234567"}; }
std::vector<std::string> configWords() { return {"config", "screenshot-folders", "ids"}; }

TEST_F(LinkAndConfig, WhatOneWritesWhileTheOtherIsWritingStays) {
    // One command is stopped in the middle of writing morvu.json, after it has read the file; the
    // other runs meanwhile. Both changes must be in the file at the end: link's app and config's
    // folder naming, whichever of them wrote last.
    struct Case {
        std::string name;
        std::vector<std::string> stopped;
        std::vector<std::string> meanwhile;
    };
    const std::vector<Case> cases{
        {"config while link writes", linkWords(), configWords()},
        {"link while config writes", configWords(), linkWords()},
    };
    const std::string after = "{\n  \"appId\" : 1234567,\n  \"bundleId\" : \"com.example.koala\",\n"
                              "  \"screenshotFolders\" : \"ids\"\n}\n";
    FakeService service;
    service.on("GET", "/v1/apps").json(200, koala);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LinkedRepo linked;
        std::future<RunResult> other;
        auto first = Run(c.stopped)
                         .service(service)
                         .token("t")
                         .cwd(linked.repo.path())
                         .env("MORVU_TEST_STOP_WRITING", "morvu.json")
                         .whenStopped([&] {
                             other = std::async(std::launch::async, [&] {
                                 return Run(c.meanwhile).service(service).token("t").cwd(linked.repo.path()).go();
                             });
                             // Time for the other run to finish its own change while this one stands
                             // still, as it would where nothing holds it back. Where it is held back
                             // (it waits for this one), it goes on once this one has finished.
                             other.wait_for(std::chrono::seconds(2));
                         })
                         .go();
        ASSERT_TRUE(other.valid()) << "the first run never stopped in its write";
        const auto second = other.get();
        EXPECT_EQ(first.exit, 0) << first.err;
        EXPECT_EQ(second.exit, 0) << second.err;
        EXPECT_EQ(readFile(linked.file()), after);
    }
}

TEST_F(LinkAndConfig, SideBySideEveryReportedSettingStays) {
    FakeService service;
    service.on("GET", "/v1/apps").json(200, koala);
    LinkedRepo linked;
    for (int round = 0; round < 30; ++round) {
        const std::string word = round % 2 == 0 ? "ids" : "names";
        SCOPED_TRACE("round " + std::to_string(round) + ", " + word);
        auto link = std::async(std::launch::async,
                               [&] { return Run{"link", "1234567"}.service(service).token("t").cwd(linked.repo.path()).go(); });
        auto config = Run{"config", "screenshot-folders", word}.cwd(linked.repo.path()).go();
        const auto linkResult = link.get();
        ASSERT_EQ(config.exit, 0) << config.err;
        ASSERT_EQ(linkResult.exit, 0) << linkResult.err;
        ASSERT_EQ(readFile(linked.file()), "{\n  \"appId\" : 1234567,\n  \"bundleId\" : \"com.example.koala\",\n"
                                           "  \"screenshotFolders\" : \"" + word + "\"\n}\n");
    }
}

TEST_F(LinkAndConfig, AHolderThatNeverLetsGoIsWaitedForWithABound) {
    FakeService service;
    service.on("GET", "/v1/apps").json(200, koala);
    LinkedRepo linked;
    // A stuck command holding the file's lock.
    const int held = ::open(linked.file().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    for (const auto& words : {linkWords(), configWords()}) {
        SCOPED_TRACE(words.front());
        PauseLog pauses;
        auto result = Run(words)
                          .service(service)
                          .token("t")
                          .cwd(linked.repo.path())
                          .env(PauseLog::variable(), pauses.file())
                          .go();
        EXPECT_EQ(result.exit, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, linked.file().string() +
                                  " is being changed by another command that hasn't finished in 10 seconds, so "
                                  "nothing was written. Run this again once it's done.\n");
        EXPECT_EQ(readFile(linked.file()), LinkedRepo::before);
        expectWaitedTheBound(pauses);
    }
    ::close(held);

    // Let go, the file is changed at once.
    auto released = Run(configWords()).cwd(linked.repo.path()).go();
    EXPECT_EQ(released.exit, 0) << released.err;
    EXPECT_NE(readFile(linked.file()).find("\"screenshotFolders\" : \"ids\""), std::string::npos);
}

TEST_F(LinkAndConfig, AFolderLockedByAnotherProgramIsWaitedForWithABound) {
    FakeService service;
    service.on("GET", "/v1/apps").json(200, koala);
    LinkedRepo linked;
    // Another program holding the repository folder, as `flock . <command>` does.
    const int held = ::open(linked.repo.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const std::string folder = fs::canonical(linked.repo.path()).string();
    for (const auto& words : {linkWords(), configWords()}) {
        SCOPED_TRACE(words.front());
        PauseLog pauses;
        auto result = Run(words)
                          .service(service)
                          .token("t")
                          .cwd(linked.repo.path())
                          .env(PauseLog::variable(), pauses.file())
                          .timeLimit(std::chrono::seconds(20))
                          .go();
        ASSERT_FALSE(result.timedOut) << "waited without end";
        EXPECT_EQ(result.exit, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, folder + " is locked by another program that hasn't let go of it in 10 seconds, so "
                                       "morvu.json wasn't written. Run this again once it's done.\n");
        EXPECT_EQ(readFile(linked.file()), LinkedRepo::before);
        EXPECT_EQ(morvu::test::entryNames(linked.repo.path()), (std::vector<std::string>{".git", "morvu.json"}));
        expectWaitedTheBound(pauses);
    }
    ::close(held);

    auto released = Run(configWords()).cwd(linked.repo.path()).go();
    EXPECT_EQ(released.exit, 0) << released.err;
    EXPECT_NE(readFile(linked.file()).find("\"screenshotFolders\" : \"ids\""), std::string::npos);
}

// A morvu.json that is a link to a file outside the repository is refused in words, and the file it
// leads to is never opened for writing, not even to lock it.
TEST_F(LinkAndConfig, ALinkFileLeadingOutIsNeverOpenedForWriting) {
    FakeService service;
    service.on("GET", "/v1/apps").json(200, koala);
    TempDir repo, elsewhere;
    fs::create_directory(repo.path() / ".git");
    const auto outside = elsewhere.write("theirs.json", LinkedRepo::before);
    const auto file = repo.path() / "morvu.json";
    fs::create_symlink(outside, file);
    for (const auto& words : {linkWords(), configWords()}) {
        SCOPED_TRACE(words.front());
        // Closing a file that was open for writing is noted, whether or not anything was written.
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, outside.c_str(), IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB), 0);
        auto result = Run(words).service(service).token("t").cwd(repo.path()).go();
        EXPECT_EQ(result.exit, 1);
        EXPECT_EQ(result.err, file.string() + " is a link to outside the repository, so it isn't written.\n");
        char events[4096];
        const auto got = ::read(watch, events, sizeof events);
        EXPECT_EQ(got, -1) << "the file outside was opened for writing";
        ::close(watch);
        EXPECT_EQ(readFile(outside), LinkedRepo::before);
        EXPECT_TRUE(fs::is_symlink(file));
        EXPECT_EQ(morvu::test::entryNames(elsewhere.path()), std::vector<std::string>{"theirs.json"});
    }
}

} // namespace LinkAndConfigAtOnceTests
