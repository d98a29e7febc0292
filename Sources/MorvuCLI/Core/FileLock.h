#pragma once
// A lock on a file that commands read, change and write back whole, so that two of them running
// at once never build on the same old content and lose one change.
#include <chrono>
#include <filesystem>

#include "MorvuCLI/Core/Clock.h"

namespace morvu::Files {

// An exclusive flock(2) on the file at a path, held until the lock is destroyed (or the process
// ends, however it ends). The file's folder is not locked: the atomic writer holds a lock of its
// own on the folder for every write, which a folder lock held here would keep it from taking.
//
// The writer replaces a file by renaming a new one over it, and a lock belongs to the file it was
// taken on, not to the path: once the lock is taken, the path must still name that same file, or
// the lock is let go and taken again on the file now at the path. Whoever held it before has then
// finished their change, and the file at the path is what the next change builds on.
class FileLock {
public:
    enum class State {
        // Locked: the file at the path is this lock's until it is destroyed.
        held,
        // Nothing to lock: no regular file at the path (nothing there yet, or what can't be read
        // as a file anyway). A change then has no old content to lose.
        absent,
        // Another holder kept the file locked for the whole of the patience.
        busy,
        // The file couldn't be locked for another reason than another holder (a file system
        // without locks, a file that can't be opened); `error()` gives the system's reason.
        unavailable,
    };

    // Takes the lock on the file at `path` (a link to a file counts), trying again while another
    // holder keeps it, for at most `patience` on the tool's clock.
    FileLock(const std::filesystem::path& path, std::chrono::milliseconds patience);
    // The same, trying again until `deadline` on the tool's monotonic clock: for a lock that is
    // one of several a change waits for within one bound.
    FileLock(const std::filesystem::path& path, Clock::Ticks deadline);
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&&) = delete;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    State state() const { return state_; }
    // The errno of an `unavailable` lock, else 0.
    int error() const { return error_; }

private:
    int fd_ = -1;
    State state_ = State::absent;
    int error_ = 0;
};

} // namespace morvu::Files
