#pragma once
// Reading and writing whole files, and the one check that keeps names from the service or from
// the repository's files from reaching outside the folder they are joined to.
#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Clock.h"

namespace morvu::Files {

// The largest file `read` takes when the caller names no smaller cap.
inline constexpr std::size_t largestFile = std::size_t{64} << 20;

// The whole content of a regular file (a link to one counts) of at most `maxBytes` bytes. Whatever
// else stands at the path is refused before it is opened, so a FIFO never blocks the tool and a
// device never feeds it without end. Throws std::filesystem::filesystem_error with the path and
// the system's reason: EISDIR for a folder, ENXIO for a FIFO, device or socket, EFBIG for a file
// larger than the cap (also one that grows past it while it is read), or open's and read's own
// (a missing file or a dead link, no permission).
std::string read(const std::filesystem::path& path, std::size_t maxBytes = largestFile);

// 0 when `info` is a regular file's, else the errno with which the readers refuse it: EISDIR for
// a folder, ENXIO for anything else (a FIFO, a device, a socket). The one check of every reader
// that must never wait on a FIFO or read a device without end.
int notRegular(const struct stat& info);

// A descriptor open for reading the regular file at `path` (a link to one counts), close-on-exec;
// the caller closes it. Whatever else stands at the path is refused as `read` refuses it, before
// it is opened and again on the open descriptor, so a FIFO never blocks and a device is never
// read. Throws std::filesystem::filesystem_error with the path and EISDIR, ENXIO, or the
// system's reason for a path that can't be looked at or opened.
int openRegular(const std::filesystem::path& path);

// The one refusal of a file the user named or keeps that isn't a regular file (a folder where a
// file is expected, a FIFO, a device, a socket): CLIError failed "<shown> isn't a regular file, so
// it isn't read." `shown` is the path as the user typed it, or as the repository names it.
CLIError notRegularFile(std::string_view shown);

// `read` for a file the user named or keeps (a list of testers, a listing text, a file of
// replies): whatever isn't a regular file (a link to one counts) is refused with
// notRegularFile(shown) before it is opened, so nothing waits on a FIFO or reads a device. Every
// other failure is read's (a missing file keeps its own reason).
std::string readUserFile(const std::filesystem::path& path, std::string_view shown,
                         std::size_t maxBytes = largestFile);

// readUserFile for a file of text: a leading UTF-8 byte-order mark, which some editors write and
// no one means as text, is dropped, so it is never sent or counted as a character.
std::string readUserText(const std::filesystem::path& path, std::string_view shown,
                         std::size_t maxBytes = largestFile);

// Writes all the bytes to the descriptor, going on after a signal or a short write; false (errno
// set) on the first failure.
bool writeAll(int fd, std::string_view bytes);

// What kind of file writeAtomically makes.
enum class Privacy {
    // A new file gets 0666 less the umask; a file written over keeps its mode, from the moment the
    // new content's temporary file exists. A symbolic link at the path is written through to the
    // file it points at when that is a regular file; a link to anything else (a device, a FIFO, a
    // folder) or to nothing is refused (WriteStep::target), so no device is ever replaced.
    usual,
    // Mode 0600 from the moment it exists, for what works like a password (a token, offer codes).
    // A link at the path is replaced, never followed.
    ownerOnly,
};

// What writeAtomically does with whatever is already at the path.
enum class Existing {
    replace,
    // Leaves it as it is and fails (EEXIST), even for a link whose target is gone. Of two writers
    // racing for one path, one wins and the other is refused.
    refuse,
};

// The step at which writeAtomically failed: finding where to write (a link at the path that leads
// to no regular file, or out of the repository: EPERM), making the temporary file, setting its
// mode, writing it (bytes, flush, close), or putting it at the path.
enum class WriteStep { target, create, mode, fill, place };

// writeAtomically's failure: the system's reason (`code()`), the path as asked (`path1()`), and
// the step, for callers whose messages tell the steps apart.
class WriteError : public std::filesystem::filesystem_error {
public:
    WriteError(WriteStep step, const std::filesystem::path& path, int error);
    WriteStep step() const { return step_; }

private:
    WriteStep step_;
};

// Replaces the file's whole content, or leaves the old content untouched: the bytes go to a
// temporary file in the same folder, are flushed to disk, and the temporary file is renamed
// over the target (and the folder flushed). With Existing::refuse the complete temporary file is
// put at the path only if nothing is there (a rename that never replaces, or a hard link and the
// removal of the temporary name where the file system has no such rename). On failure the
// temporary file is removed and WriteError is thrown: nothing half-written is ever left. Where
// another program keeps the folder locked (flock) for 10 seconds on the tool's clock, nothing is
// written and CLIError (failed) naming the folder is thrown. A
// temporary file that a killed writer left beside the same file is removed by the next write of
// it (see WriteFolder in Files.cpp).
void writeAtomically(const std::filesystem::path& path, std::string_view bytes, Privacy privacy = Privacy::usual,
                     Existing existing = Existing::replace);

// For a process ending on a signal: removes the temporary file of every write in progress, in
// any thread, and every TemporaryFolder that exists, with what it holds; and keeps any write from
// making another temporary file and any TemporaryFolder from being made (one that tries waits
// until the process ends). Files already in place stay. Call it once, as the last thing before the
// process ends.
void abandonUnfinished();

// The user's temporary folder: TMPDIR, or /tmp when TMPDIR is unset or empty; made, with any
// missing parents, when it isn't there yet. The one reader of TMPDIR. Throws
// std::filesystem::filesystem_error naming that folder when it can't be made or used (a file
// there or on its way: ENOTDIR; a link there or on its way that leads to nothing: ENOENT, and
// nothing is made where it points; no right to make files in it: EACCES).
std::filesystem::path temporaryFolder();

// A private folder (0700) in the user's temporary folder with a fresh name, `prefix` and an
// upper-case UUID ("morvu-assets-0F3C…"), for what the tool keeps there for a while (downloads, an
// archive, a script): removed with everything in it when the value goes away (a failure to remove
// is ignored), and by abandonUnfinished when a signal ends the process first. Throws the file
// system's error (std::filesystem::filesystem_error) when it can't be made.
class TemporaryFolder {
public:
    explicit TemporaryFolder(std::string_view prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The writer of every file of a repository (or of a folder the user named), for any file whose
// path or link could have come from the repository's own content: writeAtomically with the usual
// mode, replacing what is there, but never outside `root`. The bytes land only where the folder
// of `path` (its links resolved) lies inside `root` (its links resolved too); a link at `path` is
// written through only when it leads, over any number of links, to a regular file inside `root`.
// Anything else (a link to a file elsewhere, to a device or FIFO, to a folder, to nothing; a
// folder of the path that is a link leading out; a path outside `root`) is refused with
// WriteError (WriteStep::target, EPERM, the path as asked), and nothing is written anywhere.
// A folder of the path that does not exist fails as writeAtomically does (WriteStep::create).
// `lockDeadline`, when given, ends the wait for the folder's lock earlier than the writer's own
// 10 seconds: for a write that follows a lock taken for the same change (morvu.json's), so that
// the two waits together last no longer than one bound.
void writeInRepository(const std::filesystem::path& root, const std::filesystem::path& path, std::string_view bytes,
                       std::optional<Clock::Ticks> lockDeadline = std::nullopt);

// writeInRepository for a file's content instead of bytes in memory: copies the regular file at
// `from` (of any size; it is streamed) into a temporary file beside `path` and renames it there,
// so the file at `path` is the old one or the whole copy, never part of it. A file at `from` that
// can't be read fails with std::filesystem::filesystem_error naming it; every other failure is
// writeInRepository's.
void copyInRepository(const std::filesystem::path& root, const std::filesystem::path& from,
                      const std::filesystem::path& path);

// The first path, from `root` down along `path` (which lies lexically below `root`), that leads
// out of `root`: a link whose target, every link resolved, lies outside `root` or can't be
// resolved (a dead or looping link); `path` itself when it isn't below `root` at all. Nothing
// when every part of `path` that exists stays inside (the parts still missing would be made
// inside). For whatever moves, renames, removes or writes in a repository: what leads out is
// passed over, never followed.
[[nodiscard]] std::optional<std::filesystem::path> wayOut(const std::filesystem::path& root,
                                                          const std::filesystem::path& path);

// Throws, writing nothing, the WriteError with which writeInRepository would refuse `path` for
// where it leads (WriteStep::target, EPERM, the path as asked): for a command that judges every
// file it will write before it changes anything. A path whose folders don't exist yet passes
// when the part of it that exists stays inside `root`.
void judgeInRepository(const std::filesystem::path& root, const std::filesystem::path& path);

// For a command that locks a file of the repository before it changes it (morvu.json): where the
// way from `root` to `path` leads out through a link (wayOut), throws CLIError (failed) "<link>
// is a link to outside the repository, so it isn't written." before anything there is opened,
// even to lock it; the writer would refuse it anyway. A link that leads, over any number of links,
// to a missing place inside `root` is named for what it is instead: "<link> is a link to <that
// place>, which isn't there, so it isn't written."
void refuseLinkOut(const std::filesystem::path& root, const std::filesystem::path& path);

// Whether `name` may be used as one path segment below a folder: not empty, no "/" or "\",
// no "..", no NUL byte, and not hidden (a leading ".", which also covers "." itself).
bool isSafeName(std::string_view name);

// `folder` with the segments appended, or nothing when any segment is not a safe name.
[[nodiscard]] std::optional<std::filesystem::path> join(const std::filesystem::path& folder,
                                                        std::initializer_list<std::string_view> segments);

} // namespace morvu::Files
