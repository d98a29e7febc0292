/*
 * Packs a What's New page folder into a zip and returns its bytes. zipped first gathers entries
 * (hidden names skipped, links and special files refused, sorted by name) and refuses a folder
 * with no file; write then adds each entry to a new archive in a temporary folder through
 * ZipLibrary, and the archive's size is checked against limit before its bytes are read.
 */
#include "MorvuCLI/Kit/WhatsNewArchive.h"

#include <algorithm>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include <zip.h>

#include "MorvuCLI/Core/Files.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Core/ZipLibrary.h"
#include "MorvuCLI/Format/Format.h"

namespace morvu::WhatsNewArchive {
namespace fs = std::filesystem;

namespace {

// The archive writer, loaded by the first folder packed.
const ZipLibrary::Calls& zipLibrary() { return ZipLibrary::calls("to pack a What's New page"); }

// An archive being written; discarded unless closed.
struct ArchiveDiscarder {
    // Called by the unique_ptr when an archive is dropped before a successful close, so an error
    // thrown while writing discards the archive instead of closing it.
    void operator()(zip_t* archive) const { zipLibrary().discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveDiscarder>;

struct Entry {
    std::string name; // relative, "/" between folders; a folder's ends in "/"
    fs::path file;    // empty for a folder
};

std::string shownPath(const fs::path& path) { return Unicode::onOneLine(path.string()); }

// Without a reason the message ends in a full stop; callers pass a reason already ending in one,
// as in "Couldn't zip page: Permission denied."
CLIError couldNotZip(const fs::path& folder, const std::string& why = {}) {
    return CLIError(CLIError::Kind::failed, "Couldn't zip " + shownPath(folder) + (why.empty() ? "." : ": " + why));
}

// What the archive holds, in name order; a link or a special file refuses the page.
std::vector<Entry> entries(const fs::path& folder) {
    std::vector<Entry> out;
    std::error_code error;
    // The error_code forms let an unreadable folder surface as a CLIError instead of a
    // filesystem_error.
    fs::recursive_directory_iterator it(folder, fs::directory_options::none, error);
    if (error) throw couldNotZip(folder, error.message() + ".");
    for (; it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (error) throw couldNotZip(folder, error.message() + ".");
        const fs::path& path = it->path();
        const std::string name = path.filename().string();
        const bool isFolder = it->is_directory(error) && !it->is_symlink(error);
        // A name starting with "." is skipped and a hidden folder isn't entered, so nothing below
        // .git reaches the archive.
        if (name.starts_with(".")) {
            if (isFolder) it.disable_recursion_pending();
            continue;
        }
        // generic_string puts "/" between folders on every platform, the separator that entry
        // names use.
        const std::string relative = path.lexically_relative(folder).generic_string();
        const fs::file_status status = it->symlink_status(error);
        if (error) throw couldNotZip(folder, error.message() + ".");
        if (fs::is_symlink(status))
            throw couldNotZip(folder, Unicode::onOneLine(relative) +
                                          " is a link, and a page holds only its own files.");
        if (fs::is_directory(status))
            out.push_back({relative + "/", {}});
        else if (fs::is_regular_file(status))
            out.push_back({relative, path});
        else
            throw couldNotZip(folder, Unicode::onOneLine(relative) + " isn't a regular file.");
    }
    // Sorting fixes the archive's order; a folder's "a/" comes before its "a/x", since a prefix
    // sorts first.
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return out;
}

void write(const fs::path& archivePath, const std::vector<Entry>& entries, const fs::path& folder) {
    const ZipLibrary::Calls& zip = zipLibrary();
    int openError = 0;
    // ZIP_EXCL makes the open fail if the file already exists; the name holds a fresh UUID.
    Archive archive(zip.open(archivePath.c_str(), ZIP_CREATE | ZIP_EXCL, &openError));
    if (!archive) throw couldNotZip(folder);
    for (const auto& entry : entries) {
        if (entry.file.empty()) {
            if (zip.dirAdd(archive.get(), entry.name.c_str(), ZIP_FL_ENC_GUESS) < 0) throw couldNotZip(folder);
            continue;
        }
        zip_source_t* source = zip.sourceFile(archive.get(), entry.file.c_str(), 0, -1);
        if (!source) throw couldNotZip(folder);
        if (zip.fileAdd(archive.get(), entry.name.c_str(), source, ZIP_FL_ENC_GUESS) < 0) {
            // The source is freed here because a failed add leaves it with the caller.
            zip.sourceFree(source);
            throw couldNotZip(folder);
        }
    }
    // Closing writes the archive; on failure the archive is still ours to discard.
    if (zip.close(archive.get()) != 0) throw couldNotZip(folder);
    // After a successful close the archive is gone, so the pointer is released rather than
    // discarded.
    archive.release();
}

} // namespace

CLIError tooLarge(std::uintmax_t bytes, bool zipped) {
    // Megabytes are rounded down: 27,000,000 bytes shows as 25 MB.
    const auto megabytes = static_cast<std::int64_t>(bytes / 1'048'576);
    return CLIError(CLIError::Kind::failed, "That's " + Format::number(megabytes) + " MB" +
                                                (zipped ? " zipped" : "") + "; a page is 25 MB at most.");
}

std::string zipped(const fs::path& folder) {
    const std::vector<Entry> all = entries(folder);
    // A folder with nothing but hidden files (or only empty folders) gives no page.
    if (std::none_of(all.begin(), all.end(), [](const Entry& e) { return !e.file.empty(); })) throw couldNotZip(folder);

    Files::TemporaryFolder temporary("morvu-whatsnew-");
    const fs::path archivePath = temporary.path() / ("morvu-whatsnew-" + UUID::random().upper() + ".zip");
    write(archivePath, all, folder);
    const std::uintmax_t size = fs::file_size(archivePath);
    // The zipped size, not the folder's, is what is compared with limit.
    if (size > limit) throw tooLarge(size, true);
    return Files::read(archivePath, static_cast<std::size_t>(limit));
}

} // namespace morvu::WhatsNewArchive
