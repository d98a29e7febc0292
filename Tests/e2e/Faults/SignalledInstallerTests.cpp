// `morvu update` runs its installer, and something ends the tool meanwhile: a kill sent to the tool
// alone (a supervisor, a cancelled CI job) must not leave the installer, or what it started,
// finishing the install after the tool has gone. At a terminal the installer still talks to the
// user itself (a password asked with the echo off), and Ctrl-C there ends both.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace morvu::SignalledInstallerTests {

namespace fs = std::filesystem;
using test::FakeService;
using test::TempDir;

// What /proc says of a process: its state and its process group; nothing once it is gone.
struct Process {
    char state = 0;
    long group = 0;
};
std::optional<Process> process(const std::string& pid) {
    // Read whole or not at all: a process that ends meanwhile fails the read, and is gone.
    const std::string stat = test::readFile("/proc/" + pid + "/stat");
    auto name = stat.rfind(')'); // the name, in parentheses, may hold anything
    if (name == std::string::npos) return std::nullopt;
    std::istringstream fields(stat.substr(name + 1));
    Process seen;
    long parent = 0;
    if (!(fields >> seen.state >> parent >> seen.group)) return std::nullopt;
    return seen;
}

// Whether the process has ended: gone, or a zombie no one has reaped yet.
bool ended(pid_t pid) {
    auto seen = process(std::to_string(pid));
    return !seen || seen->state == 'Z' || seen->state == 'X';
}

// The processes of the group that still run.
std::vector<std::string> runningIn(pid_t group) {
    std::vector<std::string> running;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        auto seen = process(pid);
        if (seen && seen->group == group && !ended(std::stoi(pid))) running.push_back(pid);
    }
    return running;
}

// The process ids a script wrote to the file, one a word.
std::vector<pid_t> pidsIn(const fs::path& file) {
    std::istringstream words(test::readFile(file));
    std::vector<pid_t> pids;
    for (pid_t pid = 0; words >> pid;) pids.push_back(pid);
    return pids;
}

class SignalledInstaller : public test::ToolTest {
protected:
    SignalledInstaller() {
        host.on("GET", "/cli/latest.txt").body("text/plain", "9.9.9\n");
        // Outside the build folder the tool counts as installed by the install script.
        fs::create_directories(place.path() / "opt/morvu/bin");
        fs::copy_file(MORVU_BINARY, program);
    }

    // `morvu update` run as a job of a shell with job control at a terminal, as at a prompt: the
    // script starts it as "$TOOL" update.
    Run& asJob(Run& run) {
        return run.program("bash")
            .env("TOOL", program.string())
            .env("MORVU_DOWNLOAD_URL", host.url() + "/cli")
            .env("TMPDIR", scratch.path().string())
            .terminal(100);
    }

    // The installer that asks a name, and says hello to it.
    void asksAName() {
        host.on("GET", "/cli/install.sh").body("text/plain", "printf 'Name? '\nread name\necho \"hello $name\"\n");
    }
    // After the job stopped (`stopped` shown), `fg` let the installer read the answer, and the
    // update finished with nothing left behind.
    void expectAnsweredAfterFg(const test::RunResult& result, const std::string& stopped) const {
        EXPECT_EQ(result.exit, 0) << result.out;
        const auto at = result.out.find(stopped);
        ASSERT_NE(at, std::string::npos) << result.out;
        EXPECT_NE(result.out.find("hello ada", at), std::string::npos) << result.out;
        EXPECT_NE(result.out.find("Updated morvu CLI"), std::string::npos) << result.out;
        EXPECT_NE(result.out.find("done with 0"), std::string::npos) << result.out;
        EXPECT_EQ(test::pathsBelow(scratch.path()), std::vector<std::string>{});
    }

    FakeService host;
    TempDir place;
    TempDir scratch; // the tool's temporary folder, where the script is kept
    const fs::path program = place.path() / "opt/morvu/bin/morvu";
};

// The installer starts a download of its own in the background that finishes the install a
// moment later; the signal reaches the tool alone. The tool ends by it, as before, but only once
// the installer and its download have ended too: nothing of the install happens afterwards.
TEST_F(SignalledInstaller, TheInstallerAndWhatItStartedEndWithTheTool) {
    const fs::path marker = place.path() / "installed";
    const fs::path pids = place.path() / "pids";
    host.on("GET", "/cli/install.sh")
        .body("text/plain", "(sleep 1; touch '" + marker.string() + "') &\n" + "echo \"$$ $!\" > '" + pids.string() +
                                "'\necho installer running\nwait\n");
    for (int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sigabbrev_np(signal));
        fs::remove(pids);
        auto result = Run{"update"}
                          .program(program)
                          .env("MORVU_DOWNLOAD_URL", host.url() + "/cli")
                          .env("TMPDIR", scratch.path().string())
                          .signalWhenShown("installer running", signal)
                          .go();
        EXPECT_EQ(result.signal, signal) << "exit " << result.exit << "\n" << result.err;
        const auto started = pidsIn(pids);
        ASSERT_EQ(started.size(), 2u) << test::readFile(pids);
        for (pid_t pid : started) EXPECT_TRUE(ended(pid)) << "process " << pid << " outlived the tool";
        const pid_t group = started.front(); // the shell leads the installer's process group
        EXPECT_EQ(runningIn(group), std::vector<std::string>{}) << "processes of the installer's group are left";

        // Should anything have outlived the tool after all, what it would still do is seen here.
        for (int wait = 0; wait < 500 && !(ended(started[0]) && ended(started[1])); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(fs::exists(marker)) << "the install went on after the tool had ended";
        EXPECT_EQ(test::pathsBelow(scratch.path()), std::vector<std::string>{});
    }
}

// Ctrl-C or Ctrl-\ (here from a supervisor, the tool having no terminal): a shell script's
// background work ignores SIGINT and SIGQUIT, as a shell's background commands do, so the signal
// passed on ends the installer but not its download. The tool doesn't end before that has ended
// too, whatever it ignores: nothing of the install happens afterwards.
TEST_F(SignalledInstaller, WhatTheInstallerStartedEndsEvenWhereItIgnoresTheSignal) {
    const fs::path marker = place.path() / "installed";
    const fs::path pids = place.path() / "pids";
    // The signal comes once the download has begun, so it has its signals ignored by then.
    const fs::path begun = place.path() / "begun";
    host.on("GET", "/cli/install.sh")
        .body("text/plain", "(: > '" + begun.string() + "'; sleep 4; touch '" + marker.string() + "') &\n" +
                                "echo \"$$ $!\" > '" + pids.string() + "'\nuntil [ -e '" + begun.string() +
                                "' ]; do sleep 0.05; done\necho installer running\nwait\n");
    for (int signal : {SIGINT, SIGQUIT}) {
        SCOPED_TRACE(sigabbrev_np(signal));
        for (const auto& file : {pids, marker, begun}) fs::remove(file);
        auto result = Run{"update"}
                          .program(program)
                          .env("MORVU_DOWNLOAD_URL", host.url() + "/cli")
                          .env("TMPDIR", scratch.path().string())
                          .signalWhenShown("installer running", signal)
                          .go();
        EXPECT_EQ(result.signal, signal) << "exit " << result.exit << "\n" << result.err;
        const auto started = pidsIn(pids);
        ASSERT_EQ(started.size(), 2u) << test::readFile(pids);
        for (pid_t pid : started) EXPECT_TRUE(ended(pid)) << "process " << pid << " outlived the tool";
        EXPECT_EQ(runningIn(started.front()), std::vector<std::string>{})
            << "processes of the installer's group are left";

        for (int wait = 0; wait < 300 && !(ended(started[0]) && ended(started[1])); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Ended by the test should the tool have left it, so that nothing outlives the test.
        for (pid_t pid : started)
            if (!ended(pid)) ::kill(pid, SIGKILL);
        EXPECT_FALSE(fs::exists(marker)) << "the install went on after the tool had ended";
        EXPECT_EQ(test::pathsBelow(scratch.path()), std::vector<std::string>{});
    }
}

// At a terminal the installer is the terminal's to talk to: it turns the echo off to ask for a
// password and reads the answer, and Ctrl-C at its next question ends it and the tool alike, the
// tool by the signal itself, with nothing left in the temporary folder.
TEST_F(SignalledInstaller, AtATerminalTheInstallerAsksAndCtrlCEndsBoth) {
    host.on("GET", "/cli/install.sh")
        .body("text/plain", "stty -echo\nprintf 'Password: '\nread answer\nstty echo\necho\necho \"told $answer\"\n"
                            "printf 'Go on? '\nread more\necho \"went on after $more\"\n");
    auto result = Run{"update"}
                      .program(program)
                      .env("MORVU_DOWNLOAD_URL", host.url() + "/cli")
                      .env("TMPDIR", scratch.path().string())
                      .terminal(80)
                      .answer("Password: ", "secret\n")
                      .answer("Go on? ", "\x03")
                      .timeLimit(std::chrono::seconds(30))
                      .go();
    EXPECT_EQ(result.signal, SIGINT) << "exit " << result.exit << "\n" << result.out;
    EXPECT_NE(result.out.find("told secret"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("secret"), result.out.find("told secret") + 5) << "the password was echoed:\n"
                                                                         << result.out;
    EXPECT_EQ(result.out.find("went on"), std::string::npos) << result.out;
    EXPECT_EQ(test::pathsBelow(scratch.path()), std::vector<std::string>{});
}

// Ctrl-Z while the installer waits for an answer at the terminal stops the whole job, the tool
// with it, so the shell gets its prompt back; `fg` gives the installer the terminal again, and it
// reads the answer and finishes the update. The tool runs as a job of bash with job control.
TEST_F(SignalledInstaller, CtrlZWhileTheInstallerAsksStopsTheJobAndFgGoesOn) {
    asksAName();
    Run run{"-c", "set -m\n\"$TOOL\" update\necho \"stopped with $?\"\nfg\necho \"done with $?\"\n"};
    const auto result = asJob(run)
                            .answer("Name? ", "\x1a")
                            .answer("stopped with 148", "")
                            .answer("\"$TOOL\" update", "ada\n")
                            .timeLimit(std::chrono::seconds(30))
                            .go();
    expectAnsweredAfterFg(result, "[1]+  Stopped");
}

// `morvu update &`: the installer starts while the tool runs in the background, and asks a
// question there. Reading the terminal from the background stops it, as it stops any job; the
// tool stops with it, so the shell sees the job stopped rather than running while nothing moves,
// and `fg` lends the installer the terminal: it reads the answer and the update finishes.
TEST_F(SignalledInstaller, AnInstallerAskingFromTheBackgroundStopsTheJobAndFgGoesOn) {
    asksAName();
    const std::string script = "set -m\n\"$TOOL\" update &\n"
                               // Waits until the tool stands still.
                               "until read -r _ _ state _ < /proc/$!/stat && [ \"$state\" = T ]; do sleep 0.1; done\n"
                               "echo \"stopped in the background\"\nfg\necho \"done with $?\"\n";
    Run run{"-c", script};
    const auto result = asJob(run)
                            .answer("stopped in the background", "")
                            .answer("\"$TOOL\" update\r\n", "ada\n")
                            .timeLimit(std::chrono::seconds(20))
                            .go();
    EXPECT_FALSE(result.timedOut) << "the job never stopped, or never went on after fg:\n" << result.out;
    expectAnsweredAfterFg(result, "stopped in the background");
}

// `morvu update &`, then `fg` before the installer asks: it asks at the terminal the tool now
// holds, without the job stopping, and reads the answer.
TEST_F(SignalledInstaller, AnInstallerAskingAfterFgAsksAtOnce) {
    host.on("GET", "/cli/install.sh")
        .body("text/plain", "sleep 1\nprintf 'Name? '\nread name\necho \"hello $name\"\n");
    Run run{"-c", "set -m\n\"$TOOL\" update &\nsleep 0.3\nfg\necho \"done with $?\"\n"};
    const auto result = asJob(run)
                            .answer("Name? ", "ada\n")
                            .timeLimit(std::chrono::seconds(20))
                            .go();
    EXPECT_FALSE(result.timedOut) << result.out;
    EXPECT_EQ(result.exit, 0) << result.out;
    EXPECT_NE(result.out.find("hello ada"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("done with 0"), std::string::npos) << "the job stopped after fg:\n" << result.out;
    EXPECT_EQ(test::pathsBelow(scratch.path()), std::vector<std::string>{});
}

} // namespace morvu::SignalledInstallerTests
