#include "MorvuCLI/Core/Program.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "MorvuCLI/Core/Children.h"
#include "MorvuCLI/Core/Files.h"

extern char** environ;

namespace morvu::Program {
namespace {

// A shell's exit status for a command it can't find.
constexpr int notFound = 127;

// The two ends of a pipe, closed when they go away. Both are close-on-exec, so a program
// started by another thread at the same time can't inherit them.
struct Pipe {
    int read = -1;
    int write = -1;

    Pipe() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) == 0) {
            read = fds[0];
            write = fds[1];
        }
    }
    ~Pipe() {
        closeRead();
        closeWrite();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    bool ok() const { return read >= 0; }
    void closeRead() {
        if (read >= 0) ::close(read);
        read = -1;
    }
    int closeWrite() {
        int result = 0;
        if (write >= 0) result = ::close(write);
        write = -1;
        return result;
    }
};

// posix_spawn's attribute and file-action objects, destroyed when they go away.
struct Spawning {
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;

    Spawning() {
        posix_spawnattr_init(&attributes);
        posix_spawn_file_actions_init(&actions);
        // The child starts with every signal unblocked and SIGPIPE and SIGXFSZ at their default,
        // even though this process ignores them: a child like `git log | head` relies on SIGPIPE,
        // and a program that writes past the file-size limit is expected to end there.
        sigset_t none, ignoredHere;
        sigemptyset(&none);
        sigemptyset(&ignoredHere);
        sigaddset(&ignoredHere, SIGPIPE);
        sigaddset(&ignoredHere, SIGXFSZ);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &ignoredHere);
        // A process group of its own, so that an end of the tool reaches what the program started
        // too (Children).
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    }
    ~Spawning() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    Spawning(const Spawning&) = delete;
    Spawning& operator=(const Spawning&) = delete;

    // Starts the program at `path` with the argument vector (its first word the name as given,
    // as a shell passes it); gives its process id, or the errno of the failure as a negative number.
    // `sharesTerminal`: some of its standard streams are the tool's own, so it is lent the terminal.
    pid_t start(const std::string& path, const std::vector<std::string>& argv, bool sharesTerminal) {
        Children::Launch launch(sharesTerminal);
        // Made the terminal's foreground in the child before the program runs, so it never meets
        // the terminal from the background.
        if (launch.terminal() >= 0) posix_spawn_file_actions_addtcsetpgrp_np(&actions, launch.terminal());
        // The child gets standard input, output and error and nothing else: not the service's
        // connections, which the HTTP library doesn't mark close-on-exec, nor anything a file lock
        // hangs on. A program the tool keeps running would otherwise hold them open for as long.
        posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
        std::vector<char*> raw;
        raw.reserve(argv.size() + 1);
        for (const auto& word : argv) raw.push_back(const_cast<char*>(word.c_str()));
        raw.push_back(nullptr);
        std::vector<char*> environment = childEnvironment();
        pid_t pid = 0;
        int failure = ::posix_spawn(&pid, path.c_str(), &actions, &attributes, raw.data(), environment.data());
        if (failure != 0) return -failure;
        launch.started(pid);
        return pid;
    }

    // The tool's environment without its secrets, read afresh for every start.
    static std::vector<char*> childEnvironment() {
        auto secret = [](std::string_view entry) {
            for (auto name : secretVariables)
                if (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=') return true;
            return false;
        };
        std::vector<char*> out;
        for (char** entry = environ; *entry; ++entry)
            if (!secret(*entry)) out.push_back(*entry);
        out.push_back(nullptr);
        return out;
    }
};

// The argument vector of a run: the name as given, then the arguments.
std::vector<std::string> argumentVector(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> argv;
    argv.reserve(arguments.size() + 1);
    argv.push_back(program);
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return argv;
}

// What the C library searches when PATH is unset ("/bin:/usr/bin" on Linux).
std::string defaultPath() {
    std::size_t size = ::confstr(_CS_PATH, nullptr, 0);
    if (size == 0) return "/bin:/usr/bin";
    std::string text(size, '\0');
    ::confstr(_CS_PATH, text.data(), size);
    text.resize(size - 1);
    return text;
}

bool isExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Waits for the child and gives its exit status, or 128 plus the number of the signal that ended it.
int waitFor(pid_t pid) { return Children::wait(pid); }

// Writes everything to the pipe with SIGPIPE blocked for this thread, so a reader that has gone
// away gives EPIPE instead of ending the process. A SIGPIPE raised by these writes is taken back
// before the old signal mask returns.
int writeWithoutPipeSignal(int fd, std::string_view bytes) {
    sigset_t pipeSignal, previous, pendingBefore;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    sigpending(&pendingBefore);
    bool alreadyPending = sigismember(&pendingBefore, SIGPIPE) == 1;

    const int failure = Files::writeAll(fd, bytes) ? 0 : errno;

    if (failure == EPIPE && !alreadyPending) {
        timespec noWait{0, 0};
        while (::sigtimedwait(&pipeSignal, nullptr, &noWait) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return failure;
}

} // namespace

std::optional<std::string> find(std::string_view program) {
    if (program.empty()) return std::nullopt;
    if (program.front() == '/') return std::string(program);
    if (program.find('/') != std::string_view::npos) return std::nullopt;
    const char* variable = std::getenv("PATH");
    const std::string folders = variable ? std::string(variable) : defaultPath();
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t colon = std::min(folders.find(':', start), folders.size());
        std::string_view folder(folders.data() + start, colon - start);
        start = colon + 1;
        if (folder.empty() || folder.front() != '/') continue;
        while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
        std::string candidate(folder);
        if (candidate != "/") candidate += '/';
        candidate += program;
        if (isExecutableFile(candidate)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> output(const std::string& program, const std::vector<std::string>& arguments) {
    auto path = find(program);
    if (!path) return std::nullopt;
    Pipe pipe;
    if (!pipe.ok()) return std::nullopt;
    Spawning spawning;
    // Standard input too is the null device: in a process group of its own the program can't read
    // the terminal, and it must not take the tool's own input.
    posix_spawn_file_actions_addopen(&spawning.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&spawning.actions, pipe.write, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&spawning.actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = spawning.start(*path, argumentVector(program, arguments), false);
    if (pid < 0) return std::nullopt;
    pipe.closeWrite();

    // Read to the end before waiting, so a child with much to say never blocks on a full pipe.
    std::string bytes;
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(pipe.read, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    pipe.closeRead();
    if (waitFor(pid) != 0) return std::nullopt;
    return bytes;
}

Conversation::Conversation(const std::string& program, const std::vector<std::string>& arguments) {
    auto path = find(program);
    if (!path) {
        error_ = ENOENT;
        return;
    }
    Pipe questions, answers;
    if (!questions.ok() || !answers.ok()) {
        error_ = errno;
        return;
    }
    Spawning spawning;
    posix_spawn_file_actions_adddup2(&spawning.actions, questions.read, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&spawning.actions, answers.write, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&spawning.actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = spawning.start(*path, argumentVector(program, arguments), false);
    if (pid < 0) {
        error_ = static_cast<int>(-pid);
        return;
    }
    pid_ = pid;
    input_ = std::exchange(questions.write, -1);
    output_ = std::exchange(answers.read, -1);
}

Conversation::~Conversation() { stop(); }

void Conversation::stop() {
    if (input_ >= 0) ::close(input_);
    if (output_ >= 0) ::close(output_);
    input_ = output_ = -1;
    if (pid_ > 0) {
        ::kill(-pid_, SIGKILL);
        waitFor(pid_);
    }
    pid_ = -1;
}

bool Conversation::send(std::string_view bytes) {
    if (input_ < 0) return false;
    if (writeWithoutPipeSignal(input_, bytes) == 0) return true;
    stop();
    return false;
}

std::optional<std::string> Conversation::line(std::chrono::steady_clock::time_point deadline) {
    char buffer[4096];
    for (;;) {
        if (auto end = pending_.find('\n'); end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return line;
        }
        if (output_ < 0) return std::nullopt;
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd readable{output_, POLLIN, 0};
        int ready = ::poll(&readable, 1, static_cast<int>(std::min<std::int64_t>(left.count(), 60'000)));
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue; // the deadline is looked at again
        ssize_t got = ::read(output_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        pending_.append(buffer, static_cast<std::size_t>(got));
    }
    stop();
    pending_.clear();
    return std::nullopt;
}

Finished run(const std::string& program, const std::vector<std::string>& arguments, std::string_view input,
             Streams streams) {
    auto path = find(program);
    if (!path) return Finished{notFound, 0};
    Pipe pipe;
    if (!pipe.ok()) return Finished{-1, errno};
    Spawning spawning;
    posix_spawn_file_actions_adddup2(&spawning.actions, pipe.read, STDIN_FILENO);
    if (streams == Streams::discarded) {
        posix_spawn_file_actions_addopen(&spawning.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&spawning.actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = spawning.start(*path, argumentVector(program, arguments), streams == Streams::shared);
    if (pid < 0) return Finished{-1, static_cast<int>(-pid)};
    pipe.closeRead();

    Finished finished;
    finished.error = writeWithoutPipeSignal(pipe.write, input);
    if (pipe.closeWrite() != 0 && finished.error == 0) finished.error = errno;
    finished.status = waitFor(pid);
    return finished;
}

Finished run(const std::string& program, const std::vector<std::string>& arguments) {
    auto path = find(program);
    if (!path) return Finished{notFound, 0};
    Spawning spawning;
    pid_t pid = spawning.start(*path, argumentVector(program, arguments), true);
    if (pid < 0) return Finished{-1, static_cast<int>(-pid)};
    return Finished{waitFor(pid), 0};
}

} // namespace morvu::Program
