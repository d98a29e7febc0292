#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <functional>
#include <numeric>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Core/FileLock.h"
#include "MorvuCLI/Core/Files.h"
#include "support/Fixtures.h"

namespace FileLockTests {

namespace fs = std::filesystem;
using namespace morvu;
using namespace std::chrono_literals;
using State = Files::FileLock::State;

std::chrono::milliseconds total(const std::vector<std::chrono::milliseconds>& pauses) {
    return std::accumulate(pauses.begin(), pauses.end(), 0ms);
}

TEST(FileLock, AnotherHolderIsWaitedForThePatienceAndNoLonger) {
    Clock::ManualTime clock;
    test::TempDir dir;
    const auto file = dir.write("morvu.json", "{}\n");
    {
        Files::FileLock first(file, 10s);
        ASSERT_EQ(first.state(), State::held);
        Files::FileLock second(file, 2s);
        EXPECT_EQ(second.state(), State::busy);
        EXPECT_EQ(second.error(), 0);
        // Short pauses that grow, so that a holder that lets go soon is noticed soon.
        const auto pauses = clock.takePauses();
        ASSERT_FALSE(pauses.empty());
        EXPECT_EQ(pauses.front(), 5ms);
        EXPECT_GE(total(pauses), 2s);
        EXPECT_LE(total(pauses), 2100ms);
    }
    // The first holder gone, the lock is free at once.
    Files::FileLock third(file, 0ms);
    EXPECT_EQ(third.state(), State::held);
    EXPECT_TRUE(clock.pauses().empty());
}

TEST(FileLock, TheFileTheHolderPutAtThePathIsTheOneLocked) {
    Clock::ManualTime clock;
    test::TempDir dir;
    const auto file = dir.write("morvu.json", "old\n");
    std::optional<Files::FileLock> first(std::in_place, file, 10s);
    ASSERT_EQ(first->state(), State::held);

    std::optional<Files::FileLock> second;
    std::thread waiter([&] { second.emplace(file, std::chrono::hours(24 * 365)); });
    // Once the second one waits, the holder replaces the file as the writer does, and lets go.
    while (clock.pauses().empty()) std::this_thread::yield();
    Files::writeAtomically(file, "new\n");
    first.reset();
    waiter.join();

    ASSERT_EQ(second->state(), State::held);
    // Holding the old file, whose name is gone, would leave the new one free to a third.
    Files::FileLock third(file, 0ms);
    EXPECT_EQ(third.state(), State::busy);
}

TEST(FileLock, WhatCantBeLockedIsToldApart) {
    test::TempDir dir;
    const auto file = dir.write("file", "text\n");
    fs::create_directory(dir.path() / "folder");
    fs::create_symlink("loop", dir.path() / "loop");
    struct Case {
        std::string name;
        fs::path path;
        State state;
        int error;
    };
    const std::vector<Case> cases{
        {"nothing there", dir.path() / "missing.json", State::absent, 0},
        {"below a file", file / "morvu.json", State::absent, 0},
        {"a folder", dir.path() / "folder", State::absent, 0},
        {"a link to itself", dir.path() / "loop", State::unavailable, ELOOP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Files::FileLock lock(c.path, 0ms);
        EXPECT_EQ(lock.state(), c.state);
        EXPECT_EQ(lock.error(), c.error);
    }
}

// The writer's own lock on the folder it writes in, held by another program (flock(1) on the
// folder): waited for ten seconds on the tool's clock, then nothing is written, and the refusal
// names the folder.
TEST(FilesWriteFolderLock, AFolderHeldElsewhereIsWaitedForTenSecondsAtMost) {
    Clock::ManualTime clock;
    test::TempDir dir;
    const auto file = dir.write("morvu.json", "old\n");
    const int held = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    try {
        Files::writeInRepository(dir.path(), file, "new\n");
        ADD_FAILURE() << "written under another program's lock";
    } catch (const CLIError& refusal) {
        EXPECT_EQ(refusal.kind(), CLIError::Kind::failed);
        EXPECT_EQ(refusal.description(),
                  fs::canonical(dir.path()).string() +
                      " is locked by another program that hasn't let go of it in 10 seconds, so morvu.json wasn't "
                      "written. Run this again once it's done.");
    }
    const auto pauses = clock.takePauses();
    ASSERT_FALSE(pauses.empty());
    EXPECT_EQ(pauses.front(), 5ms);
    EXPECT_GE(total(pauses), 10s);
    EXPECT_LE(total(pauses), 10100ms);
    EXPECT_EQ(test::readFile(file), "old\n");
    EXPECT_EQ(test::entryNames(dir.path()), std::vector<std::string>{"morvu.json"});

    // A shared hold is another write in progress, which never keeps a write waiting.
    ASSERT_EQ(::flock(held, LOCK_SH), 0);
    Files::writeAtomically(file, "shared\n");
    EXPECT_EQ(test::readFile(file), "shared\n");
    ::close(held);
    Files::writeAtomically(file, "new\n");
    EXPECT_EQ(test::readFile(file), "new\n");
    EXPECT_TRUE(clock.pauses().empty());
}

} // namespace FileLockTests
