#include "MorvuCLI/Core/Children.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <sys/wait.h>
#include <termios.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace morvu::Children {
namespace {

// How long an ending tool waits for its programs to end on the signal it passed on. Not a pause
// of the tool's, so not the clock's: a bound on the end, which no test speeds up or records.
constexpr std::chrono::milliseconds endingGrace{2000};
// And how long, after that, for those it then kills.
constexpr std::chrono::milliseconds killedGrace{500};
constexpr std::chrono::milliseconds endingPoll{10};

struct Child {
    pid_t pid = -1;    // also its process group's id
    int terminal = -1; // the terminal it shares (and is lent while the tool holds it), -1 when none
};

struct List {
    std::mutex lock;
    std::vector<Child> children;
    bool ending = false;
};

// Never destroyed: a thread may wait for a program while the process exits.
List& list() {
    static List* kept = new List;
    return *kept;
}

std::atomic<bool> stopsHandled{false};

// For a thread that must never return while the process ends around it.
[[noreturn]] void park() {
    for (;;) ::pause();
}

// tcsetpgrp from a process group that isn't the terminal's foreground raises SIGTTOU, which would
// stop the tool; with the signal blocked in this thread, the kernel lets the change through.
void makeForeground(int terminal, pid_t group) {
    sigset_t ttou, before;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    ::pthread_sigmask(SIG_BLOCK, &ttou, &before);
    ::tcsetpgrp(terminal, group);
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

// The terminal back to the tool, when the child's group still has it (if the tool was moved to
// the background meanwhile, the shell has it, and keeps it).
void takeBack(const Child& child) {
    if (child.terminal >= 0 && ::tcgetpgrp(child.terminal) == child.pid) makeForeground(child.terminal, ::getpgrp());
}

// The controlling terminal, -1 when there is none.
int controllingTerminal() {
    int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    // Kept clear of the standard descriptors, which the start's own file actions replace.
    if (fd <= STDERR_FILENO) {
        int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        ::close(fd);
        fd = moved;
    }
    return fd;
}

// Whether the tool would stop or end on this signal, rather than ignore it.
bool ignored(int signal) {
    struct sigaction current {};
    return ::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

// Whether a process of the group still runs. A process that has ended but is not reaped yet (a
// zombie, which the system's first process may take a while to collect once its parent has gone)
// still counts for kill(), so the processes of the group are looked for one by one when kill()
// finds any.
bool runs(pid_t group) {
    if (::kill(-group, 0) < 0 && errno == ESRCH) return false;
    DIR* processes = ::opendir("/proc");
    if (!processes) return true;
    bool found = false;
    while (!found) {
        const dirent* entry = ::readdir(processes);
        if (!entry) break;
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9') continue;
        const std::string path = std::string("/proc/") + entry->d_name + "/stat";
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        char stat[512];
        const ssize_t got = ::read(fd, stat, sizeof stat - 1);
        ::close(fd);
        if (got <= 0) continue;
        stat[got] = '\0';
        // "pid (name) state parent group …", the name being anything up to the last ')'.
        const char* name = std::strrchr(stat, ')');
        char state = 0;
        long parent = 0, itsGroup = 0;
        if (name && std::sscanf(name + 1, " %c %ld %ld", &state, &parent, &itsGroup) == 3)
            found = itsGroup == group && state != 'Z' && state != 'X';
    }
    ::closedir(processes);
    return found;
}

// The group has ended: its first process is reaped (here or by its waiting thread) and no process
// of it runs.
bool gone(pid_t group) {
    if (::waitpid(group, nullptr, WNOHANG) == 0) return false;
    return !runs(group);
}

// A program sharing the terminal stopped there (Ctrl-Z reached its group, not the tool's; or it
// met the terminal while the tool ran in the background): the tool stops as well, as the whole
// job would have, with the terminal back, so the shell sees the stop.
void stoppedAtTerminal(pid_t pid, int stop) {
    auto& l = list();
    {
        std::lock_guard guard(l.lock);
        for (const auto& child : l.children) {
            if (child.pid != pid) continue;
            // It met the terminal from the background, and the tool holds it by now (`fg` came
            // after the start of a tool started in the background): lent it, the program goes on,
            // and the job doesn't stop.
            if ((stop == SIGTTIN || stop == SIGTTOU) && ::tcgetpgrp(child.terminal) == ::getpgrp()) {
                makeForeground(child.terminal, child.pid);
                ::kill(-child.pid, SIGCONT);
                return;
            }
            takeBack(child);
        }
    }
    ::kill(::getpid(), SIGTSTP);
    // With no one to continue the program when the tool goes on, this thread does (the default
    // action stopped the tool right here, or the stop was ignored).
    if (!stopsHandled) continuing();
}

} // namespace

Launch::Launch(bool sharesTerminal) {
    auto& l = list();
    l.lock.lock();
    if (l.ending) {
        l.lock.unlock();
        park();
    }
    if (!sharesTerminal) return;
    shared_ = controllingTerminal();
    if (shared_ < 0) return;
    // Lent at once when the tool holds it. A tool started in the background (`morvu update &`)
    // holds it only once the shell brings it to the foreground (`fg`); a program that meets the
    // terminal before then (an installer asking for a password) stops there, and stops the tool
    // with it, as the whole job would have, so that `fg` can lend it the terminal and go on. Where
    // the tool can't stop (SIGTSTP ignored), it is left as any other program.
    if (::tcgetpgrp(shared_) == ::getpgrp())
        terminal_ = shared_;
    else if (!stopsHandled) {
        ::close(shared_);
        shared_ = -1;
    }
}

Launch::~Launch() {
    if (!listed_ && shared_ >= 0) ::close(shared_);
    list().lock.unlock();
}

void Launch::started(pid_t pid) {
    list().children.push_back(Child{pid, shared_});
    listed_ = true;
}

int wait(pid_t pid) {
    auto& l = list();
    bool shares = false;
    {
        std::lock_guard guard(l.lock);
        for (const auto& child : l.children)
            if (child.pid == pid) shares = child.terminal >= 0;
    }
    int status = 0;
    pid_t got = -1;
    for (;;) {
        got = ::waitpid(pid, &status, shares ? WUNTRACED : 0);
        if (got < 0 && errno == EINTR) continue;
        if (got == pid && WIFSTOPPED(status)) {
            stoppedAtTerminal(pid, WSTOPSIG(status));
            continue;
        }
        break;
    }

    bool ending = false;
    {
        std::lock_guard guard(l.lock);
        auto at = std::find_if(l.children.begin(), l.children.end(), [&](const Child& c) { return c.pid == pid; });
        if (at != l.children.end()) {
            takeBack(*at);
            if (at->terminal >= 0) ::close(at->terminal);
            l.children.erase(at);
        }
        ending = l.ending;
    }
    // The process is ending on a signal: what the program's end means is no longer asked.
    if (ending) park();
    if (got != pid) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (!WIFSIGNALED(status)) return -1;
    const int signal = WTERMSIG(status);
    // Ctrl-C or Ctrl-\ at the terminal reached only the program that had it; it would have ended
    // the tool too, so it does now, the way it ends the tool itself (unless the tool ignores it).
    if (shares && (signal == SIGINT || signal == SIGQUIT) && !ignored(signal)) {
        ::kill(::getpid(), signal);
        park();
    }
    return 128 + signal;
}

void endAll(int signal) {
    auto& l = list();
    std::vector<pid_t> groups;
    {
        std::lock_guard guard(l.lock);
        l.ending = true;
        for (const auto& child : l.children) groups.push_back(child.pid);
    }
    for (pid_t group : groups) {
        ::kill(-group, signal);
        ::kill(-group, SIGCONT);
    }
    auto allGone = [&](std::chrono::milliseconds within) {
        const auto deadline = std::chrono::steady_clock::now() + within;
        for (;;) {
            if (std::all_of(groups.begin(), groups.end(), gone)) return true;
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(endingPoll);
        }
    };
    // What outlives the moment is killed: a program may ignore the signal, and a shell script's
    // background commands ignore SIGINT and SIGQUIT (an installer's download would otherwise
    // finish the install after the tool has gone).
    if (!allGone(endingGrace)) {
        for (pid_t group : groups) ::kill(-group, SIGKILL);
        allGone(killedGrace);
    }
    std::lock_guard guard(l.lock);
    for (const auto& child : l.children) takeBack(child);
}

// Every program stops with the tool, not only one lent the terminal: a stopped job is one that
// does nothing until `fg` or `bg`, and a program in a group of its own would otherwise go on
// working (a clipboard or video reader, gh keeping a secret) while the shell says "Stopped".
void stopping() {
    auto& l = list();
    std::lock_guard guard(l.lock);
    for (const auto& child : l.children) {
        takeBack(child);
        ::kill(-child.pid, SIGTSTP);
    }
}

void continuing() {
    auto& l = list();
    std::lock_guard guard(l.lock);
    for (const auto& child : l.children) {
        if (child.terminal >= 0 && ::tcgetpgrp(child.terminal) == ::getpgrp())
            makeForeground(child.terminal, child.pid);
        ::kill(-child.pid, SIGCONT);
    }
}

void stopsAreHandled() { stopsHandled = true; }

} // namespace morvu::Children
