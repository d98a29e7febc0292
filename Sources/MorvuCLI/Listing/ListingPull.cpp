#include "MorvuCLI/Listing/ListingPull.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string_view>
#include <system_error>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Files.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Listing/RepoListing.h"
#include "MorvuCLI/Versions/VersionsRead.h"

namespace morvu::ListingPull {
namespace detail {

namespace fs = std::filesystem;

// What a pull does with one of the writer's files.
enum class Verdict { write, unchanged, conflicting };

// The file as it stands beside the content the pull would give it, its text read as a push reads
// it (without a leading byte-order mark) and compared as a push compares it (canonically equal
// text is the same text). A file that isn't there is written; one that is there but can't be read
// as UTF-8 text (a folder, a FIFO, a dead link, another encoding) counts as saying something
// else, so only a forced pull writes over it.
Verdict classify(const fs::path& file, const std::string& path, const std::string& fresh) {
    std::string existing;
    try {
        existing = Files::readUserText(file, path);
    } catch (const CLIError&) {
        return Verdict::conflicting; // not a regular file
    } catch (const fs::filesystem_error& error) {
        std::error_code ignored;
        const bool nothingThere = error.code() == std::errc::no_such_file_or_directory &&
                                  !fs::exists(fs::symlink_status(file, ignored));
        return nothingThere ? Verdict::write : Verdict::conflicting;
    }
    if (existing == fresh) return Verdict::unchanged;
    if (!Unicode::isValidUtf8(existing)) return Verdict::conflicting;
    if (unicodeEqual(existing, fresh)) return Verdict::unchanged;
    if (Metadata::saysOtherwise(existing, fresh)) return Verdict::conflicting;
    return Verdict::write;
}

// What a pull does with a file the layout would leave without content.
enum class Removal { none, remove, conflicting };

// A file that holds what App Store Connect now leaves empty, judged before anything is touched.
// Nothing there: nothing to do. Removing is writing, so it must stay inside the repository: a
// folder of its path or a link at it that leads out (or nowhere) ends the pull, as writing there
// would, and so does a folder standing at it when the pull is forced, since no folder is ever
// removed. Then what it says decides: nothing at all, and it goes without force, as a new file
// comes; anything else, or what can't be read as UTF-8 text, says otherwise.
Removal judge(const fs::path& root, const std::string& path, const fs::path& file, bool force) {
    std::error_code error;
    const auto status = fs::symlink_status(file, error);
    if (!fs::exists(status)) return Removal::none;
    if (Files::wayOut(root, file)) throw Files::WriteError(Files::WriteStep::target, file, EPERM);
    if (fs::is_directory(file, error)) {
        if (force) throw Files::WriteError(Files::WriteStep::target, file, EISDIR);
        return Removal::conflicting;
    }
    std::string existing;
    try {
        existing = Files::readUserText(file, path);
    } catch (const std::exception&) {
        return Removal::conflicting; // unreadable, or not a regular file
    }
    if (!Unicode::isValidUtf8(existing) || !Metadata::saysNothing(path, existing)) return Removal::conflicting;
    return Removal::remove;
}

// The first folder on the way to the repository-relative `path` that stands as something other
// than a folder (a file, a link to one): the file can't be written there, forced or not, and what
// stands there is the user's. Nothing when every folder that exists is one, as far as what is
// missing, which the pull makes; a link that leads nowhere is left to the writer's own refusal.
std::optional<std::string> notAFolder(const fs::path& root, std::string_view path) {
    const auto lastSlash = path.rfind('/');
    if (lastSlash == std::string_view::npos) return std::nullopt;
    const std::string_view folders = path.substr(0, lastSlash);
    for (std::size_t from = 0;;) {
        const auto slash = folders.find('/', from);
        const std::string folder(folders.substr(0, slash));
        std::error_code error;
        const auto status = fs::status(root / folder, error);
        if (!fs::exists(status)) return std::nullopt;
        if (!fs::is_directory(status)) return folder;
        if (slash == std::string_view::npos) return std::nullopt;
        from = slash + 1;
    }
}

// Makes the missing folders of the repository-relative `path`'s parent one at a time, each only
// where it stays inside the repository: a folder that is a link leading out is refused before
// anything is made behind it.
void makeFolders(const fs::path& root, std::string_view path, const fs::path& file) {
    fs::path at = root;
    const auto lastSlash = path.rfind('/');
    std::string_view rest = lastSlash == std::string_view::npos ? std::string_view() : path.substr(0, lastSlash);
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        at /= std::string(rest.substr(0, slash));
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        std::error_code error;
        if (!fs::exists(fs::symlink_status(at, error))) fs::create_directory(at);
        if (Files::wayOut(root, at)) throw Files::WriteError(Files::WriteStep::target, file, EPERM);
        if (!fs::is_directory(at, error)) throw Files::WriteError(Files::WriteStep::create, file, ENOTDIR);
    }
}

// The app's first platform is the first of the platform words with a version in the listing.
bool isFirstPlatform(const StoreListing& listing, std::string_view platform) {
    for (auto word : Metadata::platforms) {
        const bool held = std::any_of(listing.versions.begin(), listing.versions.end(),
                                      [word](const StoreVersion& version) { return version.platform == word; });
        if (held) return word == platform;
    }
    return false;
}

ReleaseSettings releaseSettings(const StoreVersion& version) {
    ReleaseSettings settings;
    settings.releaseType = version.releaseType;
    settings.earliestReleaseDate = version.earliestReleaseDate;
    settings.phased = version.phased.has_value();
    if (version.build) settings.build = version.build->number;
    return settings;
}

fs::path place(const fs::path& root, const std::string& path) {
    auto where = Metadata::located(root, path);
    if (!where) throw CLIError(CLIError::Kind::failed, path + " can't be a file in the repository.");
    return *where;
}

} // namespace detail

Metadata::VersionListing of(const StoreListing& listing, const StoreVersion& pulled, bool appReviewInfo) {
    Metadata::VersionListing out;
    out.version = pulled.version;
    out.platform = pulled.platform;
    out.firstPlatform = detail::isFirstPlatform(listing, pulled.platform);
    for (auto& [locale, text] : listing.texts(pulled)) out.texts.push_back(text);
    out.copyright = pulled.copyright;
    if (pulled.review) out.review = ReviewInfo(*pulled.review);
    out.release = detail::releaseSettings(pulled);
    out.contentRights = listing.rights();
    out.appReviewInfo = appReviewInfo;
    return out;
}

Written write(MetadataLayout layout, const std::filesystem::path& root, const Metadata::VersionListing& listing,
              bool force) {
    using detail::place;
    using detail::Verdict;
    const auto files = Metadata::files(layout, root, listing); // sorted by path

    std::vector<std::string> toWrite;
    std::vector<std::string> conflicting;
    std::int64_t unchanged = 0;
    for (const auto& [path, content] : files) {
        // No force would help here, and the user's file must stay: said at once.
        if (auto blocking = detail::notAFolder(root, path))
            throw CLIError(CLIError::Kind::failed, *blocking + " isn't a folder, so " + path +
                                                       " can't be written there and nothing was written.");
        switch (detail::classify(place(root, path), path, content)) {
        case Verdict::write: toWrite.push_back(path); break;
        case Verdict::unchanged: ++unchanged; break;
        case Verdict::conflicting: conflicting.push_back(path); break;
        }
    }

    // A file kept for what App Store Connect now leaves empty would be pushed back: it goes too.
    std::vector<std::string> toRemove;
    std::vector<std::string> conflictingToRemove;
    for (const auto& path : Metadata::dropped(layout, root, listing)) {
        switch (detail::judge(root, path, place(root, path), force)) {
        case detail::Removal::none: break;
        case detail::Removal::remove: toRemove.push_back(path); break;
        case detail::Removal::conflicting: conflictingToRemove.push_back(path); break;
        }
    }

    if ((!conflicting.empty() || !conflictingToRemove.empty()) && !force) {
        std::vector<std::string> named = conflicting;
        named.insert(named.end(), conflictingToRemove.begin(), conflictingToRemove.end());
        std::sort(named.begin(), named.end());
        throw CLIError::notWritten(Format::count(static_cast<std::int64_t>(named.size()), "file says", "files say") +
                                       " something other than App Store Connect does",
                                   named);
    }

    std::vector<std::string> order = toWrite;
    order.insert(order.end(), conflicting.begin(), conflicting.end());
    for (const auto& path : order) {
        const std::filesystem::path file = place(root, path);
        detail::makeFolders(root, path, file);
        Files::writeInRepository(root, file, files.at(path));
    }

    toRemove.insert(toRemove.end(), conflictingToRemove.begin(), conflictingToRemove.end());
    std::sort(toRemove.begin(), toRemove.end());
    for (const auto& path : toRemove) {
        const std::filesystem::path file = place(root, path);
        // Judged inside the repository above; a folder changed since is never followed out.
        if (Files::wayOut(root, file)) throw Files::WriteError(Files::WriteStep::target, file, EPERM);
        std::filesystem::remove(file);
    }
    return Written{std::move(order), unchanged, std::move(toRemove)};
}

} // namespace morvu::ListingPull
