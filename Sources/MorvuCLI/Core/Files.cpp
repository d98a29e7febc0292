#include "MorvuCLI/Core/Files.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Core/Unicode.h"

namespace morvu::Files {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const char* what, const fs::path& path, int err) {
    throw fs::filesystem_error(what, path, std::error_code(err, std::system_category()));
}

constexpr mode_t ownerOnly = 0600;

// Renames `from` to `to` unless something is at `to`, which makes it fail with EEXIST. A file
// system without the no-replace rename gets a hard link and the unlinking of `from` instead.
int renameWithoutReplacing(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return -1;
    if (::link(from.c_str(), to.c_str()) != 0) return -1;
    ::unlink(from.c_str());
    return 0;
}

// Closes a descriptor once, on every way out.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    int release() {
        int out = fd;
        fd = -1;
        return out;
    }
};

std::string randomSuffix() {
    static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::uniform_int_distribution<int> pick(0, sizeof alphabet - 2);
    std::string out(8, 'x');
    for (auto& c : out) c = alphabet[pick(device)];
    return out;
}

} // namespace

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO; // nothing taken: trying again would never end
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

int notRegular(const struct stat& info) {
    if (S_ISREG(info.st_mode)) return 0;
    // ENXIO is what opening a FIFO or a socket can give.
    return S_ISDIR(info.st_mode) ? EISDIR : ENXIO;
}

int openRegular(const fs::path& path) {
    // Looked at before it is opened: opening a FIFO waits for a writer, and opening some devices
    // does something of its own.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) fail("cannot read", path, errno);
    if (int refusal = notRegular(info)) fail("cannot read", path, refusal);

    // O_NONBLOCK in case something else was put at the path in the meantime; it changes nothing
    // for a regular file, which is checked again on the open descriptor.
    Descriptor file;
    do {
        file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (file.fd < 0 && errno == EINTR);
    if (file.fd < 0) fail("cannot read", path, errno);
    if (::fstat(file.fd, &info) != 0) fail("cannot read", path, errno);
    if (int refusal = notRegular(info)) fail("cannot read", path, refusal);
    return file.release();
}

std::string read(const fs::path& path, std::size_t maxBytes) {
    Descriptor file{openRegular(path)};
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) fail("cannot read", path, errno);
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) fail("cannot read", path, EFBIG);

    std::string out;
    if (info.st_size > 0) out.reserve(std::min<std::size_t>(static_cast<std::size_t>(info.st_size), maxBytes));
    char buffer[65536];
    for (;;) {
        // One byte more than the cap is asked for, to tell a file that ends at the cap from one
        // that goes on (a file of /proc says it is empty, a log may grow while it is read).
        std::size_t room = maxBytes - out.size() + 1;
        ssize_t n = ::read(file.fd, buffer, std::min(sizeof buffer, room));
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("cannot read", path, errno);
        }
        if (n == 0) break;
        out.append(buffer, static_cast<size_t>(n));
        if (out.size() > maxBytes) fail("cannot read", path, EFBIG);
    }
    return out;
}

CLIError notRegularFile(std::string_view shown) {
    // The name stands inside the error line: a line break or a tab in it shows as a space.
    return CLIError(CLIError::Kind::failed, Unicode::onOneLine(shown) + " isn't a regular file, so it isn't read.");
}

std::string readUserFile(const fs::path& path, std::string_view shown, std::size_t maxBytes) {
    try {
        return read(path, maxBytes);
    } catch (const fs::filesystem_error& error) {
        // The reasons with which `read` refuses what notRegular finds.
        if (error.code() == std::errc::is_a_directory || error.code() == std::errc::no_such_device_or_address)
            throw notRegularFile(shown);
        throw;
    }
}

std::string readUserText(const fs::path& path, std::string_view shown, std::size_t maxBytes) {
    std::string text = readUserFile(path, shown, maxBytes);
    text.erase(0, text.size() - Unicode::withoutByteOrderMark(text).size());
    return text;
}

WriteError::WriteError(WriteStep step, const fs::path& path, int error)
    : fs::filesystem_error("cannot write", path, std::error_code(error, std::system_category())), step_(step) {}

namespace {

// Refuses the path for the writer: what stands there, or where it leads, may not be written.
[[noreturn]] void refuse(const fs::path& requested) { throw WriteError(WriteStep::target, requested, EPERM); }

// Whether `inner` is `outer` or lies below it; both absolute, without links, "." or "..".
bool isWithin(const fs::path& inner, const fs::path& outer) {
    return std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first == outer.end();
}

// Where the bytes for `requested` are to land. A link at the path is written through only to a
// regular file (a file written over keeps its mode; what else a link could lead to, a device
// among them, must never be replaced); a private file replaces the link itself. With a `within`
// folder the place, every link resolved, must lie inside it.
fs::path destination(const fs::path& requested, Privacy privacy, Existing existing, const fs::path* within) {
    fs::path target = requested;
    std::error_code error;
    struct stat entry {};
    const bool isLink = ::lstat(requested.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode);
    if (isLink && privacy == Privacy::usual && existing == Existing::replace) {
        target = fs::canonical(requested, error); // every link followed; fails for a dead end
        struct stat info {};
        if (error || ::stat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) refuse(requested);
    }
    if (!within) return target;

    const fs::path name = target.filename();
    if (name.empty() || name == "." || name == "..") refuse(requested);
    fs::path folder = target.parent_path();
    folder = fs::canonical(folder.empty() ? fs::path(".") : folder, error);
    if (error) throw WriteError(WriteStep::create, requested, error.value());
    const fs::path root = fs::canonical(*within, error);
    if (error || !isWithin(folder, root)) refuse(requested);
    return folder / name;
}

// What goes into the temporary file: bytes held in memory, or the whole content of an open file.
struct Content {
    std::string_view bytes;
    int from = -1;
};

// Copies up to `limit` bytes (to the end when nothing is given) from `from` to `to`; false with
// errno set when a read or a write failed.
bool copyBytes(int from, int to, std::optional<std::uint64_t> limit) {
    char buffer[1 << 16];
    std::uint64_t copied = 0;
    while (!limit || copied < *limit) {
        std::size_t want = sizeof buffer;
        if (limit) want = static_cast<std::size_t>(std::min<std::uint64_t>(want, *limit - copied));
        ssize_t n = ::read(from, buffer, want);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;
        if (!writeAll(to, std::string_view(buffer, static_cast<std::size_t>(n)))) return false;
        copied += static_cast<std::uint64_t>(n);
    }
    return true;
}

// The pause point of the tests of interrupted writes. When MORVU_TEST_STOP_WRITING names the file
// being written (its last path component), the whole process stops itself (SIGSTOP) with half of
// the new content in the temporary file and the file at the path untouched, so that a test can
// kill it at that moment and look at what is left. It only ever pauses: a process continued goes
// on to finish the write. Only tests set the variable.
void pauseForTests(const fs::path& target) {
    const char* name = std::getenv("MORVU_TEST_STOP_WRITING");
    if (name && *name && target.filename() == name) ::raise(SIGSTOP);
}

// Fills the temporary file, with the pause point halfway.
bool fill(int fd, const Content& content, const fs::path& target) {
    if (content.from < 0) {
        const std::size_t half = content.bytes.size() / 2;
        if (!writeAll(fd, content.bytes.substr(0, half))) return false;
        pauseForTests(target);
        return writeAll(fd, content.bytes.substr(half));
    }
    struct stat info {};
    if (::fstat(content.from, &info) != 0) return false;
    if (!copyBytes(content.from, fd, static_cast<std::uint64_t>(info.st_size) / 2)) return false;
    pauseForTests(target);
    return copyBytes(content.from, fd, std::nullopt);
}

// Whether `entry` is a name this writer gives the temporary file of `name`:
// "." + name + "." + eight lower-case letters or digits + ".tmp".
bool isTemporaryOf(std::string_view entry, std::string_view name) {
    constexpr std::string_view ending = ".tmp";
    constexpr std::size_t suffix = 8;
    if (entry.size() != 1 + name.size() + 1 + suffix + ending.size()) return false;
    if (entry.front() != '.' || entry.substr(1, name.size()) != name || entry[1 + name.size()] != '.') return false;
    if (!entry.ends_with(ending)) return false;
    const std::string_view random = entry.substr(name.size() + 2, suffix);
    return std::all_of(random.begin(), random.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

// How long a write waits for a lock on its folder held by another program (flock(1) on the
// folder, say). A writer of this tool holds it only for a handful of unlinks; a holder that keeps
// it longer is stuck, and a write must not wait for it without end.
constexpr std::chrono::seconds folderPatience{10};

// The folder a write lands in, held for the length of the write. A writer killed between making
// its temporary file and putting it at the path leaves that file behind, beside the user's file;
// the next write of the same file removes such leftovers. A write in progress (even one stopped)
// holds a shared lock on the folder from before its temporary file exists until the file is in
// place, and leftovers are removed only under the exclusive lock, which no write in progress
// allows: so a live writer's temporary file is never taken for a leftover. A lock is released
// when its process ends, however it ends. Where the folder can't be locked (some network file
// systems) nothing is removed and the write goes on as usual.
class WriteFolder {
public:
    // Throws CLIError (failed) naming the folder when another holder keeps it locked for the
    // whole of folderPatience, or until `deadline` where that comes first: nothing is written then.
    WriteFolder(const fs::path& folder, const std::string& name, std::optional<Clock::Ticks> deadline)
        : dir_{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)} {
        if (dir_.fd < 0) return;
        if (::flock(dir_.fd, LOCK_EX | LOCK_NB) == 0) removeLeftovers(name);
        share(folder, name, deadline);
    }

    // Makes the rename survive a crash; a folder that cannot be synced is no failure.
    void sync() const {
        if (dir_.fd >= 0) ::fsync(dir_.fd);
    }

private:
    // Turns the exclusive lock into the shared one, or waits for another writer's removal of
    // leftovers to end, on the tool's clock, for at most folderPatience. A write whose change
    // began with another lock waits no longer than that lock's bound, which is as long as this
    // one's: the message says the bound of the whole write.
    void share(const fs::path& folder, const std::string& name, std::optional<Clock::Ticks> shared) const {
        using namespace std::chrono_literals;
        auto deadline = Clock::monotonic() + folderPatience;
        if (shared) deadline = std::min(deadline, *shared);
        auto pause = 5ms;
        for (;;) {
            if (::flock(dir_.fd, LOCK_SH | LOCK_NB) == 0) return;
            if (errno == EINTR) continue;
            // A folder that can't be locked at all is written in as usual.
            if (errno != EWOULDBLOCK) return;
            if (Clock::monotonic() >= deadline) {
                std::error_code ignored;
                // The folder in full, without a trailing "/" (a relative "." is the working folder).
                fs::path shown = fs::absolute(folder, ignored).lexically_normal();
                if (!shown.has_filename() && shown.has_relative_path()) shown = shown.parent_path();
                if (shown.empty()) shown = folder;
                throw CLIError(CLIError::Kind::failed,
                               shown.string() + " is locked by another program that hasn't let go of it in " +
                                   std::to_string(folderPatience.count()) + " seconds, so " + name +
                                   " wasn't written. Run this again once it's done.");
            }
            Clock::sleep(pause);
            pause = std::min<std::chrono::milliseconds>(pause * 2, 100ms);
        }
    }

    void removeLeftovers(const std::string& name) const {
        // Close-on-exec like every descriptor the tool holds: a program started meanwhile by
        // another thread must not keep the folder's lock.
        int listing = ::fcntl(dir_.fd, F_DUPFD_CLOEXEC, 0);
        if (listing < 0) return;
        DIR* entries = ::fdopendir(listing);
        if (!entries) {
            ::close(listing);
            return;
        }
        while (const dirent* entry = ::readdir(entries)) {
            if (!isTemporaryOf(entry->d_name, name)) continue;
            struct stat info {};
            if (::fstatat(dir_.fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
                ::unlinkat(dir_.fd, entry->d_name, 0);
        }
        ::closedir(entries);
    }

    Descriptor dir_;
};

// The temporary files that writes in progress have made, so that a process ended by a signal
// can remove them (abandonUnfinished): otherwise half of a file, a half of one-time codes among
// them, would stay hidden beside the user's file. The temporary folders too (TemporaryFolder),
// or a pull's downloads would stay in the user's temporary folder, hundreds of MB a time. Made
// and kept for the life of the process, never destroyed, so a signal that comes while the process
// exits still finds it.
struct Unfinished {
    std::mutex lock;
    std::vector<std::string> paths;
    std::vector<std::string> folders;
};

Unfinished& unfinished() {
    static Unfinished* const all = new Unfinished;
    return *all;
}

// A temporary file made and listed as one step, under the list's lock: there is no moment at
// which it exists unlisted, nor one at which abandonUnfinished has gone by and a new one appears.
// It leaves the list when this goes away, whether the write was placed or abandoned.
class Temporary {
public:
    // Opens `path` for writing, made new with `mode`; -1 with errno set when it can't.
    int create(const fs::path& path, mode_t mode) {
        auto& all = unfinished();
        std::lock_guard guard(all.lock);
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0) {
            all.paths.push_back(path.string());
            listed_ = path.string();
        }
        return fd;
    }

    ~Temporary() {
        if (listed_.empty()) return;
        auto& all = unfinished();
        std::lock_guard guard(all.lock);
        auto found = std::find(all.paths.begin(), all.paths.end(), listed_);
        if (found != all.paths.end()) all.paths.erase(found);
    }

private:
    std::string listed_;
};

void writeWhole(const fs::path& requested, const Content& content, Privacy privacy, Existing existing,
                const fs::path* within, std::optional<Clock::Ticks> lockDeadline = std::nullopt) {
    const bool usual = privacy == Privacy::usual;
    const bool replace = existing == Existing::replace;
    const fs::path target = destination(requested, privacy, existing, within);
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    const WriteFolder held(folder, target.filename().string(), lockDeadline);

    struct stat old {};
    const bool keepMode = usual && replace && ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    const mode_t mode = !usual ? ownerOnly : keepMode ? (old.st_mode & 07777) : mode_t{0666};

    // O_EXCL with the mode lets the kernel apply the umask, which cannot be read without changing
    // it, and can only take bits away: the temporary file is never more open than the file it
    // becomes, from its first moment.
    Temporary listed;
    Descriptor temp;
    fs::path tempPath;
    for (int attempt = 0; attempt < 64; ++attempt) {
        tempPath = folder / ("." + target.filename().string() + "." + randomSuffix() + ".tmp");
        temp.fd = listed.create(tempPath, mode & 0777);
        if (temp.fd >= 0 || errno != EEXIST) break;
    }
    if (temp.fd < 0) throw WriteError(WriteStep::create, requested, errno);

    auto abandon = [&](WriteStep step, int err) {
        if (temp.fd >= 0) ::close(temp.release());
        ::unlink(tempPath.c_str());
        throw WriteError(step, requested, err);
    };
    // The bits the umask took are put back (and a kept mode's special bits added) before any
    // byte is written.
    if (!usual || keepMode) {
        struct stat made {};
        if (::fstat(temp.fd, &made) != 0) abandon(WriteStep::mode, errno);
        if ((made.st_mode & 07777) != mode && ::fchmod(temp.fd, mode) != 0) abandon(WriteStep::mode, errno);
    }
    if (!fill(temp.fd, content, target)) abandon(WriteStep::fill, errno);
    if (::fsync(temp.fd) != 0) abandon(WriteStep::fill, errno);
    if (::close(temp.release()) != 0) abandon(WriteStep::fill, errno);
    // rename replaces whatever entry is at the path, a link included, and never follows it.
    if ((replace ? ::rename(tempPath.c_str(), target.c_str()) : renameWithoutReplacing(tempPath, target)) != 0)
        abandon(WriteStep::place, errno);
    held.sync();
}

} // namespace

void writeAtomically(const fs::path& path, std::string_view bytes, Privacy privacy, Existing existing) {
    writeWhole(path, Content{bytes}, privacy, existing, nullptr);
}

void writeInRepository(const fs::path& root, const fs::path& path, std::string_view bytes,
                       std::optional<Clock::Ticks> lockDeadline) {
    writeWhole(path, Content{bytes}, Privacy::usual, Existing::replace, &root, lockDeadline);
}

void copyInRepository(const fs::path& root, const fs::path& from, const fs::path& path) {
    Descriptor source{openRegular(from)};
    writeWhole(path, Content{{}, source.fd}, Privacy::usual, Existing::replace, &root);
}

namespace {

// Removes a temporary folder while other threads may still be writing into it (downloads going
// on at the moment of the signal): it is first moved aside under a name no one writes to, so no
// new file can appear in it while it is emptied.
void removeFolderForGood(const std::string& folder) {
    std::string aside = folder + ".gone";
    const fs::path gone = ::rename(folder.c_str(), aside.c_str()) == 0 ? fs::path(aside) : fs::path(folder);
    std::error_code ignored;
    fs::remove_all(gone, ignored);
}

} // namespace

void abandonUnfinished() {
    auto& all = unfinished();
    // Never unlocked: no write makes a new temporary file after this, no temporary folder is made,
    // and none is unlisted.
    all.lock.lock();
    for (const auto& path : all.paths) ::unlink(path.c_str());
    for (const auto& folder : all.folders) removeFolderForGood(folder);
}

fs::path temporaryFolder() {
    const char* named = std::getenv("TMPDIR");
    const fs::path folder = named && *named ? fs::path(named) : fs::path("/tmp");
    std::error_code made;
    fs::create_directories(folder, made);
    // Looked at whether or not it was made here: another process may have made it meanwhile.
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        // Making it says "File exists" where a link on its way leads to nothing: what the look
        // at the path finds is the true reason then. Any other failure to make it is its own.
        const int looked = errno;
        fail("cannot use the temporary folder", folder, made && made.value() != EEXIST ? made.value() : looked);
    }
    if (!S_ISDIR(info.st_mode)) fail("cannot use the temporary folder", folder, ENOTDIR);
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        fail("cannot use the temporary folder", folder, errno);
    return folder;
}

TemporaryFolder::TemporaryFolder(std::string_view prefix) {
    const fs::path base = temporaryFolder();
    auto& all = unfinished();
    for (int attempt = 0;; ++attempt) {
        fs::path candidate = base / (std::string(prefix) + UUID::random().upper());
        int error = 0;
        {
            // Made and listed as one step, as a write's temporary file is.
            std::lock_guard guard(all.lock);
            if (::mkdir(candidate.c_str(), 0700) == 0) {
                all.folders.push_back(candidate.string());
                path_ = std::move(candidate);
                return;
            }
            error = errno;
        }
        if (error != EEXIST || attempt >= 8) fail("cannot make a temporary folder", candidate, error);
    }
}

TemporaryFolder::~TemporaryFolder() {
    // Removed before it is unlisted: a signal in between finds it listed, or finds it gone.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
    auto& all = unfinished();
    std::lock_guard guard(all.lock);
    auto found = std::find(all.folders.begin(), all.folders.end(), path_.string());
    if (found != all.folders.end()) all.folders.erase(found);
}

std::optional<fs::path> wayOut(const fs::path& root, const fs::path& path) {
    std::error_code error;
    const fs::path realRoot = fs::canonical(root, error);
    if (error) return root;
    const fs::path below = path.lexically_relative(root);
    if (below.empty()) return path;
    fs::path at = root;
    for (const auto& segment : below) {
        if (segment == "..") return path;
        if (segment == "." || segment.empty()) continue;
        at /= segment;
        const auto status = fs::symlink_status(at, error);
        if (error || !fs::exists(status)) return std::nullopt; // the rest is still to be made, inside
        // Only a link can lead elsewhere: a real folder entry of a folder inside stays inside.
        if (!fs::is_symlink(status)) continue;
        const fs::path real = fs::canonical(at, error);
        if (error || !isWithin(real, realRoot)) return at;
    }
    return std::nullopt;
}

void judgeInRepository(const fs::path& root, const fs::path& path) {
    if (wayOut(root, path)) refuse(path);
    // A link inside is written through only to a regular file.
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) return;
    if (!fs::is_regular_file(fs::status(path, error)) || error) refuse(path);
}

namespace {

// Where `path` leads, every link on its way followed by hand as the system follows them: the real
// place of the part that exists, with the missing rest appended as it is written. Nothing where
// that can't be told: a link that loops (or a chain of more than 40; `looped` then says so), a
// part that can't be looked at, or a ".." after a missing part, which no system follows.
std::optional<fs::path> followedByHand(const fs::path& path, bool& looped) {
    looped = false;
    std::error_code error;
    const fs::path start = fs::absolute(path, error);
    if (error) return std::nullopt;
    std::vector<fs::path> left(start.begin(), start.end()); // the segments still to follow, last first
    std::reverse(left.begin(), left.end());
    fs::path reached = "/";
    int links = 0;
    while (!left.empty()) {
        const fs::path segment = left.back();
        left.pop_back();
        if (segment.empty() || segment == "/" || segment == ".") continue;
        if (segment == "..") {
            reached = reached.parent_path(); // no link in it: its parent is the real one
            continue;
        }
        const fs::path next = reached / segment;
        struct stat entry {};
        if (::lstat(next.c_str(), &entry) != 0) {
            if (errno != ENOENT) return std::nullopt;
            fs::path missing = next;
            for (auto it = left.rbegin(); it != left.rend(); ++it) {
                if (*it == "..") return std::nullopt;
                if (!it->empty() && *it != ".") missing /= *it;
            }
            return missing;
        }
        if (!S_ISLNK(entry.st_mode)) {
            reached = next;
            continue;
        }
        const fs::path target = fs::read_symlink(next, error);
        if (error) return std::nullopt;
        if (++links > 40) {
            looped = true;
            return std::nullopt;
        }
        if (target.is_absolute()) reached = "/";
        std::vector<fs::path> parts(target.begin(), target.end());
        left.insert(left.end(), parts.rbegin(), parts.rend());
    }
    return reached;
}

} // namespace

void refuseLinkOut(const fs::path& root, const fs::path& path) {
    const auto out = wayOut(root, path);
    if (!out) return;
    // wayOut passes over a link to nothing as it does over one leading out; followed by hand, a
    // link that leads to nothing inside is named for what it is.
    std::error_code error;
    const fs::path realRoot = fs::canonical(root, error);
    struct stat entry {};
    if (!error && ::lstat(out->c_str(), &entry) == 0 && S_ISLNK(entry.st_mode)) {
        bool looped = false;
        const auto led = followedByHand(*out, looped);
        // A loop leads nowhere, neither out nor in: named as the system names it.
        if (looped) fail("loop", *out, ELOOP);
        if (led && isWithin(*led, realRoot) && ::lstat(led->c_str(), &entry) != 0 && errno == ENOENT)
            throw CLIError(CLIError::Kind::failed, Unicode::onOneLine(out->string()) + " is a link to " +
                                                       Unicode::onOneLine(led->string()) + ", which isn't there, so " +
                                                       (*out == path ? "it" : Unicode::onOneLine(path.string())) +
                                                       " isn't written.");
    }
    const std::string reason = *out == path ? "it isn't written." : Unicode::onOneLine(path.string()) + " isn't written.";
    throw CLIError(CLIError::Kind::failed,
                   Unicode::onOneLine(out->string()) + " is a link to outside the repository, so " + reason);
}

bool isSafeName(std::string_view name) {
    if (name.empty() || name.front() == '.') return false;
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
    return name.find("..") == std::string_view::npos;
}

std::optional<fs::path> join(const fs::path& folder, std::initializer_list<std::string_view> segments) {
    fs::path out = folder;
    for (auto segment : segments) {
        if (!isSafeName(segment)) return std::nullopt;
        out /= fs::path(std::string(segment));
    }
    return out;
}

} // namespace morvu::Files
