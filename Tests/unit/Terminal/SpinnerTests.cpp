#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Terminal/Console.h"
#include "MorvuCLI/Terminal/Spinner.h"

namespace morvu::SpinnerTests {
namespace {

const std::string clearing = "\r\x1b[2K";

// The strokes of the frames in the bytes, in order.
std::vector<std::string> frames(const std::string& bytes) {
    std::vector<std::string> found;
    for (std::size_t at = bytes.find("\r["); at != std::string::npos; at = bytes.find("\r[", at + 1)) {
        std::size_t close = bytes.find(']', at + 2);
        found.push_back(bytes.substr(at + 2, close - at - 2));
    }
    return found;
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::size_t strokeIndex(const std::string& stroke) {
    for (std::size_t i = 0; i < Spinner::strokes.size(); ++i)
        if (Spinner::strokes[i] == stroke) return i;
    ADD_FAILURE() << "not a stroke: " << stroke;
    return 0;
}

// The spinner drawing into a pipe, with ticks ten times as fast as in use.
class SpinnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::pipe2(fds_, O_CLOEXEC), 0);
        ::fcntl(fds_[0], F_SETFL, O_NONBLOCK);
        saved_ = Console::streams();
        Console::useStreams({saved_.input, saved_.output, fds_[1]});
        Spinner::enabled = true;
        Clock::setSpeed(10);
    }
    void TearDown() override {
        Spinner::hold(false);
        Spinner::enabled = false;
        Clock::setSpeed(1);
        Console::useStreams(saved_);
        ::close(fds_[0]);
        ::close(fds_[1]);
    }

    // Everything written since the last call, waiting until `enough` holds of all written so far
    // (giving up after 30 s, so a mark that never turns fails the test rather than hangs it).
    std::string waitFor(const std::function<bool(const std::string&)>& enough) {
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        std::size_t start = seen_.size();
        while (!enough(seen_) && std::chrono::steady_clock::now() < giveUp) {
            pollfd wait{fds_[0], POLLIN, 0};
            ::poll(&wait, 1, 50);
            drainInto(seen_);
        }
        return seen_.substr(start);
    }
    std::string waitForFrames(std::size_t count) {
        std::size_t before = frames(seen_).size();
        return waitFor([&](const std::string& all) { return frames(all).size() >= before + count; });
    }
    // Whatever has been written since the last read, without waiting.
    std::string fresh() {
        std::size_t start = seen_.size();
        drainInto(seen_);
        return seen_.substr(start);
    }

private:
    void drainInto(std::string& into) {
        char buffer[4096];
        ssize_t got;
        while ((got = ::read(fds_[0], buffer, sizeof buffer)) > 0) into.append(buffer, static_cast<std::size_t>(got));
    }

    int fds_[2] = {-1, -1};
    Console::Streams saved_;
    std::string seen_;
};

TEST_F(SpinnerTest, OffRunsWhatItIsGivenAndDrawsNothing) {
    Spinner::enabled = false;
    int value = Spinner::during([] {
        Clock::sleep(std::chrono::milliseconds(500));
        return 42;
    });
    EXPECT_EQ(value, 42);
    bool ran = false;
    Spinner::writing([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(fresh(), "");
}

TEST_F(SpinnerTest, HoldIsRecordedEvenWhenOff) {
    Spinner::enabled = false;
    Spinner::hold(true);
    Spinner::enabled = true;
    Spinner::during([] { Clock::sleep(std::chrono::milliseconds(1500)); });
    EXPECT_EQ(fresh(), "");
    Spinner::hold(false);
    std::string after;
    Spinner::during([&] { after = waitForFrames(1); });
    EXPECT_FALSE(frames(after).empty());
}

TEST_F(SpinnerTest, AShortOperationShowsNoMark) {
    // On manual time an operation takes exactly as long as the clock is moved during it.
    Clock::ManualTime clock;
    EXPECT_EQ(Spinner::during([] { return std::string("done"); }), "done");
    EXPECT_EQ(fresh(), "");

    // The first frame comes 0.1 s in, not before.
    std::string first;
    Spinner::during([&] {
        clock.advance(std::chrono::milliseconds(99));
        first = fresh();
        clock.advance(std::chrono::milliseconds(1));
        first += waitForFrames(1);
    });
    EXPECT_EQ(first.find("\r["), 0u) << first;
    EXPECT_EQ(frames(first).size(), 1u) << first;
}

TEST_F(SpinnerTest, TurnsThroughTheStrokesThenClearsAndCarriesOnNextTime) {
    std::string first;
    Spinner::during([&] { first = waitForFrames(3); });
    first += fresh();
    auto drawn = frames(first);
    ASSERT_GE(drawn.size(), 3u);
    for (std::size_t i = 1; i < drawn.size(); ++i)
        EXPECT_EQ(strokeIndex(drawn[i]), (strokeIndex(drawn[i - 1]) + 1) % 4) << first;
    EXPECT_EQ(first.substr(0, 2), "\r[");
    EXPECT_TRUE(endsWith(first, clearing));
    EXPECT_EQ(first.find(clearing), first.size() - clearing.size()) << "cleared once, at the end";

    // The cycle is never reset: a later spin starts at the stroke after the last one drawn.
    std::string second;
    Spinner::during([&] { second = waitForFrames(1); });
    auto next = frames(second);
    ASSERT_FALSE(next.empty());
    EXPECT_EQ(strokeIndex(next.front()), (strokeIndex(drawn.back()) + 1) % 4);
}

TEST_F(SpinnerTest, AFailureClearsTheLineBeforeReachingTheCaller) {
    try {
        Spinner::during([&]() -> int {
            waitForFrames(2);
            throw CLIError(CLIError::Kind::notFound, "gone");
        });
        FAIL() << "the error was lost";
    } catch (const CLIError& error) {
        EXPECT_EQ(error.kind(), CLIError::Kind::notFound);
        EXPECT_TRUE(endsWith(fresh(), clearing));
    }
}

TEST_F(SpinnerTest, WritingStartsAtColumnZero) {
    std::string all;
    Spinner::during([&] {
        all += waitForFrames(1);
        Spinner::writing([] { Console::writeRaw("Uploaded.\n"); });
        // Wait for a frame after the text itself: one drawn just before the write doesn't count.
        all += waitFor([](const std::string& seen) {
            std::size_t at = seen.find("Uploaded.\n");
            return at != std::string::npos && seen.find("\r[", at) != std::string::npos;
        });
    });
    std::size_t text = all.find("Uploaded.\n");
    ASSERT_NE(text, std::string::npos);
    EXPECT_TRUE(endsWith(all.substr(0, text), "]" + clearing)) << "the drawn frame is cleared first";
    EXPECT_NE(all.find("\r[", text), std::string::npos) << "the mark comes back on the next line";
}

// What was drawn, never how many frames fit in a stretch of wall time: a busy machine may draw
// more or fewer of them.
TEST_F(SpinnerTest, HoldPausesDrawingUntilReleased) {
    std::string before, held, after;
    Spinner::during([&] {
        before = waitForFrames(1);
        Spinner::hold(true);
        before += fresh();
        Clock::sleep(std::chrono::milliseconds(1500)); // fifteen ticks
        held = fresh();
        Spinner::hold(false);
        after = waitForFrames(1);
    });
    EXPECT_TRUE(endsWith(before, clearing)) << "the hold clears the mark";
    EXPECT_EQ(held, "") << "nothing drawn while held";
    const auto last = frames(before);
    const auto next = frames(after);
    ASSERT_FALSE(last.empty());
    ASSERT_FALSE(next.empty());
    EXPECT_EQ(after.substr(0, 2), "\r[") << "the release draws the mark again, and only the mark";
    EXPECT_EQ(after.find(clearing), std::string::npos) << after;
    EXPECT_EQ(strokeIndex(next.front()), (strokeIndex(last.back()) + 1) % 4) << "no frame was counted while held";
    for (std::size_t i = 1; i < next.size(); ++i)
        EXPECT_EQ(strokeIndex(next[i]), (strokeIndex(next[i - 1]) + 1) % 4) << after;
}

TEST_F(SpinnerTest, OverlappingCallsTurnUntilTheLastEnds) {
    std::atomic<bool> release{false};
    std::atomic<bool> started{false};
    std::thread other([&] {
        Spinner::during([&] {
            started = true;
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    });
    while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::string whileBoth, afterFirstEnded;
    Spinner::during([&] {
        whileBoth = waitForFrames(2);
        release = true;
        other.join();
        afterFirstEnded = waitForFrames(2);
    });
    EXPECT_EQ(whileBoth.find(clearing), std::string::npos);
    EXPECT_EQ(afterFirstEnded.find(clearing), std::string::npos) << "the first end leaves the mark turning";
    EXPECT_TRUE(endsWith(afterFirstEnded + fresh(), clearing));
}

TEST_F(SpinnerTest, NestedCallsShareOneAnimation) {
    std::string all;
    Spinner::during([&] {
        Spinner::during([&] { all += waitForFrames(2); });
        all += waitForFrames(2);
    });
    all += fresh();
    EXPECT_EQ(all.find(clearing), all.size() - clearing.size()) << "one clearing, at the very end";
    auto drawn = frames(all);
    for (std::size_t i = 1; i < drawn.size(); ++i)
        EXPECT_EQ(strokeIndex(drawn[i]), (strokeIndex(drawn[i - 1]) + 1) % 4) << "one animation, no doubled frames";
}

// The end on a signal stops the spinner for good, so each case runs in a child process of its own
// (a death test), which reports by its exit status and tells what it saw on standard error.
TEST_F(SpinnerTest, TheEndOnASignalErasesWhatHoldsTheLineAndDrawsNothingAfter) {
    const std::string erased = clearing + "\x1b[0m";
    // What is written after the end begins, some ticks later, given what was written before.
    auto ended = [&](std::string before) {
        Console::tidyForExit();
        Clock::sleep(std::chrono::milliseconds(500)); // five ticks at this speed
        return before + fresh();
    };
    auto report = [](bool fine, const std::string& seen) {
        if (!fine) std::fprintf(stderr, "saw: %s\n", ::testing::PrintToString(seen).c_str());
        std::exit(fine ? 0 : 1);
    };

    // A frame on the line: erased, the style closed, and no frame after it.
    EXPECT_EXIT(Spinner::during([&] {
                    const std::string all = ended(waitForFrames(1));
                    report(!frames(all).empty() && endsWith(all, erased) &&
                               all.find(erased) == all.size() - erased.size(),
                           all);
                }),
                ::testing::ExitedWithCode(0), "");
    // A progress line holding the line, the spinner paused: erased too.
    EXPECT_EXIT(Spinner::during([&] {
                    Console::progress("  1 of 5 parts sent");
                    const std::string all = ended(fresh());
                    report(endsWith(all, clearing + "  1 of 5 parts sent" + erased), all);
                }),
                ::testing::ExitedWithCode(0), "");
    // Nothing of the spinner's on the line (a question waiting for its answer, say): left alone.
    EXPECT_EXIT(
        {
            Console::writeRaw("Delete it? [y/N] ");
            const std::string all = ended(fresh());
            report(all == "Delete it? [y/N] ", all);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace morvu::SpinnerTests
