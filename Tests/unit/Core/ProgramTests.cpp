#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "MorvuCLI/Core/CLI.h"
#include "MorvuCLI/Core/Program.h"
#include "support/Fixtures.h"
#include "support/Pipes.h"

namespace morvu::ProgramTests {
namespace {

using Words = std::vector<std::string>;

// One of this process's standard descriptors pointed at a pipe while the value lives: output (1
// or 2) at its write end, to be read back; input (0) at its read end, holding the given bytes.
class Redirected {
public:
    explicit Redirected(int fd, std::string_view input = {}) : fd_(fd), saved_(::dup(fd)) {
        if (fd == STDIN_FILENO) {
            EXPECT_EQ(::write(pipe_.write, input.data(), input.size()), static_cast<ssize_t>(input.size()));
            pipe_.closeWrite();
            ::dup2(pipe_.read, fd);
        } else {
            ::dup2(pipe_.write, fd);
            pipe_.closeWrite();
        }
    }
    ~Redirected() { restore(); }
    Redirected(const Redirected&) = delete;
    Redirected& operator=(const Redirected&) = delete;

    // What was written to the descriptor, which is itself again from now on.
    std::string text() {
        restore();
        return pipe_.drain();
    }

private:
    void restore() {
        if (saved_ < 0) return;
        ::dup2(saved_, fd_);
        ::close(saved_);
        saved_ = -1;
    }
    test::Pipe pipe_;
    int fd_, saved_;
};

// Sets what SIGPIPE does for one test.
class PipeSignal {
public:
    explicit PipeSignal(void (*handler)(int)) { old_ = std::signal(SIGPIPE, handler); }
    ~PipeSignal() { std::signal(SIGPIPE, old_); }

private:
    void (*old_)(int);
};

TEST(Program, NamesRunThroughEnvAndPathsRunDirectly) {
    EXPECT_EQ(Program::commandLine("git", {"rev-parse", "--show-toplevel"}),
              (Words{"/usr/bin/env", "git", "rev-parse", "--show-toplevel"}));
    EXPECT_EQ(Program::commandLine("/usr/bin/unzip", {"-p", "a.ipa"}), (Words{"/usr/bin/unzip", "-p", "a.ipa"}));
    EXPECT_EQ(Program::commandLine("bin/tool", {}), (Words{"/usr/bin/env", "bin/tool"}));
}

TEST(Program, OutputGivesStandardOutputAndHidesErrors) {
    Redirected errors(STDERR_FILENO);
    auto out = CLI::output("sh", {"-c", "echo out; echo 'a warning' >&2"});
    EXPECT_EQ(errors.text(), "") << "the program's errors are never shown";
    EXPECT_EQ(out, "out\n");
}

TEST(Program, OutputGivesNothingForAnyFailure) {
    struct Case {
        const char* what;
        std::string program;
        Words arguments;
    } cases[] = {
        {"non-zero exit after output", "sh", {"-c", "echo x; exit 1"}},
        {"killed by a signal", "sh", {"-c", "echo x; kill -9 $$"}},
        {"not on PATH", "morvu-no-such-program", {}},
        {"missing path", "/nonexistent/morvu-tool", {}},
        {"not executable", "/etc/hostname", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(CLI::output(c.program, c.arguments), std::nullopt) << c.what;
}

TEST(Program, OutputOfASilentSuccessIsEmptyNotNothing) {
    EXPECT_EQ(CLI::output("/bin/true", {}), std::string());
}

TEST(Program, OutputReadsMoreThanAPipeHolds) {
    auto out = CLI::output("head", {"-c", "3000000", "/dev/zero"});
    ASSERT_TRUE(out);
    EXPECT_EQ(out->size(), 3000000u);
}

TEST(Program, ChildrenGetTheDefaultPipeSignal) {
    PipeSignal ignored(SIG_IGN);
    auto status = CLI::output("/bin/cat", {"/proc/self/status"});
    ASSERT_TRUE(status);
    auto at = status->find("SigIgn:\t");
    ASSERT_NE(at, std::string::npos);
    unsigned long long mask = std::stoull(status->substr(at + 8, 16), nullptr, 16);
    EXPECT_EQ(mask & (1ull << (SIGPIPE - 1)), 0u) << "a child must not inherit an ignored SIGPIPE";
}

TEST(Program, RunFeedsTheInputAndReportsTheStatus) {
    test::TempDir folder;
    auto path = folder.path() / "token";
    auto kept = CLI::run("sh", {"-c", "cat > \"$1\"", "sh", path.string()}, "mv_secret-token");
    EXPECT_TRUE(kept.succeeded());
    EXPECT_EQ(kept.status, 0);
    EXPECT_EQ(test::readFile(path), "mv_secret-token") << "the bytes as given, then the end of input";

    auto refused = CLI::run("sh", {"-c", "cat > /dev/null; exit 3"}, "t");
    EXPECT_EQ(refused.status, 3);
    EXPECT_EQ(refused.error, 0);
    EXPECT_FALSE(refused.succeeded());

    Redirected envComplaint(STDERR_FILENO);
    auto absent = CLI::run("morvu-no-such-program", {}, "t");
    EXPECT_NE(envComplaint.text(), "") << "the program's errors reach the tool's own standard error";
    EXPECT_EQ(absent.status, 127) << "env's own status for a program not found";
    EXPECT_FALSE(absent.succeeded());

    auto unstartable = CLI::run("/nonexistent/gh", {}, "t");
    EXPECT_EQ(unstartable.status, -1);
    EXPECT_EQ(unstartable.error, ENOENT);
}

TEST(Program, RunSharesTheToolsOwnOutput) {
    Redirected out(STDOUT_FILENO);
    auto finished = CLI::run("cat", {}, "printed by the program\n");
    EXPECT_EQ(out.text(), "printed by the program\n");
    EXPECT_TRUE(finished.succeeded());
}

TEST(Program, RunWithoutInputSharesTheToolsOwnInput) {
    Redirected typed(STDIN_FILENO, "y\n");
    Redirected out(STDOUT_FILENO);
    auto answered = CLI::run("/bin/sh", {"-c", "read answer && echo \"answered $answer\""});
    EXPECT_TRUE(answered.succeeded());
    auto fed = CLI::run("/bin/sh", {"-c", "read answer || echo 'no answer'"}, "");
    EXPECT_TRUE(fed.succeeded());
    EXPECT_EQ(out.text(), "answered y\nno answer\n") << "given input, the tool's own input stays out of reach";

    auto unstartable = CLI::run("/nonexistent/sh", {});
    EXPECT_EQ(unstartable.status, -1);
    EXPECT_EQ(unstartable.error, ENOENT);
}

TEST(Program, AProgramThatStopsReadingIsAFailureNotADeath) {
    PipeSignal deadly(SIG_DFL);
    std::string lots(1 << 20, 'x');
    auto finished = CLI::run("/bin/true", {}, lots);
    EXPECT_EQ(finished.error, EPIPE);
    EXPECT_EQ(finished.status, 0);
    EXPECT_FALSE(finished.succeeded()) << "the input never arrived whole";

    sigset_t pending;
    sigpending(&pending);
    EXPECT_FALSE(sigismember(&pending, SIGPIPE)) << "no SIGPIPE left waiting to end the process later";
}

} // namespace
} // namespace morvu::ProgramTests
