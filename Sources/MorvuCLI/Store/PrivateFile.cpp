#include "MorvuCLI/Store/PrivateFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "MorvuCLI/Core/CLIError.h"

namespace morvu::PrivateFile {
namespace {

constexpr mode_t ownerOnly = 0600;

CLIError alreadyThere(const std::string& path) {
    return CLIError(CLIError::Kind::failed, path + " is already there, so it's left as it is. --force writes over it.");
}

CLIError notWritten(const std::string& path, int error) {
    return CLIError(CLIError::Kind::failed, "Couldn't write " + path + ": " + std::strerror(error) + ".");
}

CLIError notWritten(const std::string& path) { return CLIError(CLIError::Kind::failed, "Couldn't write " + path + "."); }

CLIError notPrivate(const std::string& path) {
    return CLIError(CLIError::Kind::failed, "Couldn't make " + path + " readable only by you.");
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Without force: an exclusive create, which also refuses a link (dangling or not) at the path.
void create(std::string_view bytes, const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, ownerOnly);
    if (fd < 0) {
        if (errno == EEXIST) throw alreadyThere(path);
        throw notWritten(path, errno);
    }
    // The umask may have taken bits away; the mode is set whole.
    if (::fchmod(fd, ownerOnly) != 0) {
        ::close(fd);
        throw notPrivate(path);
    }
    bool written = writeAll(fd, bytes);
    if (::close(fd) != 0) written = false;
    if (!written) throw notWritten(path);
}

// With force: a new private file beside the target, renamed over it once complete.
void replace(std::string_view bytes, const std::string& path) {
    std::filesystem::path target(path);
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();

    // mkostemp creates the file exclusively with mode 0600.
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) throw notWritten(path, errno);
    auto abandon = [&](const CLIError& failure) {
        ::close(fd);
        ::unlink(temporary.c_str());
        throw failure;
    };
    if (::fchmod(fd, ownerOnly) != 0) abandon(notPrivate(path));
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) abandon(notWritten(path));
    if (::close(fd) != 0) {
        ::unlink(temporary.c_str());
        throw notWritten(path);
    }
    // rename replaces whatever entry is at the path (a link included) and never follows it.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        int error = errno;
        ::unlink(temporary.c_str());
        throw notWritten(path, error);
    }
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

} // namespace

void checkFree(const std::string& path, bool force) {
    if (force) return;
    // lstat, not stat: a link whose target is gone is still something at the path.
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0) throw alreadyThere(path);
}

void write(std::string_view bytes, const std::string& path, bool force) {
    if (force)
        replace(bytes, path);
    else
        create(bytes, path);
}

} // namespace morvu::PrivateFile
