#include "support/Run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>
#include <stdexcept>
#include <gtest/gtest.h>
#include <system_error>

#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/Keyring.h"
#include "support/Pipes.h"
#include "support/Pty.h"

extern char** environ;

namespace morvu::test {

namespace {

using SteadyClock = std::chrono::steady_clock;

// How long the output may stay open after the tool has exited (a program it started may still
// hold it) before the run counts as finished.
constexpr auto lingerAfterExit = std::chrono::seconds(1);

// Settings of the caller that would make runs depend on the machine or the shell they came from.
bool inherited(const std::string& name) {
    static const char* const dropped[] = {"CI", "NO_COLOR", "COLUMNS", "LINES", "DBUS_SESSION_BUS_ADDRESS",
                                          "COLORTERM", "TERM", "TERM_PROGRAM", "LANGUAGE", "HOME", "PWD", "OLDPWD"};
    static const char* const droppedPrefixes[] = {"MORVU_", "LC_", "XDG_", "GIT_"};
    for (const char* exact : dropped)
        if (name == exact) return false;
    for (const char* prefix : droppedPrefixes)
        if (name.starts_with(prefix)) return false;
    return true;
}

void closeFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

void setNonBlocking(int fd) {
    if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> list;
    for (auto& text : texts) list.push_back(text.data());
    list.push_back(nullptr);
    return list;
}

// The child's start, as posix_spawn makes it: a fresh process that shares the test process's
// memory until it has run the program, so starting costs the same however large the test process
// and its sanitizer mappings are (a fork copied them: tens of milliseconds a run). Everything the
// child does before the program runs is one of these actions.
class Spawn {
public:
    Spawn() {
        posix_spawn_file_actions_init(&actions_);
        posix_spawnattr_init(&attributes_);
        // The test process ignores SIGPIPE, and an ignored signal would stay ignored in the program;
        // no signal is blocked there either.
        sigset_t signals;
        sigemptyset(&signals);
        // Nor do the signals the tests send, or a file-size limit, depend on how the tests
        // were started (nohup ignores SIGHUP, a shell's background job SIGINT).
        for (int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ}) sigaddset(&signals, signal);
        posix_spawnattr_setsigdefault(&attributes_, &signals);
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&attributes_, &signals);
        flags_ = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    }
    ~Spawn() {
        posix_spawn_file_actions_destroy(&actions_);
        posix_spawnattr_destroy(&attributes_);
    }
    Spawn(const Spawn&) = delete;
    Spawn& operator=(const Spawn&) = delete;

    // Its own process group, so a time-out stops whatever it started too.
    void ownGroup() {
        posix_spawnattr_setpgroup(&attributes_, 0);
        flags_ |= POSIX_SPAWN_SETPGROUP;
    }
    // Its own session; the first terminal it then opens becomes its controlling terminal.
    void ownSession() { flags_ |= POSIX_SPAWN_SETSID; }
    void dup(int from, int to) { posix_spawn_file_actions_adddup2(&actions_, from, to); }
    void open(int to, const std::string& path, int flags, mode_t mode = 0) {
        posix_spawn_file_actions_addopen(&actions_, to, path.c_str(), flags, mode);
    }

    // Starts the program in the folder (none: the test's own) with nothing of the test process
    // open but the standard streams (not the fake service's sockets, nor other pipes). Gives the
    // child's id, or the error that kept it from running the program.
    pid_t start(const std::string& folder, char* const argv[], char* const envp[], int& error) {
        posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
        if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions_, folder.c_str());
        posix_spawnattr_setflags(&attributes_, static_cast<short>(flags_));
        pid_t pid = -1;
        error = posix_spawn(&pid, argv[0], &actions_, &attributes_, argv, envp);
        return error == 0 ? pid : -1;
    }

private:
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributes_;
    int flags_ = 0;
};

// Whether this run of the tool ends with LeakSanitizer's check. A leak hides on a road a command
// takes, and a test's first run of the tool is the road the test is about; its later runs mostly
// take the same command down more cases, or look at what the first one left. So the first run of
// each test is checked and the later ones go without: the check scans the tool's memory and the
// sanitizers' tables at exit, a third more on every run. MORVU_TEST_LEAK_CHECK=every checks every
// run.
bool checksLeaks() {
    static const bool every = [] {
        const char* setting = std::getenv("MORVU_TEST_LEAK_CHECK");
        return setting && std::string_view(setting) == "every";
    }();
    if (every) return true;
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test) return true; // outside any test (a suite's set-up): nothing to go by
    // A test that runs again (--gtest_repeat) starts at another moment.
    static std::mutex mutex;
    static std::pair<const ::testing::TestInfo*, ::testing::TimeInMillis> checked{};
    std::pair current{test, test->result()->start_timestamp()};
    std::lock_guard lock(mutex);
    if (checked == current) return false;
    checked = current;
    return true;
}

// The name under which the terminal's slave end can be opened again.
std::string slaveName(int slave) {
    char name[128];
    if (ttyname_r(slave, name, sizeof name) != 0) throw std::runtime_error("the test terminal has no name");
    return name;
}

} // namespace

Run::Run(std::initializer_list<std::string> words) : words_(words) {}
Run::Run(std::vector<std::string> words) : words_(std::move(words)) {}
Run::~Run() = default;

Run& Run::program(std::string name) {
    program_ = std::move(name);
    return *this;
}

Run& Run::service(const FakeService& service) { return env("MORVU_API_URL", service.url()); }
Run& Run::token(std::string token) { return env("MORVU_TOKEN", std::move(token)); }
Run& Run::keyring(const Keyring& keyring) { return env("DBUS_SESSION_BUS_ADDRESS", keyring.address()); }

Run& Run::cwd(std::filesystem::path folder) {
    cwd_ = std::move(folder);
    return *this;
}

Run& Run::env(std::string name, std::string value) {
    overrides_[std::move(name)] = std::move(value);
    return *this;
}

Run& Run::unset(std::string name) {
    overrides_[std::move(name)] = std::nullopt;
    return *this;
}

Run& Run::home(std::filesystem::path folder) {
    home_ = std::move(folder);
    return *this;
}

Run& Run::updateNotifier() { return unset("MORVU_NO_UPDATE_NOTIFIER"); }

Run& Run::stubs(std::filesystem::path folder) {
    stubs_.push_back(std::move(folder));
    return *this;
}

Run& Run::input(std::string text) {
    input_ = std::move(text);
    return *this;
}

Run& Run::answer(std::string prompt, std::string reply) {
    answers_.emplace_back(std::move(prompt), std::move(reply));
    return *this;
}

Run& Run::terminal(int width, int height) {
    mode_ = Mode::terminal;
    width_ = width;
    height_ = height;
    return *this;
}

Run& Run::outputTerminal(int width, int height) {
    mode_ = Mode::outputTerminal;
    width_ = width;
    height_ = height;
    return *this;
}

Run& Run::closeOutputAfter(size_t bytes) {
    closeOutputAfter_ = bytes;
    return *this;
}

Run& Run::outputFile(std::filesystem::path file) {
    outputFile_ = std::move(file);
    return *this;
}

Run& Run::timeLimit(std::chrono::seconds limit) {
    timeLimit_ = limit;
    return *this;
}

Run& Run::killWhenStopped() { return signalWhenStopped(SIGKILL); }

Run& Run::signalWhenStopped(int signal) {
    signalWhenStopped_ = signal;
    return *this;
}

Run& Run::signalWhenShown(std::string text, int signal) {
    signalWhenShown_.emplace(std::move(text), signal);
    return *this;
}

Run& Run::signalWhenShown(std::string text, int signal, std::function<bool()> ready) {
    signalReady_ = std::move(ready);
    return signalWhenShown(std::move(text), signal);
}

Run& Run::stopOutputWhenShown(std::string text) {
    stopOutputWhenShown_ = std::move(text);
    return *this;
}

Run& Run::fileSizeLimit(unsigned long long bytes) {
    fileSizeLimit_ = bytes;
    return *this;
}

Run& Run::whenStopped(std::function<void()> meanwhile) {
    whenStopped_ = std::move(meanwhile);
    return *this;
}

std::vector<std::string> Run::environment(bool leakCheck) const {
    std::map<std::string, std::string> vars;
    for (char** entry = environ; *entry; ++entry) {
        std::string text = *entry;
        size_t equals = text.find('=');
        if (equals == std::string::npos) continue;
        std::string name = text.substr(0, equals);
        if (inherited(name)) vars[name] = text.substr(equals + 1);
    }
    std::filesystem::path home = home_ ? *home_ : ownHome_->path();
    vars["HOME"] = home.string();
    vars["XDG_CACHE_HOME"] = (home / ".cache").string();
    vars["MORVU_NO_UPDATE_NOTIFIER"] = "1";
    vars["TZ"] = "America/Los_Angeles";
    vars["LANG"] = "en_US.UTF-8";
    if (mode_ != Mode::pipes) vars["TERM"] = "xterm-256color";
    std::string path = vars.count("PATH") ? vars["PATH"] : "/usr/local/bin:/usr/bin:/bin";
    for (auto it = stubs_.rbegin(); it != stubs_.rend(); ++it) path = it->string() + ":" + path;
    vars["PATH"] = path;
    for (const auto& [name, value] : overrides_) {
        if (value)
            vars[name] = *value;
        else
            vars.erase(name);
    }
    // Later settings win; one the test made itself stays as it is.
    if (!leakCheck && !overrides_.count("ASAN_OPTIONS")) {
        std::string& options = vars["ASAN_OPTIONS"];
        options += (options.empty() ? "" : ":") + std::string("detect_leaks=0");
    }
    std::vector<std::string> list;
    for (const auto& [name, value] : vars) list.push_back(name + "=" + value);
    return list;
}

std::string Run::executable(const std::vector<std::string>& environment) const {
    if (program_ == "morvu") return MORVU_BINARY;
    if (program_.find('/') != std::string::npos) return program_;
    std::string path;
    for (const auto& entry : environment)
        if (entry.starts_with("PATH=")) path = entry.substr(5);
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = std::min(path.find(':', start), path.size());
        auto candidate = std::filesystem::path(path.substr(start, end - start)) / program_;
        if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = end + 1;
    }
    throw std::runtime_error(program_ + " is not on PATH");
}

std::string Run::describe() const {
    std::string text = program_;
    for (const auto& word : words_) text += " " + word;
    return text;
}

RunResult Run::go() {
    ignoreBrokenPipes(); // writing input to a tool that has exited must not end the test process
    if (!home_ && !ownHome_) ownHome_ = std::make_unique<TempDir>();

    // Only the tool is told whether to check for leaks; another program gets the settings as they are.
    std::vector<std::string> vars = environment(program_ != "morvu" || checksLeaks());
    std::vector<std::string> args{executable(vars)};
    // prlimit sets the limit and then runs the tool in its own place (the same process).
    if (fileSizeLimit_) args.insert(args.begin(), {"/usr/bin/prlimit", "--fsize=" + std::to_string(*fileSizeLimit_)});
    args.insert(args.end(), words_.begin(), words_.end());
    std::vector<char*> argv = pointers(args);
    std::vector<char*> envp = pointers(vars);
    std::string folder = cwd_ ? cwd_->string() : "";

    const auto columns = static_cast<unsigned short>(width_);
    const auto rows = static_cast<unsigned short>(height_);

    int outRead = -1, errRead = -1, inWrite = -1;
    int terminalSide = -1; // the tool's end of its terminal, kept to stop the terminal's output
    bool inputIsTerminal = false;
    pid_t pid = -1;
    int spawnError = 0;
    // The child's ends are closed in this process when they go out of scope, once it has started.
    if (mode_ == Mode::terminal) {
        Pty terminal(columns, rows);
        // Its own session with the terminal as its controlling one, on all three streams.
        Spawn spawn;
        spawn.ownSession();
        spawn.open(STDIN_FILENO, slaveName(terminal.slave), O_RDWR);
        spawn.dup(STDIN_FILENO, STDOUT_FILENO);
        spawn.dup(STDIN_FILENO, STDERR_FILENO);
        pid = spawn.start(folder, argv.data(), envp.data(), spawnError);
        if (stopOutputWhenShown_) terminalSide = fcntl(terminal.slave, F_DUPFD_CLOEXEC, 0);
        outRead = terminal.releaseMaster();
        inWrite = outRead;
        inputIsTerminal = true;
    } else {
        Pipe in, err;
        std::optional<Pipe> outPipe;
        std::optional<Pty> outTerminal;
        Spawn spawn;
        spawn.dup(in.read, STDIN_FILENO);
        if (mode_ == Mode::outputTerminal) {
            // Its own session, with the output's terminal as its controlling one.
            outTerminal.emplace(columns, rows);
            outRead = outTerminal->releaseMaster();
            spawn.ownSession();
            spawn.open(STDOUT_FILENO, slaveName(outTerminal->slave), O_RDWR);
        } else {
            outPipe.emplace();
            outRead = outPipe->releaseRead();
            spawn.ownGroup();
            if (outputFile_)
                spawn.open(STDOUT_FILENO, outputFile_->string(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            else
                spawn.dup(outPipe->write, STDOUT_FILENO);
        }
        spawn.dup(err.write, STDERR_FILENO);
        // No reader from the very first write; or no reader needed, the output going to a file. (A
        // terminal hangs up just after the start instead: the tool opens it by name as it starts.)
        bool noReader = closeOutputAfter_ == 0u || outputFile_;
        if (noReader && mode_ == Mode::pipes) closeFd(outRead);
        pid = spawn.start(folder, argv.data(), envp.data(), spawnError);
        if (noReader) closeFd(outRead);
        errRead = err.releaseRead();
        inWrite = in.releaseWrite();
    }
    if (pid < 0) {
        closeFd(terminalSide);
        closeFd(outRead);
        closeFd(errRead);
        if (!inputIsTerminal) closeFd(inWrite);
        RunResult failed;
        failed.exit = 127;
        failed.err = "morvu test run: cannot start " + describe() + ": " + std::strerror(spawnError) + "\n";
        return failed;
    }
    setNonBlocking(outRead);
    setNonBlocking(errRead);
    setNonBlocking(inWrite);
    // Readable once the tool has exited, so the wait below wakes at once instead of polling.
    int exitFd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));

    RunResult result;
    std::string pending = input_; // bytes still to send
    std::string seen;             // all output so far, where prompts are looked for
    size_t signalFrom = 0;        // where the text a signal waits for may start
    size_t searchFrom = 0;
    size_t nextAnswer = 0;
    auto deadline = SteadyClock::now() + timeLimit_;
    std::optional<SteadyClock::time_point> exitedAt;
    int status = 0;

    auto lookForPrompts = [&] {
        while (nextAnswer < answers_.size()) {
            size_t at = seen.find(answers_[nextAnswer].first, searchFrom);
            if (at == std::string::npos) break;
            searchFrom = at + answers_[nextAnswer].first.size();
            pending += answers_[nextAnswer].second;
            ++nextAnswer;
        }
    };
    auto closeOutput = [&] {
        if (inputIsTerminal) inWrite = -1; // the same descriptor
        closeFd(outRead);
    };
    auto drain = [&](int& fd, std::string& into) {
        char buffer[65536];
        while (fd >= 0) {
            ssize_t n = read(fd, buffer, sizeof buffer);
            if (n > 0) {
                into.append(buffer, static_cast<size_t>(n));
                seen.append(buffer, static_cast<size_t>(n));
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
            // End of file; a terminal whose last user has gone reads as EIO.
            if (&fd == &outRead)
                closeOutput();
            else
                closeFd(fd);
        }
    };

    while (true) {
        auto now = SteadyClock::now();
        const bool stops = signalWhenStopped_ != 0 || whenStopped_;
        if (!exitedAt && waitpid(pid, &status, WNOHANG | (stops ? WUNTRACED : 0)) == pid) {
            if (WIFSTOPPED(status) && signalWhenStopped_ != 0) {
                result.killedAtStop = true;
                kill(pid, signalWhenStopped_);
                if (signalWhenStopped_ != SIGKILL) kill(pid, SIGCONT);
            } else if (WIFSTOPPED(status)) {
                whenStopped_();
                kill(pid, SIGCONT);
            } else {
                exitedAt = now;
                closeFd(terminalSide); // so the terminal ends for the reader too
            }
        }
        if (exitedAt && outRead < 0 && errRead < 0) break;
        if (exitedAt && now - *exitedAt > lingerAfterExit) break;
        if (!exitedAt && now >= deadline) {
            result.timedOut = true;
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        // A pipe for input closes once everything has been sent, so the tool sees its end.
        if (!inputIsTerminal && inWrite >= 0 && pending.empty() && nextAnswer == answers_.size()) closeFd(inWrite);

        pollfd fds[4];
        nfds_t count = 0;
        if (exitFd >= 0 && !exitedAt) fds[count++] = {exitFd, POLLIN, 0};
        if (outRead >= 0) fds[count++] = {outRead, static_cast<short>(POLLIN | (inputIsTerminal && !pending.empty() ? POLLOUT : 0)), 0};
        if (errRead >= 0) fds[count++] = {errRead, POLLIN, 0};
        if (!inputIsTerminal && inWrite >= 0 && !pending.empty()) fds[count++] = {inWrite, POLLOUT, 0};
        auto wait = std::chrono::milliseconds(exitedAt || exitFd < 0 ? 10 : 100);
        wait = std::min(wait, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now) +
                                  std::chrono::milliseconds(1));
        poll(fds, count, static_cast<int>(wait.count()));

        if (inWrite >= 0 && !pending.empty()) {
            ssize_t n = write(inWrite, pending.data(), pending.size());
            if (n > 0) {
                pending.erase(0, static_cast<size_t>(n));
            } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                // The tool stopped reading; what it did not take is lost, as in a shell.
                pending.clear();
                nextAnswer = answers_.size();
                if (!inputIsTerminal) closeFd(inWrite);
            }
        }
        drain(outRead, result.out);
        drain(errRead, result.err);
        lookForPrompts();
        if (stopOutputWhenShown_ && terminalSide >= 0 && seen.find(*stopOutputWhenShown_) != std::string::npos) {
            // What Ctrl-S does: the terminal takes no more output, and a write to it waits.
            if (tcflow(terminalSide, TCOOFF) != 0) ADD_FAILURE() << "tcflow: " << std::strerror(errno);
            stopOutputWhenShown_.reset();
        }
        if (signalReady_ && signalReady_()) {
            signalFrom = seen.size();
            signalReady_ = nullptr;
        }
        if (signalWhenShown_ && !signalReady_ && !exitedAt &&
            seen.find(signalWhenShown_->first, signalFrom) != std::string::npos) {
            kill(pid, signalWhenShown_->second);
            signalWhenShown_.reset();
        }
        if (closeOutputAfter_ && outRead >= 0 && result.out.size() >= *closeOutputAfter_) {
            result.out.resize(*closeOutputAfter_);
            closeOutput();
        }
    }
    if (!exitedAt && !result.timedOut) waitpid(pid, &status, 0);
    // The loop can end on the linger's bound before it reads again: take what is there by now.
    drain(outRead, result.out);
    drain(errRead, result.err);
    closeFd(terminalSide);
    closeFd(outRead);
    closeFd(errRead);
    closeFd(exitFd);
    if (!inputIsTerminal) closeFd(inWrite);

    if (WIFEXITED(status)) {
        result.exit = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    if (result.timedOut)
        ADD_FAILURE() << describe() << " was still running after " << timeLimit_.count() << " s and was stopped\n"
                      << "standard output so far:\n" << result.out << "\nstandard error so far:\n" << result.err;
    return result;
}

} // namespace morvu::test
