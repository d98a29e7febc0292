#include "support/Run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <algorithm>
#include <optional>
#include <cerrno>
#include <cstring>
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

void say(const char* text) {
    ssize_t ignored = write(STDERR_FILENO, text, strlen(text));
    (void)ignored;
}

// The child's side after fork, standard streams already in place: only calls that are safe
// between fork and exec in a process with threads.
[[noreturn]] void becomeTool(const char* folder, char* const argv[], char* const envp[]) {
    // The test process ignores SIGPIPE; that setting and any blocked signals would survive exec.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &standard, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // Nothing of the test process (the fake service's sockets, other pipes) reaches the tool.
    if (syscall(SYS_close_range, 3U, ~0U, 0U) != 0)
        for (int fd = 3; fd < 4096; ++fd) close(fd);
    if (*folder && chdir(folder) != 0) {
        say("morvu test run: cannot enter the working folder\n");
        _exit(127);
    }
    execve(argv[0], argv, envp);
    say("morvu test run: cannot start the program\n");
    _exit(127);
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

std::vector<std::string> Run::environment() const {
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

    std::vector<std::string> vars = environment();
    std::vector<std::string> args{executable(vars)};
    args.insert(args.end(), words_.begin(), words_.end());
    std::vector<char*> argv = pointers(args);
    std::vector<char*> envp = pointers(vars);
    std::string folder = cwd_ ? cwd_->string() : "";

    const auto columns = static_cast<unsigned short>(width_);
    const auto rows = static_cast<unsigned short>(height_);

    int outRead = -1, errRead = -1, inWrite = -1;
    bool inputIsTerminal = false;
    pid_t pid = -1;
    // The child's ends are closed in this process when they go out of scope, after the fork.
    if (mode_ == Mode::terminal) {
        Pty terminal(columns, rows);
        pid = fork();
        if (pid < 0) throw std::system_error(errno, std::generic_category(), "fork");
        if (pid == 0) {
            // Its own session with the terminal as its controlling one, on all three streams.
            login_tty(terminal.slave);
            becomeTool(folder.c_str(), argv.data(), envp.data());
        }
        outRead = terminal.releaseMaster();
        inWrite = outRead;
        inputIsTerminal = true;
    } else {
        Pipe in, err;
        std::optional<Pipe> outPipe;
        std::optional<Pty> outTerminal;
        int outWrite = -1;
        if (mode_ == Mode::outputTerminal) {
            outTerminal.emplace(columns, rows);
            outRead = outTerminal->releaseMaster();
            outWrite = outTerminal->slave;
        } else {
            outPipe.emplace();
            outRead = outPipe->releaseRead();
            outWrite = outPipe->write;
        }
        // No reader from the very first write; or no reader needed, the output going to a file.
        if (closeOutputAfter_ == 0u || outputFile_) closeFd(outRead);
        pid = fork();
        if (pid < 0) throw std::system_error(errno, std::generic_category(), "fork");
        if (pid == 0) {
            if (mode_ == Mode::outputTerminal) {
                setsid();
                ioctl(outWrite, TIOCSCTTY, 0);
            } else {
                setpgid(0, 0); // its own group, so a time-out stops whatever it started too
            }
            dup2(in.read, STDIN_FILENO);
            if (outputFile_) {
                int file = ::open(outputFile_->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
                if (file < 0) _exit(127);
                outWrite = file;
            }
            dup2(outWrite, STDOUT_FILENO);
            dup2(err.write, STDERR_FILENO);
            becomeTool(folder.c_str(), argv.data(), envp.data());
        }
        if (mode_ == Mode::pipes) setpgid(pid, pid);
        errRead = err.releaseRead();
        inWrite = in.releaseWrite();
    }
    setNonBlocking(outRead);
    setNonBlocking(errRead);
    setNonBlocking(inWrite);
    // Readable once the tool has exited, so the wait below wakes at once instead of polling.
    int exitFd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));

    RunResult result;
    std::string pending = input_; // bytes still to send
    std::string seen;             // all output so far, where prompts are looked for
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
        if (!exitedAt && waitpid(pid, &status, WNOHANG) == pid) exitedAt = now;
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
        if (closeOutputAfter_ && outRead >= 0 && result.out.size() >= *closeOutputAfter_) {
            result.out.resize(*closeOutputAfter_);
            closeOutput();
        }
    }
    if (!exitedAt && !result.timedOut) waitpid(pid, &status, 0);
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
