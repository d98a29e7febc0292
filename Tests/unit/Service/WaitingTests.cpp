#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Service/Waiting.h"
#include "MorvuCLI/Terminal/Console.h"
#include "MorvuCLI/Terminal/Spinner.h"

namespace morvu {
namespace {

using namespace std::chrono_literals;
using Kind = CLIError::Kind;

// Ten seconds pass in a tenth of a second.
class WaitingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Fast enough to keep the tests short, slow enough that a busy machine's scheduling
        // delays (multiplied by the speed) stay well inside the margins below.
        Clock::setSpeed(20);
        start = Clock::now(); // the scaled clock starts anew when its speed changes
    }
    void TearDown() override { Clock::setSpeed(1); }

    // The seconds since `start` at each attempt.
    std::vector<double> attempts;
    Clock::Moment start;
    void attempt() { attempts.push_back(std::chrono::duration<double>(Clock::now() - start).count()); }
};

CLIError unreachable() { return CLIError(Kind::unavailable, "Couldn't reach morvu."); }

TEST_F(WaitingTest, TriesEveryTenSecondsUntilTheDeadline) {
    try {
        Waiting::held(start + 25s, true, [&]() -> int {
            attempt();
            throw unreachable();
        });
        FAIL() << "the wait should run out";
    } catch (const CLIError& error) {
        EXPECT_EQ(error.kind(), Kind::pending);
        EXPECT_EQ(error.description(), "The time ran out with it still on its way. Run it again to keep waiting.");
    }
    ASSERT_EQ(attempts.size(), 3u) << "at 0, 10 and 20 s; 30 s would be past the deadline";
    EXPECT_LT(attempts[0], 2.0);
    for (std::size_t i = 1; i < attempts.size(); ++i) {
        EXPECT_GE(attempts[i] - attempts[i - 1], 9.9);
        EXPECT_LT(attempts[i] - attempts[i - 1], 14.0);
    }
}

TEST_F(WaitingTest, ADeadlineCloserThanOnePauseEndsAfterOneTry) {
    EXPECT_THROW(
        {
            try {
                Waiting::held(start + 5s, true, [&]() -> int {
                    attempt();
                    throw unreachable();
                });
            } catch (const CLIError& error) {
                EXPECT_EQ(error.kind(), Kind::pending);
                throw;
            }
        },
        CLIError);
    EXPECT_EQ(attempts.size(), 1u);
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 5.0) << "no pause before giving up";
}

TEST_F(WaitingTest, GivesTheResultOnceTheServiceAnswers) {
    std::string result = Waiting::held(start + 1h, true, [&]() -> std::string {
        attempt();
        if (attempts.size() < 3) throw unreachable();
        return "applied";
    });
    EXPECT_EQ(result, "applied");
    EXPECT_EQ(attempts.size(), 3u);
}

TEST_F(WaitingTest, OtherFailuresPassUnchanged) {
    struct Case {
        const char* what;
        bool retrying;
        Kind kind;
    } cases[] = {
        {"unavailable without retrying", false, Kind::unavailable},
        {"not found", true, Kind::notFound},
        {"quota", true, Kind::quota},
        {"pending from the service", true, Kind::pending},
    };
    for (const auto& c : cases) {
        attempts.clear();
        try {
            Waiting::held(start + 1h, c.retrying, [&]() -> int {
                attempt();
                throw CLIError(c.kind, "as sent");
            });
            ADD_FAILURE() << c.what;
        } catch (const CLIError& error) {
            EXPECT_EQ(error.kind(), c.kind) << c.what;
            EXPECT_EQ(error.description(), "as sent") << c.what;
        }
        EXPECT_EQ(attempts.size(), 1u) << c.what;
    }
    EXPECT_THROW(Waiting::held(start + 1h, true, []() -> int { throw std::runtime_error("broken"); }),
                 std::runtime_error);
}

TEST_F(WaitingTest, TheSpinnerTurnsDuringThePause) {
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC | O_NONBLOCK), 0);
    auto saved = Console::streams();
    Console::useStreams({saved.input, saved.output, fds[1]});
    Spinner::enabled = true;
    Waiting::held(start + 1h, true, [&] {
        attempt();
        if (attempts.size() < 2) throw unreachable();
    });
    Spinner::enabled = false;
    Console::useStreams(saved);
    std::string bytes;
    char buffer[65536];
    for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(got));
    ::close(fds[0]);
    ::close(fds[1]);
    EXPECT_EQ(bytes.substr(0, 2), "\r[");
    EXPECT_TRUE(bytes.ends_with("\r\x1b[2K")) << "the line is clear before the next try";
}

} // namespace
} // namespace morvu
