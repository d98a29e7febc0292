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

// Replaces the file's whole content, or leaves the old content untouched: the bytes go to a
// temporary file in the same folder, are flushed to disk, and the temporary file is renamed
// over the target. A new file gets 0666 less the umask; a file written over keeps its mode.
// A symbolic link at `path` is written through to the file it points at. On failure the
// temporary file is removed and std::filesystem::filesystem_error is thrown.
void writeAtomically(const std::filesystem::path& path, std::string_view bytes);

// Whether `name` may be used as one path segment below a folder: not empty, no "/" or "\",
// no "..", no NUL byte, and not hidden (a leading ".", which also covers "." itself).
bool isSafeName(std::string_view name);

// `folder` with the segments appended, or nothing when any segment is not a safe name.
[[nodiscard]] std::optional<std::filesystem::path> join(const std::filesystem::path& folder,
                                                        std::initializer_list<std::string_view> segments);

} // namespace morvu::Files
