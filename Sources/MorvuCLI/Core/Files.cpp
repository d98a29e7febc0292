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

void writeAtomically(const fs::path& requested, std::string_view bytes) {
    fs::path target = requested;
    std::error_code ignored;
    // Renaming over a link would replace the link itself; the user linked it for a reason.
    if (fs::is_symlink(fs::symlink_status(target, ignored))) {
        auto resolved = fs::weakly_canonical(target, ignored);
        if (!ignored) target = resolved;
    }
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";

    struct stat existing {};
    bool keepMode = ::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);

    // O_EXCL with 0666 lets the kernel apply the umask, which cannot be read without changing it.
    Descriptor temp;
    fs::path tempPath;
    for (int attempt = 0; attempt < 64; ++attempt) {
        tempPath = folder / ("." + target.filename().string() + "." + randomSuffix() + ".tmp");
        temp.fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (temp.fd >= 0 || errno != EEXIST) break;
    }
    if (temp.fd < 0) fail("cannot write", requested, errno);

    auto abandon = [&](int err) {
        if (temp.fd >= 0) ::close(temp.release());
        ::unlink(tempPath.c_str());
        fail("cannot write", requested, err);
    };
    if (!writeAll(temp.fd, bytes)) abandon(errno);
    if (keepMode && ::fchmod(temp.fd, existing.st_mode & 07777) != 0) abandon(errno);
    if (::fsync(temp.fd) != 0) abandon(errno);
    if (::close(temp.release()) != 0) abandon(errno);
    if (::rename(tempPath.c_str(), target.c_str()) != 0) abandon(errno);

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
