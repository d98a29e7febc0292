#include "MorvuCLI/Core/FileLock.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "MorvuCLI/Core/Clock.h"

namespace morvu::Files {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Opened read-write where that is allowed, since file systems that lock over the network (NFS)
// give an exclusive lock only to a descriptor open for writing; read-only otherwise (a read-only
// file or file system), which serves every local file system. Nothing is ever written through it.
// O_NONBLOCK in case something other than a file was put at the path since it was looked at.
int openForLock(const fs::path& path) {
    for (int flags : {O_RDWR, O_RDONLY}) {
        int fd;
        do {
            fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0 || (errno != EACCES && errno != EROFS && errno != EPERM && errno != ETXTBSY)) return fd;
    }
    return -1;
}

bool isMissing(int error) { return error == ENOENT || error == ENOTDIR; }

} // namespace

FileLock::FileLock(const fs::path& path, std::chrono::milliseconds patience)
    : FileLock(path, Clock::monotonic() + patience) {}

FileLock::FileLock(const fs::path& path, Clock::Ticks deadline) {
    auto pause = 5ms;
    for (;;) {
        // Looked at before it is opened: opening a FIFO or some devices does something of its own.
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) {
            if (isMissing(errno)) return; // absent
            error_ = errno;
            state_ = State::unavailable;
            return;
        }
        if (!S_ISREG(info.st_mode)) return; // absent
        fd_ = openForLock(path);
        if (fd_ < 0) {
            if (isMissing(errno)) continue; // gone since: look again
            error_ = errno;
            state_ = State::unavailable;
            return;
        }
        struct stat opened {};
        if (::fstat(fd_, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd_);
            fd_ = -1;
            return; // absent
        }

        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR) continue;
            const int reason = errno;
            const bool timeUp = Clock::monotonic() >= deadline;
            if (reason != EWOULDBLOCK || timeUp) {
                ::close(fd_);
                fd_ = -1;
                state_ = reason == EWOULDBLOCK ? State::busy : State::unavailable;
                error_ = reason == EWOULDBLOCK ? 0 : reason;
                return;
            }
            Clock::sleep(pause);
            pause = std::min<std::chrono::milliseconds>(pause * 2, 100ms);
        }

        // The holder before may have put a new file at the path: that one is the one to lock.
        struct stat now {};
        if (::stat(path.c_str(), &now) == 0 && now.st_dev == opened.st_dev && now.st_ino == opened.st_ino) {
            state_ = State::held;
            return;
        }
        ::close(fd_);
        fd_ = -1;
        if (Clock::monotonic() >= deadline) {
            state_ = State::busy;
            return;
        }
    }
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);
}

FileLock::FileLock(FileLock&& other) noexcept : fd_(other.fd_), state_(other.state_), error_(other.error_) {
    other.fd_ = -1;
}

} // namespace morvu::Files
