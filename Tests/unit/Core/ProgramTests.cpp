/*
 * Exercises Program and the CLI wrappers over it by running real programs, mostly sh and cat, and
 * checking what reaches them. The tests cover how find resolves names against PATH, and which
 * environment variables, descriptors, signal handlers and masks, process group and input a child
 * gets. They also cover what run, output and Conversation report for success, failure, deadlines
 * and programs that can't start. The helper classes swap a standard descriptor, a signal's handler
 * or the working folder for one test and put it back in their destructors. Several checks read the
 * child's own /proc entries, so they need Linux.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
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
    // saved_ keeps a duplicate of the original descriptor so restore can put it back after dup2
    // has pointed fd at the pipe.
    explicit Redirected(int fd, std::string_view input = {}) : fd_(fd), saved_(::dup(fd)) {
        if (fd == STDIN_FILENO) {
            // Nothing reads the pipe yet, so the whole input must fit in its buffer or this write
            // would block; the tests pass short strings.
            EXPECT_EQ(::write(pipe_.write, input.data(), input.size()), static_cast<ssize_t>(input.size()));
            // With the write end closed, a reader gets end of input right after the given bytes.
            pipe_.closeWrite();
            ::dup2(pipe_.read, fd);
        } else {
            ::dup2(pipe_.write, fd);
            // After this only fd holds the pipe's write end, so restoring fd is what leaves the
            // pipe without a writer.
            pipe_.closeWrite();
        }
    }
    ~Redirected() { restore(); }
    Redirected(const Redirected&) = delete;
    Redirected& operator=(const Redirected&) = delete;

    // What was written to the descriptor, which is itself again from now on.
    std::string text() {
        // Restoring first drops that last write end before the pipe is drained, and it sends any
        // later output to the original descriptor again.
        restore();
        return pipe_.drain();
    }

private:
    void restore() {
        // saved_ is -1 once restored, so calling text and then the destructor restores only once.
        if (saved_ < 0) return;
        ::dup2(saved_, fd_);
        ::close(saved_);
        saved_ = -1;
    }
    test::Pipe pipe_;
    // fd_ is the descriptor being redirected; saved_ is its duplicate, or -1 after restore.
    int fd_, saved_;
};

// Sets what SIGPIPE (or another signal) does for one test.
class PipeSignal {
public:
    // std::signal returns the handler it replaces, which is kept so the destructor can reinstate
    // it; the second argument picks any signal, not only SIGPIPE.
    explicit PipeSignal(void (*handler)(int), int signal = SIGPIPE) : signal_(signal) {
        old_ = std::signal(signal_, handler);
    }
    ~PipeSignal() { std::signal(signal_, old_); }

private:
    int signal_;
    void (*old_)(int);
};

// The working folder changed for one test, and put back.
class InFolder {
public:
    // old_ is read before the change, so the destructor returns to the folder the test began in
    // even when an assertion ends the test early.
    explicit InFolder(const std::filesystem::path& folder) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(old_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::filesystem::path old_;
};

// An executable shell script at the path that notes, in `marker`, that it ran and what it read.
void plant(const std::filesystem::path& path, const std::filesystem::path& marker) {
    // Missing parent folders are created, so one call can place a script deep in a fresh tree.
    std::filesystem::create_directories(path.parent_path());
    // The script copies its standard input into marker, so the marker existing shows that the
    // script ran, and its content shows what it was fed.
    std::ofstream(path) << "#!/bin/sh\ncat > '" << marker.string() << "'\n";
    ::chmod(path.c_str(), 0755);
}

// Each PATH below puts empty, dot or relative entries before or after the real folder; an empty or
// relative entry would resolve against the working folder, which holds planted copies.
TEST(ProgramFind, OnlyAbsoluteFoldersOfPathAreSearched) {
    test::TempDir dir;
    const auto marker = dir.path() / "ran";
    // The same name in the working folder and in relative folders of PATH, and a real one last.
    plant(dir.path() / "work" / "morvu-tool", marker);
    plant(dir.path() / "work" / "bin" / "morvu-tool", marker);
    plant(dir.path() / "real" / "morvu-tool", dir.path() / "real-ran");
    InFolder here(dir.path() / "work");
    const std::string folder = (dir.path() / "real").string();
    const std::string real = folder + "/morvu-tool";
    // The last value ends the folder with a slash, yet the result has a single slash, so find must
    // join the folder and name without doubling it.
    for (const std::string& path : Words{":" + folder, folder + ":", "bin:.:" + folder, "::" + folder + "/"}) {
        test::ScopedEnv env("PATH", path);
        EXPECT_EQ(Program::find("morvu-tool"), real) << "PATH=" << path;
    }
    // With only relative entries left, nothing is found, even though both working-folder copies
    // are executable.
    test::ScopedEnv onlyHere("PATH", ":.:bin");
    EXPECT_EQ(Program::find("morvu-tool"), std::nullopt);
    EXPECT_EQ(Program::find("./morvu-tool"), std::nullopt) << "a relative path is no program name";
    EXPECT_EQ(Program::find("bin/morvu-tool"), std::nullopt);
    // An empty name finds nothing, rather than matching a folder of PATH itself.
    EXPECT_EQ(Program::find(""), std::nullopt);
    EXPECT_EQ(Program::find("/usr/bin/unzip"), "/usr/bin/unzip") << "an absolute path is taken as it is";
    test::ScopedEnv unset("PATH", std::nullopt);
    EXPECT_EQ(Program::find("sh"), "/bin/sh") << "without PATH, the system's default path";
}

// Folders a, b and c each hold something named morvu-tool that can't run: a folder, a file without
// execute permission and a dead link.
TEST(ProgramFind, TheFirstExecutableRegularFileWins) {
    test::TempDir dir;
    // Earlier folders hold a folder, a file that can't run and a dead link of that name.
    std::filesystem::create_directories(dir.path() / "a" / "morvu-tool");
    dir.write("b/morvu-tool", "#!/bin/sh\n");
    std::filesystem::create_directories(dir.path() / "c");
    std::filesystem::create_symlink(dir.path() / "nowhere", dir.path() / "c" / "morvu-tool");
    plant(dir.path() / "d" / "morvu-tool", dir.path() / "ran");
    std::filesystem::create_directories(dir.path() / "e");
    std::filesystem::create_symlink(dir.path() / "d" / "morvu-tool", dir.path() / "e" / "morvu-tool");
    std::string folders;
    // Each entry is followed by a colon, which leaves an empty last entry that must be skipped;
    // the missing folder must be skipped too.
    for (const char* folder : {"a", "b", "c", "missing", "e", "d"}) folders += (dir.path() / folder).string() + ":";
    test::ScopedEnv env("PATH", folders);
    // e comes before d, so the link's own path is returned, not its target's.
    EXPECT_EQ(Program::find("morvu-tool"), (dir.path() / "e" / "morvu-tool").string()) << "a link to a program is one";
}

TEST(Program, AProgramPlantedInTheWorkingFolderNeverRuns) {
    test::TempDir dir;
    const auto marker = dir.path() / "token-seen";
    plant(dir.path() / "work" / "morvu-planted", marker);
    InFolder here(dir.path() / "work");
    // What PATH=$X:$PATH gives when X is unset: an empty entry first.
    test::ScopedEnv env("PATH", ":/usr/bin:/bin");
    // The token is fed on standard input, and had the planted script run it would have written the
    // token into marker.
    auto fed = CLI::run("morvu-planted", {}, "mv_secret-token");
    EXPECT_EQ(fed.status, 127) << "a shell's status for a program it can't find";
    // A name that can't be found through PATH is reported only by status 127 with error 0, unlike
    // an absolute path that fails to start (see the unstartable cases below).
    EXPECT_EQ(fed.error, 0);
    EXPECT_EQ(CLI::output("morvu-planted", {}), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(marker)) << "the token reached a program in the working folder";
}

// MORVU_TOKEN and MORVU_REVIEW_DEMO_PASSWORD must be dropped from a child's environment, while
// other MORVU_ variables pass through.
TEST(Program, ChildrenNeverSeeTheSecrets) {
    test::ScopedEnv token("MORVU_TOKEN", "mv_secret-token");
    test::ScopedEnv password("MORVU_REVIEW_DEMO_PASSWORD", "demo-secret");
    test::ScopedEnv other("MORVU_OTHER", "kept");
    // Names that only begin like a secret's are someone else's and stay.
    test::ScopedEnv longer("MORVU_TOKEN_HINT", "kept too");
    // ${NAME-unset} prints unset only when the variable is absent, so a variable that was emptied
    // rather than removed would still show.
    const std::string shown = "printf '%s|%s|%s|%s' \"${MORVU_TOKEN-unset}\" \"${MORVU_REVIEW_DEMO_PASSWORD-unset}\" "
                              "\"${MORVU_OTHER-unset}\" \"${MORVU_TOKEN_HINT-unset}\"";
    const std::string expected = "unset|unset|kept|kept too";
    // The same check runs through output, through run with input, and through run without input
    // using an absolute path, so each way of starting a child is covered.
    EXPECT_EQ(CLI::output("sh", {"-c", shown}), expected);

    test::TempDir dir;
    auto file = dir.path() / "env";
    // The script writes to the file named by $1 because run passes the child's output through
    // instead of returning it.
    EXPECT_TRUE(CLI::run("sh", {"-c", shown + " > \"$1\"", "sh", file.string()}, "").succeeded());
    EXPECT_EQ(test::readFile(file), expected);
    EXPECT_TRUE(CLI::run("/bin/sh", {"-c", shown + " > \"$1\"", "sh", (dir.path() / "again").string()}).succeeded());
    EXPECT_EQ(test::readFile(dir.path() / "again"), expected);
}

TEST(Program, OutputGivesStandardOutputAndHidesErrors) {
    Redirected errors(STDERR_FILENO);
    // The child writes a warning to standard error; the redirected pipe must receive nothing, so
    // output keeps that stream away from the tool's own.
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
    // Each case must give nullopt, including the first, which printed x before failing, so output
    // returns no partial output on failure.
    for (const auto& c : cases) EXPECT_EQ(CLI::output(c.program, c.arguments), std::nullopt) << c.what;
}

TEST(Program, OutputOfASilentSuccessIsEmptyNotNothing) {
    // true prints nothing and exits 0, which must be an empty string, not the nullopt that means
    // failure.
    EXPECT_EQ(CLI::output("/bin/true", {}), std::string());
}

TEST(Program, OutputReadsMoreThanAPipeHolds) {
    // Three million bytes is far more than a pipe's buffer, so output must keep reading while the
    // child writes; waiting for the child to end before reading would deadlock.
    auto out = CLI::output("head", {"-c", "3000000", "/dev/zero"});
    ASSERT_TRUE(out);
    EXPECT_EQ(out->size(), 3000000u);
}

// A descriptor the tool holds without close-on-exec (the HTTP library's connections are such) never
// reaches a program it starts, whichever way it starts it.
TEST(Program, ChildrenGetOnlyTheStandardDescriptors) {
    // open takes the lowest free descriptor, and without O_CLOEXEC it would survive exec unless
    // the child's descriptors are closed.
    const int held = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(held, 3);
    // The probe looks in the shell's own /proc descriptor list for the held number.
    const std::string probe =
        "if [ -e /proc/$$/fd/" + std::to_string(held) + " ]; then echo inherited; else echo closed; fi";
    EXPECT_EQ(CLI::output("sh", {"-c", probe}), "closed\n");
    // The same probe runs through a Conversation, which starts its child another way; the probe
    // runs only after one line has been read.
    Program::Conversation talk("sh", {"-c", "read -r q; " + probe});
    ASSERT_TRUE(talk.send("go\n"));
    EXPECT_EQ(talk.line(std::chrono::steady_clock::now() + std::chrono::seconds(60)), "closed");
    ::close(held);
}

TEST(Program, AConversationIsALineForEachQuestion) {
    // Each loop also writes err to standard error; line must return only standard output lines.
    Program::Conversation talk("sh", {"-c", "while read -r q; do echo \"a:$q\"; echo err >&2; done"});
    ASSERT_TRUE(talk.started());
    const auto later = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Two questions go out in one send, and line returns the answers one at a time, keeping what
    // it read past the first newline for the next call.
    EXPECT_TRUE(talk.send("one\ntwo\n"));
    EXPECT_EQ(talk.line(later), "a:one");
    EXPECT_EQ(talk.line(later), "a:two");
    EXPECT_TRUE(talk.send("three\n"));
    EXPECT_EQ(talk.line(later), "a:three");

    // A path that doesn't exist leaves started false with ENOENT in error, and send and line then
    // fail.
    Program::Conversation missing("/nonexistent/morvu-tool", {});
    EXPECT_FALSE(missing.started());
    EXPECT_EQ(missing.error(), ENOENT);
    EXPECT_FALSE(missing.send("x\n"));
    EXPECT_EQ(missing.line(later), std::nullopt);
}

TEST(Program, AConversationPastItsDeadlineOrEndedSaysNothingMore) {
    struct Case {
        const char* what;
        const char* script;
        std::chrono::milliseconds wait;
    } cases[] = {
        {"still working at the deadline", "read -r q; printf 'half a line'; exec sleep 30", std::chrono::milliseconds(300)},
        {"its output closed, still running", "read -r q; exec >&-; exec sleep 30", std::chrono::milliseconds(300)},
        {"ended without a whole line", "read -r q; printf 'half'", std::chrono::seconds(60)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Program::Conversation talk("sh", {"-c", c.script});
        ASSERT_TRUE(talk.send("q\n"));
        const auto start = std::chrono::steady_clock::now();
        // Each case must give nullopt: a partial line when the deadline passes, a child that
        // closed its output but is still running, and a child that ended without a newline.
        EXPECT_EQ(talk.line(start + c.wait), std::nullopt);
        // The first two children sleep for 30 seconds, so line must not wait for them to end.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
        // After the nullopt the child is expected to be killed, so a later send fails and line
        // gives nothing more.
        EXPECT_FALSE(talk.send("again\n")) << "it was killed";
        EXPECT_EQ(talk.line(std::chrono::steady_clock::now() + std::chrono::seconds(5)), std::nullopt);
    }
}

// The tool ignores both; a child must not inherit that: `git log | head` ends on SIGPIPE, and a
// program writing past the file-size limit is expected to end on SIGXFSZ.
TEST(Program, ChildrenGetTheDefaultPipeSignal) {
    PipeSignal ignored(SIG_IGN);
    PipeSignal fileSize(SIG_IGN, SIGXFSZ);
    // cat reads its own /proc status, so the masks seen are the child's after exec.
    auto status = CLI::output("/bin/cat", {"/proc/self/status"});
    ASSERT_TRUE(status);
    auto at = status->find("SigIgn:\t");
    ASSERT_NE(at, std::string::npos);
    // SigIgn: followed by a tab is 8 bytes, and the ignored-signal mask follows as 16 hex digits,
    // in which bit n-1 stands for signal n.
    unsigned long long mask = std::stoull(status->substr(at + 8, 16), nullptr, 16);
    EXPECT_EQ(mask & (1ull << (SIGPIPE - 1)), 0u) << "a child must not inherit an ignored SIGPIPE";
    EXPECT_EQ(mask & (1ull << (SIGXFSZ - 1)), 0u) << "a child must not inherit an ignored SIGXFSZ";
}

// The tool catches the signals that end it, to remove its temporary files first, and the thread
// that starts a program may have some blocked; the program starts with them at their default and
// none blocked, so Ctrl-C, Ctrl-\ or a kill ends it as usual.
TEST(Program, ChildrenGetTheEndingSignalsAtTheirDefault) {
    const int ending[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
    std::vector<std::unique_ptr<PipeSignal>> caught;
    sigset_t blocked, before;
    sigemptyset(&blocked);
    for (int signal : ending) {
        // Every ending signal gets a do-nothing handler and is blocked on this thread, so the
        // child's status shows whether either state leaks across.
        caught.push_back(std::make_unique<PipeSignal>([](int) {}, signal));
        sigaddset(&blocked, signal);
    }
    ::pthread_sigmask(SIG_BLOCK, &blocked, &before);
    auto status = CLI::output("/bin/cat", {"/proc/self/status"});
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ASSERT_TRUE(status);
    auto mask = [&](const std::string& name) {
        auto at = status->find(name + ":\t");
        EXPECT_NE(at, std::string::npos) << name;
        // The hex starts after the name, the colon and the tab, hence name.size() + 2; a field
        // that is missing counts as 0 once the failure has been recorded.
        return at == std::string::npos ? 0ull : std::stoull(status->substr(at + name.size() + 2, 16), nullptr, 16);
    };
    for (int signal : ending) {
        const unsigned long long bit = 1ull << (signal - 1);
        EXPECT_EQ(mask("SigBlk") & bit, 0u) << sigabbrev_np(signal) << " blocked";
        EXPECT_EQ(mask("SigIgn") & bit, 0u) << sigabbrev_np(signal) << " ignored";
        EXPECT_EQ(mask("SigCgt") & bit, 0u) << sigabbrev_np(signal) << " caught";
    }
}

// Each program runs in a process group of its own, so that a signal ending the tool can reach what
// the program started too; and a program whose output is read takes nothing from the tool's own
// input (nor, in a group of its own, from the terminal).
TEST(Program, AProgramRunsInAGroupOfItsOwnAndOutputGivesItNoInput) {
    auto stat = CLI::output("/bin/cat", {"/proc/self/stat"});
    ASSERT_TRUE(stat);
    // The command name in stat is in parentheses and may contain spaces, so parsing starts two
    // bytes past the last ')', where the state, parent pid and process group follow.
    std::istringstream fields(stat->substr(stat->rfind(')') + 2));
    std::string state;
    long parent = 0, group = 0;
    fields >> state >> parent >> group;
    EXPECT_EQ(parent, static_cast<long>(::getpid()));
    // stol reads the leading pid field, and a process that leads its own group has a group id
    // equal to its pid.
    EXPECT_EQ(group, std::stol(*stat)) << "the program leads a group of its own: " << *stat;

    // The tool's standard input holds a line, but output must give the child /dev/null, so cat
    // prints nothing after readlink.
    Redirected typed(STDIN_FILENO, "the tool's own input\n");
    EXPECT_EQ(CLI::output("/bin/sh", {"-c", "readlink /proc/self/fd/0; cat"}), "/dev/null\n");
}

TEST(Program, RunFeedsTheInputAndReportsTheStatus) {
    test::TempDir folder;
    auto path = folder.path() / "token";
    // Passing sh as $0 and the path as $1 lets the script name its output file without the path
    // being quoted into the command.
    auto kept = CLI::run("sh", {"-c", "cat > \"$1\"", "sh", path.string()}, "mv_secret-token");
    EXPECT_TRUE(kept.succeeded());
    EXPECT_EQ(kept.status, 0);
    EXPECT_EQ(test::readFile(path), "mv_secret-token") << "the bytes as given, then the end of input";

    auto refused = CLI::run("sh", {"-c", "cat > /dev/null; exit 3"}, "t");
    EXPECT_EQ(refused.status, 3);
    EXPECT_EQ(refused.error, 0);
    EXPECT_FALSE(refused.succeeded());

    Redirected complaint(STDERR_FILENO);
    // A status of 127 returned by the program itself is reported like any other status, and its
    // complaint passes through to the tool's standard error.
    auto absent = CLI::run("sh", {"-c", "cat > /dev/null; echo 'a complaint' >&2; exit 127"}, "t");
    EXPECT_EQ(complaint.text(), "a complaint\n") << "the program's errors reach the tool's own standard error";
    EXPECT_EQ(absent.status, 127);
    EXPECT_FALSE(absent.succeeded());
    EXPECT_EQ(CLI::run("morvu-no-such-program", {}, "t").status, 127) << "a shell's status for a program not found";

    // An absolute path that can't start gives status -1 with the errno in error, where a name
    // missing from PATH gave status 127.
    auto unstartable = CLI::run("/nonexistent/gh", {}, "t");
    EXPECT_EQ(unstartable.status, -1);
    EXPECT_EQ(unstartable.error, ENOENT);
}

TEST(Program, RunSharesTheToolsOwnOutput) {
    Redirected out(STDOUT_FILENO);
    // Without a Streams argument, the child writes straight to the tool's standard output, which
    // here is the redirected pipe.
    auto finished = CLI::run("cat", {}, "printed by the program\n");
    EXPECT_EQ(out.text(), "printed by the program\n");
    EXPECT_TRUE(finished.succeeded());
}

TEST(Program, RunCanKeepTheProgramsOutputAway) {
    test::TempDir dir;
    Redirected out(STDOUT_FILENO);
    Redirected errors(STDERR_FILENO);
    auto file = dir.path() / "input";
    // Streams::discarded keeps both of the child's output streams away, while its input still
    // arrives whole.
    auto finished = Program::run("sh", {"-c", "cat > \"$1\"; echo noise; echo more noise >&2", "sh", file.string()},
                                 "the text", Program::Streams::discarded);
    EXPECT_TRUE(finished.succeeded());
    EXPECT_EQ(test::readFile(file), "the text");
    EXPECT_EQ(out.text(), "");
    EXPECT_EQ(errors.text(), "");
}

TEST(Program, RunWithoutInputSharesTheToolsOwnInput) {
    Redirected typed(STDIN_FILENO, "y\n");
    Redirected out(STDOUT_FILENO);
    // Called without input, run leaves the child the tool's standard input, so read gets the y
    // held there.
    auto answered = CLI::run("/bin/sh", {"-c", "read answer && echo \"answered $answer\""});
    EXPECT_TRUE(answered.succeeded());
    // An empty input is still an input: the child's read meets end of input, so this script prints
    // no answer.
    auto fed = CLI::run("/bin/sh", {"-c", "read answer || echo 'no answer'"}, "");
    EXPECT_TRUE(fed.succeeded());
    EXPECT_EQ(out.text(), "answered y\nno answer\n") << "given input, the tool's own input stays out of reach";

    auto unstartable = CLI::run("/nonexistent/sh", {});
    EXPECT_EQ(unstartable.status, -1);
    EXPECT_EQ(unstartable.error, ENOENT);
}

TEST(Program, AProgramThatStopsReadingIsAFailureNotADeath) {
    // SIGPIPE is at its default here, so a write to the closed pipe that run didn't guard would
    // kill the test process.
    PipeSignal deadly(SIG_DFL);
    // One mebibyte is more than a pipe holds, so writing goes on after true has exited and closed
    // its end, which gives EPIPE.
    std::string lots(1 << 20, 'x');
    auto finished = CLI::run("/bin/true", {}, lots);
    EXPECT_EQ(finished.error, EPIPE);
    // Status 0 is true's own exit status; succeeded also needs the input to have gone through
    // whole.
    EXPECT_EQ(finished.status, 0);
    EXPECT_FALSE(finished.succeeded()) << "the input never arrived whole";

    sigset_t pending;
    // This also catches a SIGPIPE that was raised while blocked and would still be waiting to be
    // delivered.
    sigpending(&pending);
    EXPECT_FALSE(sigismember(&pending, SIGPIPE)) << "no SIGPIPE left waiting to end the process later";
}

} // namespace
} // namespace morvu::ProgramTests
