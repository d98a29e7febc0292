#include "support/Pty.h"

#include <cerrno>
#include <fcntl.h>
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

} // namespace morvu::test
