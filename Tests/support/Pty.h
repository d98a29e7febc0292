#pragma once
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace morvu::test {

// A pseudo-terminal of a size, whose ends are closed with it (both close-on-exec). The slave end
// stands for a terminal stream (a program's standard input, output or error); what is written
// there is read at the master end. Throws std::system_error when none can be made.
class Pty {
public:
    explicit Pty(unsigned short columns, unsigned short rows = 40);
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    int master = -1;
    int slave = -1;

    // Hands the master end over to the caller, who closes it; the terminal forgets it.
    int releaseMaster();
    // Closes the slave end here (a copy made elsewhere stays open).
    void closeSlave();
};

// A terminal whose master end is read on a thread of its own while the test writes to the slave
// end, so a long drawing never fills the terminal and blocks its writer.
//
// A pseudo-terminal hands what is written to the master end a little after write() returns, later
// still on a loaded machine, so a reader that stops at the first quiet moment can miss the end.
// This one reads until the master end reports every copy of the slave end closed: only then has
// everything written arrived.
class TerminalReader {
public:
    explicit TerminalReader(unsigned short columns, unsigned short rows = 40);
    ~TerminalReader();
    TerminalReader(const TerminalReader&) = delete;
    TerminalReader& operator=(const TerminalReader&) = delete;

    int slave() const { return terminal_.slave; }

    // Closes the slave end and gives everything written to the terminal, once every other copy of
    // the slave end is closed too. A copy still open after `giveUp` fails the test, and what
    // arrived until then is given.
    std::string finish(std::chrono::seconds giveUp = std::chrono::seconds(30));

private:
    Pty terminal_;
    std::atomic<bool> finishing_{false};
    std::atomic<bool> closed_{false};
    std::chrono::steady_clock::time_point giveUpAt_;
    std::thread reader_;
    std::string shown_;
};

} // namespace morvu::test
