// link and config changing the same morvu.json at once: each reads the file, changes it and writes
// it back, and neither may write back what the other has just changed.
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <numeric>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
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

// The command waited the whole ten-second bound, and not much beyond: a pause is never longer
// than a tenth of a second.
void expectWaitedTheBound(const std::vector<std::chrono::milliseconds>& taken) {
    const auto waited = std::accumulate(taken.begin(), taken.end(), std::chrono::milliseconds(0));
    EXPECT_GE(waited, std::chrono::seconds(10));
    EXPECT_LE(waited, std::chrono::milliseconds(10100));
}

void expectWaitedTheBound(const PauseLog& pauses) { expectWaitedTheBound(pauses.taken()); }

// A repository linked to another app, its folders named by display name.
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

// A pause log that holds a run still in the middle of a wait: a FIFO with room for the lines of
// the pauses up to `upTo` and no more, so the run stands at its next pause, its clock at that
// moment, until the test takes what it wrote. The lines are those of the locks' pauses: 5 ms,
// doubling to a tenth of a second.
class HeldPauses {
public:
    explicit HeldPauses(std::chrono::milliseconds upTo) : path_(folder_.path() / "pauses") {
        if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("no FIFO");
        // Open for reading and writing: the run's own opening never waits for a reader, and the
        // test fills it ahead of the run.
        fd_ = ::open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) throw std::runtime_error("FIFO not opened");
        // One page: the run's lines join the test's filler in it until it is full.
        const int size = ::fcntl(fd_, F_SETPIPE_SZ, 4096);
        if (size <= 0) throw std::runtime_error("pipe size not set");
        size_ = static_cast<std::size_t>(size);
        std::size_t room = 0;
        auto pause = std::chrono::milliseconds(5);
        for (auto noted = std::chrono::milliseconds(0); noted < upTo;) {
            room += std::to_string(pause.count()).size() + 1;
            noted += pause;
            pause = std::min(pause * 2, std::chrono::milliseconds(100));
        }
        const std::string filler(size_ - room, '\n');
        if (::write(fd_, filler.data(), filler.size()) != static_cast<ssize_t>(filler.size()))
            throw std::runtime_error("FIFO not filled");
    }
    ~HeldPauses() { ::close(fd_); }
    HeldPauses(const HeldPauses&) = delete;
    HeldPauses& operator=(const HeldPauses&) = delete;

    std::string file() const { return path_.string(); }

    // Whether the run filled the FIFO within a long bound: it stands still at its next pause then.
    bool waitUntilFull() const {
        for (int round = 0; round < 60000; ++round) {
            int queued = 0;
            if (::ioctl(fd_, FIONREAD, &queued) == 0 && static_cast<std::size_t>(queued) == size_) return true;
            ::usleep(1000);
        }
        return false;
    }

    // Lets the run go on, taking what it writes until it has ended, and gives every pause noted.
    std::vector<std::chrono::milliseconds> drainUntil(std::future<RunResult>& run) const {
        std::string taken;
        char buffer[4096];
        for (bool ended = false;;) {
            for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) taken.append(buffer, static_cast<std::size_t>(n));
            if (ended) break;
            ended = run.wait_for(std::chrono::milliseconds(5)) == std::future_status::ready;
        }
        std::vector<std::chrono::milliseconds> pauses;
        std::istringstream lines(taken);
        for (long long ms; lines >> ms;) pauses.emplace_back(ms);
        return pauses;
    }

private:
    TempDir folder_;
    fs::path path_;
    int fd_ = -1;
    std::size_t size_ = 0;
};

TEST_F(LinkAndConfig, TheFileAndItsFolderAreWaitedForWithinOneBound) {
    // morvu.json held by one program and its folder by another; the file is let go after 9 of the
    // 10 seconds. The folder is then waited for what is left of them, not 10 seconds more.
    FakeService service;
    service.on("GET", "/v1/apps").json(200, koala);
    for (const auto& words : {configWords(), linkWords()}) {
        SCOPED_TRACE(words.front());
        LinkedRepo linked;
        const int folderHeld = ::open(linked.repo.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const int fileHeld = ::open(linked.file().c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(folderHeld, 0);
        ASSERT_GE(fileHeld, 0);
        ASSERT_EQ(::flock(folderHeld, LOCK_EX), 0);
        ASSERT_EQ(::flock(fileHeld, LOCK_EX), 0);
        HeldPauses pauses(std::chrono::seconds(9));
        auto run = std::async(std::launch::async, [&] {
            return Run(words)
                .service(service)
                .token("t")
                .cwd(linked.repo.path())
                .env(PauseLog::variable(), pauses.file())
                .go();
        });
        const bool held = pauses.waitUntilFull();
        ::close(fileHeld);
        const auto taken = pauses.drainUntil(run);
        ::close(folderHeld);
        ASSERT_TRUE(held) << "the run never reached its ninth second";
        const auto result = run.get();
        EXPECT_EQ(result.exit, 1);
        EXPECT_EQ(result.err, fs::canonical(linked.repo.path()).string() +
                                  " is locked by another program that hasn't let go of it in 10 seconds, so "
                                  "morvu.json wasn't written. Run this again once it's done.\n");
        EXPECT_EQ(readFile(linked.file()), LinkedRepo::before);
        expectWaitedTheBound(taken);
    }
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
