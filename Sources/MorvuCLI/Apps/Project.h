#pragma once
// The repository the tool runs in: where its root is, and which app it was linked to through
// the link file morvu.json.
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Core/Fields.h"
#include "MorvuCLI/Core/FileLock.h"

namespace morvu {

// The content of morvu.json.
struct ProjectLink {
    std::int64_t appId = 0;
    std::string bundleId;
    // "names" or "ids"; not set means "names". Stored under the key "screenshotFolders".
    std::optional<std::string> assetFolders;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"appId", &ProjectLink::appId},
            Field{"bundleId", &ProjectLink::bundleId},
            Field{"screenshotFolders", &ProjectLink::assetFolders},
        };
    }

    bool operator==(const ProjectLink&) const = default;

    // Whether the asset folders under metadata/ are named by Apple's placement group IDs.
    // Throws CLIError (failed) when screenshotFolders holds any other word.
    bool assetFolderIDs() const;
};

namespace Project {

inline constexpr std::string_view fileName = "morvu.json";

// Folders that walks of the repository never enter: dependencies, build products, the tool's
// own metadata/. Compared exactly.
inline constexpr std::array<std::string_view, 9> skipped{
    "Pods", "Carthage", "build", "DerivedData", "node_modules", ".build", ".git", "fastlane", "metadata"};

struct FoundLink {
    ProjectLink link;
    std::filesystem::path file;
};

// The nearest folder from `folder` upwards holding a ".git" entry (a folder, or the file of a
// worktree), or `folder` itself, unchanged, when none does.
std::filesystem::path root(const std::filesystem::path& folder);

// The nearest morvu.json from `folder` upwards, also above the repository's root; anything of
// that name counts (a folder, a dead link). Throws CLIError (failed) naming the file when it
// cannot be read as a link: also when it is no regular file (a FIFO, a device) or over 1 MiB.
std::optional<FoundLink> link(const std::filesystem::path& folder);

// The exact bytes of morvu.json for a link.
std::string fileContent(const ProjectLink& link);

// How long a change of morvu.json waits, in all, for another command changing the same file and
// for another program holding its folder. Such a change takes a moment; a holder that keeps the
// file longer is stuck.
inline constexpr std::chrono::seconds changePatience{10};

// The lock a command holds on morvu.json at `file` from before it reads the file until it has
// written it back, so that link and config run at once never build on the same old content and
// undo each other's change. Nothing at the path yet needs no lock.
struct ChangeLock {
    Files::FileLock lock;
    // Where the file couldn't be locked at all (a file system without locks): the "! " line that
    // says so. The change goes ahead, as it did before there was a lock, rather than leave such
    // a repository with no way to link it.
    std::optional<std::string> warning;
    // The end of the change's one bound, changePatience from the start of the wait for this
    // lock: the write that ends the change waits for its folder no later than this.
    Clock::Ticks deadline;
};

// Takes the change lock of morvu.json at `file`. Throws CLIError (failed) naming the file when
// another holder keeps it for the whole of changePatience: nothing may be written then.
ChangeLock lockForChange(const std::filesystem::path& file);

// Writes morvu.json in `folder` whole or not at all and gives its path, through
// Files::writeInRepository with `folder` as the root: a morvu.json that is a link is written
// through only to a regular file inside `folder`. A morvu.json the user may not write (one made
// read-only) is not replaced either. The file system's error (std::filesystem::filesystem_error:
// EACCES for a file the user may not write, EPERM for a link leading elsewhere) passes up
// unchanged. `lockDeadline` is the ChangeLock's, which the wait for the folder's lock keeps to.
std::filesystem::path write(const ProjectLink& link, const std::filesystem::path& folder,
                            std::optional<Clock::Ticks> lockDeadline = std::nullopt);

} // namespace Project
} // namespace morvu
