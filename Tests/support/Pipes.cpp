/*
 * Wraps a pipe whose ends are each closed or handed off once, drains it without blocking, and
 * captures Console's standard error for one call by pointing it at a pipe and reading it back
 * after the write end is closed.
 */
#include "support/Pipes.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <system_error>
#include <unistd.h>

#include "MorvuCLI/Terminal/Console.h"

namespace morvu::test {

namespace {

// Setting -1 makes a later close, such as the destructor's after closeRead, do nothing.
void closeEnd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

int release(int& fd) {
    int out = fd;
    fd = -1;
    return out;
}

} // namespace

Pipe::Pipe() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe2");
    read = fds[0];
    write = fds[1];
}

Pipe::~Pipe() {
    closeRead();
    closeWrite();
}

void Pipe::closeRead() { closeEnd(read); }
void Pipe::closeWrite() { closeEnd(write); }
int Pipe::releaseRead() { return release(read); }
int Pipe::releaseWrite() { return release(write); }

std::string Pipe::drain() const {
    std::string bytes;
    char buffer[65536];
    for (;;) {
        pollfd ready{read, POLLIN, 0};
        int count = ::poll(&ready, 1, 0);
        // A zero poll timeout only checks; interrupted calls are retried rather than taken as the
        // end.
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return bytes; // nothing more without waiting
        ssize_t got = ::read(read, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return bytes; // the end, or nothing to read
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

std::string consoleError(const std::function<void()>& body) {
    Pipe pipe;
    {
        struct Restore {
            Console::Streams saved = Console::streams();
            ~Restore() { Console::useStreams(saved); }
        } restore;
        Console::useStreams({restore.saved.input, restore.saved.output, pipe.write});
        body();
    }
    // Closed only after the block has put Console's streams back, so Console never holds a closed
    // descriptor; drain then reads up to end of file.
    pipe.closeWrite();
    return pipe.drain();
}

} // namespace morvu::test
