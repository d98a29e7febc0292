#include "MorvuCLI/Apps/Project.h"

#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Files.h"

namespace morvu {

namespace fs = std::filesystem;

bool ProjectLink::assetFolderIDs() const {
    if (!assetFolders || *assetFolders == "names") return false;
    if (*assetFolders == "ids") return true;
    throw CLIError(CLIError::Kind::failed,
                   "morvu.json's screenshotFolders is names (iPhone 6.9, to start with) or ids (Apple's placement "
                   "groups): morvu config screenshot-folders sets it.");
}

namespace Project {

namespace {

// The folder in standard form ("." and ".." resolved, no repeated or trailing slashes), then
// each parent in turn, ending with "/".
std::vector<fs::path> ancestors(const fs::path& folder) {
    std::error_code ignored;
    fs::path current = fs::absolute(folder, ignored).lexically_normal();
    if (current.empty()) current = folder.lexically_normal();
    if (!current.has_filename() && current.has_relative_path()) current = current.parent_path();
    std::vector<fs::path> out{current};
    while (out.back().has_relative_path()) out.push_back(out.back().parent_path());
    return out;
}

// A link file is a few hundred bytes; anything near this is no link file.
constexpr std::size_t largestLinkFile = std::size_t{1} << 20;

// Whether something stands at the path. Through links, a broken link doesn't count (".git");
// without, anything of the name does (morvu.json, which is then read and may fail).
bool entryExists(const fs::path& path, bool throughLinks) {
    std::error_code ignored;
    return throughLinks ? fs::exists(path, ignored) : fs::exists(fs::symlink_status(path, ignored));
}

} // namespace

fs::path root(const fs::path& folder) {
    for (const auto& candidate : ancestors(folder))
        if (entryExists(candidate / ".git", true)) return candidate;
    return folder;
}

std::optional<FoundLink> link(const fs::path& folder) {
    for (const auto& candidate : ancestors(folder)) {
        fs::path file = candidate / fileName;
        if (!entryExists(file, false)) continue;
        try {
            // Only a regular file, and only up to the cap: a FIFO or a device in a hostile
            // repository would otherwise hang the tool or fill its memory. A link to a regular
            // file is read wherever it leads; reading shows nothing of that file but whether it
            // decodes as a link, and the nearest link file may lie above the repository anyway.
            return FoundLink{decodeValue<ProjectLink>(JsonText::parse(Files::read(file, largestLinkFile))), file};
        } catch (const fs::filesystem_error&) {
        } catch (const DecodeError&) {
        }
        throw CLIError(CLIError::Kind::failed,
                       file.string() + " isn't a morvu.json this CLI can read. Run morvu link again.");
    }
    return std::nullopt;
}

std::string fileContent(const ProjectLink& link) {
    // Written the way the link file has always looked: a blank on both sides of each colon,
    // keys in byte order, "/" and non-ASCII text as they are, and a final line feed.
    const Json members = encodeValue(link);
    std::string out = "{\n";
    bool first = true;
    for (auto it = members.begin(); it != members.end(); ++it) {
        if (!first) out += ",\n";
        first = false;
        out += "  " + JsonText::compact(Json(it.key())) + " : " + JsonText::compact(it.value());
    }
    out += "\n}\n";
    return out;
}

ChangeLock lockForChange(const fs::path& file) {
    const auto deadline = Clock::monotonic() + changePatience;
    ChangeLock out{Files::FileLock(file, deadline), std::nullopt, deadline};
    switch (out.lock.state()) {
    case Files::FileLock::State::held:
    case Files::FileLock::State::absent: break;
    case Files::FileLock::State::busy:
        throw CLIError(CLIError::Kind::failed, file.string() + " is being changed by another command that hasn't finished in " +
                                                   std::to_string(changePatience.count()) +
                                                   " seconds, so nothing was written. Run this again once it's done.");
    case Files::FileLock::State::unavailable:
        out.warning = "! Couldn't lock " + file.string() + " (" + std::system_category().message(out.lock.error()) +
                      "), so it's changed without a lock: a morvu link or config run at the same time could undo this.";
        break;
    }
    return out;
}

namespace {

// morvu.json is the user's own file, and is written only where they may write it: the rename that
// replaces it needs only the folder's rights, so a file its owner made read-only would otherwise
// be replaced all the same. Opening it for writing without truncating changes nothing, and tells
// as the file system does (EACCES). Only a regular file is opened (a link to one counts), and only
// where the writer would write: nothing is opened through a link leading elsewhere, which the
// writer refuses.
void refuseWhereNotWritable(const fs::path& folder, const fs::path& file) {
    if (Files::wayOut(folder, file)) return;
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return; // made new, or the writer's to refuse
    int fd;
    do {
        fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) throw fs::filesystem_error("cannot write", file, std::error_code(errno, std::system_category()));
    ::close(fd);
}

} // namespace

fs::path write(const ProjectLink& link, const fs::path& folder, std::optional<Clock::Ticks> lockDeadline) {
    fs::path file = folder / fileName;
    refuseWhereNotWritable(folder, file);
    Files::writeInRepository(folder, file, fileContent(link), lockDeadline);
    return file;
}

} // namespace Project
} // namespace morvu
