#include "MorvuCLI/Core/Files.h"

#include <cerrno>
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

std::string read(const fs::path& path) {
    Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) fail("cannot read", path, errno);
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) fail("cannot read", path, errno);
    if (S_ISDIR(info.st_mode)) fail("cannot read", path, EISDIR);
    std::string out;
    if (S_ISREG(info.st_mode) && info.st_size > 0) out.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("cannot read", path, errno);
        }
        if (n == 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    return out;
}

WriteError::WriteError(WriteStep step, const fs::path& path, int error)
    : fs::filesystem_error("cannot write", path, std::error_code(error, std::system_category())), step_(step) {}

void writeAtomically(const fs::path& requested, std::string_view bytes, Privacy privacy, Existing existing) {
    const bool usual = privacy == Privacy::usual;
    const bool replace = existing == Existing::replace;
    fs::path target = requested;
    std::error_code ignored;
    // Renaming over a link would replace the link itself; the user linked it for a reason.
    if (usual && replace && fs::is_symlink(fs::symlink_status(target, ignored))) {
        auto resolved = fs::weakly_canonical(target, ignored);
        if (!ignored) target = resolved;
    }
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";

    struct stat old {};
    bool keepMode = usual && replace && ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);

    // O_EXCL with the mode lets the kernel apply the umask, which cannot be read without changing
    // it; a private file is never more than 0600 from its first moment.
    Descriptor temp;
    fs::path tempPath;
    for (int attempt = 0; attempt < 64; ++attempt) {
        tempPath = folder / ("." + target.filename().string() + "." + randomSuffix() + ".tmp");
        temp.fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                         usual ? mode_t{0666} : ownerOnly);
        if (temp.fd >= 0 || errno != EEXIST) break;
    }
    if (temp.fd < 0) throw WriteError(WriteStep::create, requested, errno);

    auto abandon = [&](WriteStep step, int err) {
        if (temp.fd >= 0) ::close(temp.release());
        ::unlink(tempPath.c_str());
        throw WriteError(step, requested, err);
    };
    if (!usual) {
        // A umask can only have taken bits away; the owner's are put back before any byte is
        // written. Nobody else ever had any.
        struct stat made {};
        if (::fstat(temp.fd, &made) != 0) abandon(WriteStep::mode, errno);
        if ((made.st_mode & 07777) != ownerOnly && ::fchmod(temp.fd, ownerOnly) != 0) abandon(WriteStep::mode, errno);
    }
    if (!writeAll(temp.fd, bytes)) abandon(WriteStep::fill, errno);
    if (keepMode && ::fchmod(temp.fd, old.st_mode & 07777) != 0) abandon(WriteStep::mode, errno);
    if (::fsync(temp.fd) != 0) abandon(WriteStep::fill, errno);
    if (::close(temp.release()) != 0) abandon(WriteStep::fill, errno);
    // rename replaces whatever entry is at the path, a link included, and never follows it.
    if ((replace ? ::rename(tempPath.c_str(), target.c_str()) : renameWithoutReplacing(tempPath, target)) != 0)
        abandon(WriteStep::place, errno);

    // Make the rename itself survive a crash; a folder that cannot be synced is no failure.
    Descriptor dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd >= 0) ::fsync(dir.fd);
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
