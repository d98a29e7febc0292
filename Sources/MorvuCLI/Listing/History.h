#pragma once
// What git knows about the repository holding the listing files: whether it tracks a file, and
// when each file last changed. Read only: nothing here changes the repository.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"

namespace morvu::Metadata {

// git run in `root` with the arguments, read-only and with the repository's own fsmonitor hook
// turned off; paths beyond ASCII come out unescaped. Gives standard output (invalid UTF-8
// replaced by U+FFFD), or nothing when git can't be started or exits with another status than 0.
// Never throws, prints nothing.
std::optional<std::string> git(const std::vector<std::string>& arguments, const std::filesystem::path& root);

// When each file under the repository-relative folders or files `under` last changed: the
// committer time of the newest commit touching it, or `now` for a file with changes not yet
// committed (new, modified, staged or deleted). Keys are paths as git prints them, relative to
// the repository's top folder with "/" between folders. Nothing when git gives no history (git
// missing, no repository, no commit yet); an empty map when no commit touched `under`.
std::optional<std::map<std::string, Moment>> lastChanged(const std::vector<std::string>& under,
                                                         const std::filesystem::path& root, Moment now);

} // namespace morvu::Metadata
