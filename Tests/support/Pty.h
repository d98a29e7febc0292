#pragma once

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
};

} // namespace morvu::test
