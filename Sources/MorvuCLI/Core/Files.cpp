#include "MorvuCLI/Core/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace morvu::Files {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const char* what, const fs::path& path, int err) {
    throw fs::filesystem_error(what, path, std::error_code(err, std::system_category()));
}

constexpr mode_t ownerOnly = 0600;

// 0 for a regular file, else the errno that refuses to read it: EISDIR for a folder, ENXIO (what
// opening a FIFO or a socket can give) for anything else.
int notRegular(const struct stat& info) {
    if (S_ISREG(info.st_mode)) return 0;
    return S_ISDIR(info.st_mode) ? EISDIR : ENXIO;
}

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

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

std::string randomSuffix() {
    static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::uniform_int_distribution<int> pick(0, sizeof alphabet - 2);
    std::string out(8, 'x');
    for (auto& c : out) c = alphabet[pick(device)];
    return out;
}

} // namespace

std::string read(const fs::path& path, std::size_t maxBytes) {
    // Looked at before it is opened: opening a FIFO waits for a writer, and opening some devices
    // does something of its own.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) fail("cannot read", path, errno);
    if (int refusal = notRegular(info)) fail("cannot read", path, refusal);
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) fail("cannot read", path, EFBIG);

    // O_NONBLOCK in case something else was put at the path in the meantime; it changes nothing
    // for a regular file, which is checked again on the open descriptor.
    Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (file.fd < 0) fail("cannot read", path, errno);
    if (::fstat(file.fd, &info) != 0) fail("cannot read", path, errno);
    if (int refusal = notRegular(info)) fail("cannot read", path, refusal);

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

void writeWhole(const fs::path& requested, std::string_view bytes, Privacy privacy, Existing existing,
                const fs::path* within) {
    const bool usual = privacy == Privacy::usual;
    const bool replace = existing == Existing::replace;
    const fs::path target = destination(requested, privacy, existing, within);
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";

    struct stat old {};
    const bool keepMode = usual && replace && ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    const mode_t mode = !usual ? ownerOnly : keepMode ? (old.st_mode & 07777) : mode_t{0666};

    // O_EXCL with the mode lets the kernel apply the umask, which cannot be read without changing
    // it, and can only take bits away: the temporary file is never more open than the file it
    // becomes, from its first moment.
    Descriptor temp;
    fs::path tempPath;
    for (int attempt = 0; attempt < 64; ++attempt) {
        tempPath = folder / ("." + target.filename().string() + "." + randomSuffix() + ".tmp");
        temp.fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode & 0777);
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
    if (!writeAll(temp.fd, bytes)) abandon(WriteStep::fill, errno);
    if (::fsync(temp.fd) != 0) abandon(WriteStep::fill, errno);
    if (::close(temp.release()) != 0) abandon(WriteStep::fill, errno);
    // rename replaces whatever entry is at the path, a link included, and never follows it.
    if ((replace ? ::rename(tempPath.c_str(), target.c_str()) : renameWithoutReplacing(tempPath, target)) != 0)
        abandon(WriteStep::place, errno);

    // Make the rename itself survive a crash; a folder that cannot be synced is no failure.
    Descriptor dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd >= 0) ::fsync(dir.fd);
}

} // namespace

void writeAtomically(const fs::path& path, std::string_view bytes, Privacy privacy, Existing existing) {
    writeWhole(path, bytes, privacy, existing, nullptr);
}

void writeInRepository(const fs::path& root, const fs::path& path, std::string_view bytes) {
    writeWhole(path, bytes, Privacy::usual, Existing::replace, &root);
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
