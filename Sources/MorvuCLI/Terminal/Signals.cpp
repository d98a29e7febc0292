#include "MorvuCLI/Terminal/Signals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/resource.h>
#include <system_error>
#include <thread>
#include <unistd.h>

#include "MorvuCLI/Core/Children.h"
#include "MorvuCLI/Core/Files.h"
#include "MorvuCLI/Terminal/Console.h"

namespace morvu::Signals {
namespace {

constexpr int endingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
// Ctrl-Z, and a background job's read from or write to the terminal.
constexpr int stopSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

bool isEnding(int signal) {
    for (int ending : endingSignals)
        if (ending == signal) return true;
    return false;
}

// The handler only hands the signal's number over this pipe: what the end needs (removing files
// whose names are kept in a list under a lock, writing to the terminal) is more than a handler may
// safely do, so a thread of its own does it, whichever thread the signal interrupted.
int heardWrite = -1;

void heard(int signal) {
    const int saved = errno;
    const auto number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t sent = ::write(heardWrite, &number, 1);
    errno = saved;
}

[[noreturn]] void endOn(int signal) {
    // The programs the tool waits for end with it, and before its temporary files go: an installer
    // left running would finish its work after the tool has gone, without the script it runs.
    Children::endAll(signal);
    // The files first: the terminal may keep the tidying waiting (a while, never for good).
    Files::abandonUnfinished();
    Console::tidyForExit();
    // Ctrl-\ would also leave a core file, in the working folder (the user's repository) where
    // the limit lets one be written, with the sign-in token among the rest of the memory. The end
    // is the same without it, and the shell still says it was SIGQUIT.
    if (signal == SIGQUIT) {
        struct rlimit core {};
        if (::getrlimit(RLIMIT_CORE, &core) == 0) {
            core.rlim_cur = 0;
            ::setrlimit(RLIMIT_CORE, &core);
        }
    }
    // Ended by the signal itself, not by an exit status that only looks like it, so that a
    // shell or a script running the tool sees what happened (and a shell loop stops on Ctrl-C).
    ::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

// Stops the process as the signal's default action does, and gives back once it is continued.
// Once the default is in place, a thread reading or writing the terminal from the background may
// stop the process by itself (each of its tries raises the signal anew). So the signal is raised
// first, held blocked, and the default put in place after: a stop that comes before it is taken
// is continued by a SIGCONT that discards it, and the job stops once, not again after `fg`.
void stopBy(int signal) {
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::pthread_sigmask(SIG_BLOCK, &only, nullptr);
    ::raise(signal);
    struct sigaction byDefault {}, own {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(signal, &byDefault, &own);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::sigaction(signal, &own, nullptr);
}

// Signals heard while the process was stopping: more stops are the same stop (a write or a read
// from the background raises its signal again each time it is tried until the process stands
// still); an end is taken up.
void takeQueued(int heardRead) {
    for (;;) {
        pollfd ready{heardRead, POLLIN, 0};
        if (::poll(&ready, 1, 0) <= 0) return;
        unsigned char number = 0;
        if (::read(heardRead, &number, 1) != 1) return;
        if (isEnding(number)) endOn(number);
    }
}

// Whether the tool's process group is the foreground group of its controlling terminal.
bool holdsTerminal() {
    const int fd = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool holds = ::tcgetpgrp(fd) == ::getpgrp();
    ::close(fd);
    return holds;
}

void stopOn(int signal, int heardRead) {
    // A read or write from the background is tried again and again until the process stands
    // still, each try raising its signal anew; a try cut short by the stop hands its signal over
    // only once the process goes on. Heard after `fg` has given the terminal back, it is left over
    // from before the stop, and stopping on it would stop the job a second time.
    if ((signal == SIGTTIN || signal == SIGTTOU) && holdsTerminal()) return;
    // A session leader's process group has no one outside it to continue it (an orphaned group):
    // the kernel ignores a stop there, and so does the tool, drawing on. A program lent the
    // terminal that stopped on Ctrl-Z goes on too.
    if (::getsid(0) == ::getpid()) {
        Children::continuing();
        return;
    }
    // The terminal as the shell expects it back while the tool stands still; a write from the
    // background is never let finish, as the stop is what it waits for.
    Console::holdForStop(signal == SIGTSTP);
    Children::stopping();
    stopBy(signal);
    Children::continuing();
    takeQueued(heardRead);
    Console::resumeAfterStop();
}

void listenForSignals(int heardRead) {
    for (;;) {
        unsigned char number = 0;
        const ssize_t got = ::read(heardRead, &number, 1);
        if (got == 1 && isEnding(number)) endOn(number);
        if (got == 1) {
            stopOn(number, heardRead);
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        return;
    }
}

} // namespace

void install() {
    std::signal(SIGXFSZ, SIG_IGN);

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return; // the signals keep their default: ending at once
    try {
        std::thread(listenForSignals, fds[0]).detach();
    } catch (const std::system_error&) {
        ::close(fds[0]);
        ::close(fds[1]);
        return;
    }
    heardWrite = fds[1];
    // A handler must never wait: a full pipe means an end is on its way already.
    ::fcntl(heardWrite, F_SETFL, ::fcntl(heardWrite, F_GETFL) | O_NONBLOCK);

    auto hear = [](int signal) {
        struct sigaction before {};
        if (::sigaction(signal, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) return false;
        struct sigaction action {};
        action.sa_handler = heard;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        return ::sigaction(signal, &action, nullptr) == 0;
    };
    for (int signal : endingSignals) hear(signal);
    for (int signal : stopSignals)
        if (hear(signal) && signal == SIGTSTP) Children::stopsAreHandled();

    // Only the listening thread takes an ending signal. One that lands on a thread of the command
    // interrupts what it waits on (a poll for the service's answer), and the command would wind
    // down and write to the terminal while the end is under way. Every thread started from here on
    // inherits the block; programs started by the tool get an empty mask of their own.
    sigset_t ending;
    sigemptyset(&ending);
    for (int signal : endingSignals) sigaddset(&ending, signal);
    ::pthread_sigmask(SIG_BLOCK, &ending, nullptr);
}

} // namespace morvu::Signals
