#pragma once
// The programs the tool has started and still waits for. Each runs in a process group of its own,
// so that what it starts in turn (an installer's downloads, a shell's commands) can be reached
// with it: when the tool ends on a signal, the signal is passed on to every group and the tool
// waits a moment for them (then kills what is left), so none finishes its work after the tool has
// gone.
//
// A group of its own is not the terminal's foreground group, where Ctrl-C and Ctrl-Z land and
// where a program may read the terminal or change its settings (a password prompt). A program that
// shares the tool's terminal is therefore lent it while it runs, whenever the tool holds it (from
// the start, or from `fg` on for a tool started in the background), and the tool takes it back
// afterwards, as a shell does with a job; the tool then acts on what the keys did to that program:
// Ctrl-C or Ctrl-\ ends the tool too, Ctrl-Z stops it too, and so does its stop at the terminal
// from the background.
#include <sys/types.h>

namespace morvu::Children {

// A program about to start. The list is held from here until `started` (or until the value goes
// away), so an end of the tool either comes first, and then this never returns (the process is
// ending), or it finds the program on the list.
class Launch {
public:
    // `sharesTerminal`: the program reads from or writes to the standard streams it shares with
    // the tool, and is lent the terminal while it runs.
    explicit Launch(bool sharesTerminal);
    ~Launch();
    Launch(const Launch&) = delete;
    Launch& operator=(const Launch&) = delete;

    // The terminal the new process group is made the foreground of as it starts (see
    // posix_spawn_file_actions_addtcsetpgrp_np), or -1 when nothing is lent.
    int terminal() const { return terminal_; }
    // Puts the started program on the list (its pid is its group's id).
    void started(pid_t pid);

private:
    int terminal_ = -1; // lent as it starts
    int shared_ = -1;   // the terminal it shares, lent or not
    bool listed_ = false;
};

// Waits for a program started through a Launch and takes it off the list: its exit status, 128
// plus the number of the signal that ended it, or -1 when it can't be waited for. A program lent
// the terminal gives it back here. While the tool is ending on a signal this never returns.
int wait(pid_t pid);

// For a process ending on `signal`: no program starts any more, the signal goes to every group on
// the list (then SIGCONT, so a stopped one meets it), and the groups are given about two seconds
// to end; what still runs then (whatever ignores the signal) is killed. The terminal comes back to
// the tool. Called once, by the end's own thread.
void endAll(int signal);

// Around the tool's own stop (Ctrl-Z): every program stops too, and one lent the terminal gives it
// back first; on continuing, that one gets it again when the tool is in the foreground, and all
// go on.
void stopping();
void continuing();

// Said once by whoever handles SIGTSTP by stopping the tool and calling the two above; without
// one, a program's stop at the terminal stops the tool by the signal's default action.
void stopsAreHandled();

} // namespace morvu::Children
