#pragma once
// Reading and writing whole files, and the one check that keeps names from the service or from
// the repository's files from reaching outside the folder they are joined to.
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace morvu::Files {

// The whole content of a file. Throws std::filesystem::filesystem_error with the system's
// reason (a folder, a missing file, no permission).
std::string read(const std::filesystem::path& path);

// What kind of file writeAtomically makes.
enum class Privacy {
    // A new file gets 0666 less the umask; a file written over keeps its mode. A symbolic link at
    // the path is written through to the file it points at.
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

// The step at which writeAtomically failed: making the temporary file, setting its mode, writing
// it (bytes, flush, close), or putting it at the path.
enum class WriteStep { create, mode, fill, place };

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
// over the target (and the folder flushed). On failure the temporary file is removed and
// WriteError is thrown.
void writeAtomically(const std::filesystem::path& path, std::string_view bytes, Privacy privacy = Privacy::usual,
                     Existing existing = Existing::replace);

// Whether `name` may be used as one path segment below a folder: not empty, no "/" or "\",
// no "..", no NUL byte, and not hidden (a leading ".", which also covers "." itself).
bool isSafeName(std::string_view name);

// `folder` with the segments appended, or nothing when any segment is not a safe name.
[[nodiscard]] std::optional<std::filesystem::path> join(const std::filesystem::path& folder,
                                                        std::initializer_list<std::string_view> segments);

} // namespace morvu::Files
