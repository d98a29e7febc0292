#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace morvu::test {

class FakeService;
class Keyring;
class TempDir;

// How a run of the built tool ended.
struct RunResult {
    int exit = -1;         // the exit code; -1 when a signal ended the run
    int signal = 0;        // the signal that ended the run, 0 when it exited
    bool timedOut = false; // stopped at the time limit (the test has failed already)
    bool killedAtStop = false; // it stopped itself and was killed there (Run::killWhenStopped)
    std::string out;       // standard output (on a terminal: everything the terminal showed)
    std::string err;       // standard error (empty when it went to the terminal)
};

// Runs the built morvu binary (or another program) once, builder style:
//   auto result = Run{"whoami"}.service(service).token("t").go();
// Each run gets a fresh temporary HOME (XDG_CACHE_HOME below it), no update notice, TZ and LANG
// pinned, and none of the caller's MORVU_*, CI, colour, width, locale, XDG, git or bus settings.
// Under the sanitizers, the tool checks for leaks at exit on its first run in each test only
// (MORVU_TEST_LEAK_CHECK=every: on every run); see checksLeaks in Run.cpp.
class Run {
public:
    Run(std::initializer_list<std::string> words);
    explicit Run(std::vector<std::string> words);
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // Runs another program (found on PATH) with the same environment, instead of morvu.
    Run& program(std::string name);
    // Points MORVU_API_URL at the fake service.
    Run& service(const FakeService& service);
    // Sets MORVU_TOKEN.
    Run& token(std::string token);
    // Lets the tool reach the temporary Secret Service (DBUS_SESSION_BUS_ADDRESS).
    Run& keyring(const Keyring& keyring);
    // The working folder (default: the test's own).
    Run& cwd(std::filesystem::path folder);
    // Sets one environment variable (overrides the pinned and default ones too).
    Run& env(std::string name, std::string value);
    // Removes one environment variable.
    Run& unset(std::string name);
    // Uses this HOME instead of a fresh one, so the test can look at what the run left there.
    Run& home(std::filesystem::path folder);
    // Lets the update notice run (no MORVU_NO_UPDATE_NOTIFIER).
    Run& updateNotifier();
    // Puts a folder of stub programs first on PATH.
    Run& stubs(std::filesystem::path folder);
    // Text for standard input; in terminal mode it is typed ahead.
    Run& input(std::string text);
    // Sends a reply once the output shows the prompt (prompts are awaited in order).
    Run& answer(std::string prompt, std::string reply);
    // Runs on a pseudo-terminal of that size: standard input, output and error are the
    // terminal, TERM=xterm-256color, and `out` holds the raw bytes it showed (with "\r\n").
    Run& terminal(int width, int height = 24);
    // Only standard output is a terminal of that size; standard error and input are pipes.
    Run& outputTerminal(int width, int height = 24);
    // Stops reading standard output after that many bytes and closes it, as `| head -c N`
    // does; 0 closes it before the tool starts, so its first write finds no reader.
    Run& closeOutputAfter(size_t bytes);
    // Sends standard output to this file (as `> file` does) instead of capturing it; `out` stays
    // empty. "/dev/full" makes every write fail.
    Run& outputFile(std::filesystem::path file);
    // Stops the run (and fails the test) after this long; the default is 60 seconds.
    Run& timeLimit(std::chrono::seconds limit);
    // Kills the tool (SIGKILL) as soon as it stops itself (SIGSTOP, as the writer's pause point
    // for tests does), so that a test can look at what a run killed at that moment left behind.
    // The result then has `signal` SIGKILL and `killedAtStop`.
    Run& killWhenStopped();
    // Each time the tool stops itself (the writer's pause point for tests), calls `meanwhile`
    // while it stands still and then lets it go on (SIGCONT): for a test of what another run
    // does while this one is in the middle of a write.
    Run& whenStopped(std::function<void()> meanwhile);
    // Like killWhenStopped, but sends `signal` and then SIGCONT, so the tool meets the signal
    // where it stopped and ends as it would at that moment. `killedAtStop` is set as well.
    Run& signalWhenStopped(int signal);
    // Sends `signal` to the tool once its output (standard output and error together) shows `text`.
    Run& signalWhenShown(std::string text, int signal);
    // The same, but `text` counts only where it shows after `ready()` has first said yes (looked
    // at between reads of the output): for a signal that must meet one wait and not the steps
    // before it, as the request the wait is for having reached the service.
    Run& signalWhenShown(std::string text, int signal, std::function<bool()> ready);
    // On a terminal (terminal mode): once the output shows `text`, the terminal stops taking the
    // tool's output, as Ctrl-S makes it do, and takes none until the run ends. Comes before a
    // signal sent on the same text.
    Run& stopOutputWhenShown(std::string text);
    // Runs the tool with a file-size limit of that many bytes (as `ulimit -f` sets it, through
    // prlimit(1)).
    Run& fileSizeLimit(unsigned long long bytes);

    // Starts the tool, feeds it, waits for it and gives the result.
    RunResult go();

private:
    enum class Mode { pipes, terminal, outputTerminal };

    std::vector<std::string> environment(bool leakCheck) const;
    std::string executable(const std::vector<std::string>& environment) const;
    std::string describe() const;

    std::string program_ = "morvu";
    std::vector<std::string> words_;
    std::map<std::string, std::optional<std::string>> overrides_;
    std::optional<std::filesystem::path> cwd_;
    std::optional<std::filesystem::path> home_;
    std::vector<std::filesystem::path> stubs_;
    std::string input_;
    std::vector<std::pair<std::string, std::string>> answers_;
    Mode mode_ = Mode::pipes;
    int width_ = 80;
    int height_ = 24;
    std::optional<size_t> closeOutputAfter_;
    std::optional<std::filesystem::path> outputFile_;
    std::chrono::seconds timeLimit_{60};
    std::function<void()> whenStopped_;
    int signalWhenStopped_ = 0;
    std::optional<std::pair<std::string, int>> signalWhenShown_;
    std::function<bool()> signalReady_;
    std::optional<std::string> stopOutputWhenShown_;
    std::optional<unsigned long long> fileSizeLimit_;
    std::unique_ptr<TempDir> ownHome_;
};

// In a plain TEST body the bare name `Run` is gtest's own Test::Run. Tests written with TEST_F
// over this fixture (`using Frame = test::ToolTest;`) get the runner under that name instead.
class ToolTest : public ::testing::Test {
protected:
    using Run = morvu::test::Run;
};

} // namespace morvu::test
