/*
 * Opens a sized pseudo-terminal and, in TerminalReader, reads its master end on a background
 * thread until every slave copy is closed or a deadline passes. finish closes the local slave end,
 * sets the deadline and joins; shown_ is read only after the join.
 */
#include "support/Pty.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <system_error>
#include <unistd.h>

namespace morvu::test {

Pty::Pty(unsigned short columns, unsigned short rows) {
    winsize size{};
    size.ws_col = columns;
    size.ws_row = rows;
    if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0)
        throw std::system_error(errno, std::generic_category(), "openpty");
    // The flag is added after opening so that neither end stays open in programs the test starts.
    for (int fd : {master, slave}) ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC);
}

Pty::~Pty() {
    if (slave >= 0) ::close(slave);
    if (master >= 0) ::close(master);
}

int Pty::releaseMaster() {
    int out = master;
    master = -1;
    return out;
}

void Pty::closeSlave() {
    if (slave >= 0) ::close(slave);
    slave = -1;
}

TerminalReader::TerminalReader(unsigned short columns, unsigned short rows) : terminal_(columns, rows) {
    reader_ = std::thread([this, master = terminal_.master] {
        char buffer[4096];
        for (;;) {
            pollfd wait{master, POLLIN, 0};
            // The 100 ms timeout lets the loop check finishing_ and the deadline even while
            // nothing arrives.
            int ready = ::poll(&wait, 1, 100);
            if (ready > 0) {
                ssize_t got = ::read(master, buffer, sizeof buffer);
                if (got > 0) {
                    shown_.append(buffer, static_cast<std::size_t>(got));
                    continue;
                }
                // The master end reads as EIO once every copy of the slave end is closed and all
                // that was written to it has been read.
                if (got < 0 && errno == EIO) {
                    closed_ = true;
                    return;
                }
                if (got == 0) {
                    closed_ = true;
                    return;
                }
            }
            // Any poll error other than an interrupt ends reading without setting closed_, so
            // finish reports the slave as still open when giveUp is positive.
            if (ready < 0 && errno != EINTR) return;
            if (finishing_ && std::chrono::steady_clock::now() >= giveUpAt_) return;
        }
    });
}

TerminalReader::~TerminalReader() {
    if (reader_.joinable()) finish(std::chrono::seconds(0));
}

std::string TerminalReader::finish(std::chrono::seconds giveUp) {
    if (!reader_.joinable()) return shown_;
    // The deadline is stored before finishing_, so the thread never compares against an unset
    // time.
    giveUpAt_ = std::chrono::steady_clock::now() + giveUp;
    finishing_ = true;
    terminal_.closeSlave();
    reader_.join();
    // With a zero giveUp, as from the destructor, a copy still open fails nothing.
    if (!closed_ && giveUp.count() > 0)
        ADD_FAILURE() << "the terminal's slave end was still open elsewhere after " << giveUp.count() << " s";
    return shown_;
}

} // namespace morvu::test
