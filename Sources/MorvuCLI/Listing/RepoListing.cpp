/*
 * Holds RepoListing's own helpers and the Metadata helpers shared by the layout readers.
 * Repository-relative paths are resolved below the root one piece at a time, and lookups and
 * listings report failure as absence rather than throwing. read dispatches to each layout's
 * reader, and overridden finds which platforms any own-layout file gives a member. The demo
 * account's password is taken from the environment before the repository.
 */
#include "MorvuCLI/Listing/RepoListing.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <system_error>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Files.h"
#include "MorvuCLI/Listing/FastlaneLayout.h"
#include "MorvuCLI/Listing/JsonLayout.h"
#include "MorvuCLI/Listing/OwnLayout.h"

namespace morvu {

namespace fs = std::filesystem;

bool RepoListing::isEmpty() const {
    return texts.empty() && !defaults && !copyright && !contentRights && !review && !release && testNotes.empty() &&
           !whatsNewPage;
}

std::map<std::string, LocaleText> RepoListing::resolved(const std::vector<std::string>& adding) const {
    // Without defaults the stored texts come back unchanged and `adding` is ignored.
    if (!defaults) return texts;
    std::set<std::string> locales(adding.begin(), adding.end());
    for (const auto& [locale, text] : texts) locales.insert(locale);
    std::map<std::string, LocaleText> out;
    for (const auto& locale : locales) {
        auto own = texts.find(locale);
        // Each language's own text is laid over the defaults. A language only in `adding` starts
        // from a LocaleText built from its locale alone, so it gets the defaults.
        LocaleText text = own != texts.end() ? own->second : LocaleText(locale);
        out.emplace(locale, text.over(*defaults));
    }
    return out;
}

namespace Metadata {

bool isPlatform(std::string_view word) {
    return std::find(platforms.begin(), platforms.end(), word) != platforms.end();
}

std::optional<fs::path> located(const fs::path& root, std::string_view path) {
    fs::path out = root;
    for (;;) {
        // Each "/"-separated piece is joined separately so Files::join judges every component. For
        // example, "metadata/listing/en-US.json" takes three joins, and any refused piece gives
        // none.
        auto slash = path.find('/');
        auto joined = Files::join(out, {path.substr(0, slash)});
        if (!joined) return std::nullopt;
        out = std::move(*joined);
        if (slash == std::string_view::npos) return out;
        path.remove_prefix(slash + 1);
    }
}

bool existsAt(const fs::path& root, std::string_view path) {
    auto where = located(root, path);
    std::error_code ignored;
    return where && fs::exists(*where, ignored);
}

bool isFolderAt(const fs::path& root, std::string_view path) {
    auto where = located(root, path);
    std::error_code ignored;
    return where && fs::is_directory(*where, ignored);
}

std::vector<std::string> entryNames(const fs::path& root, std::string_view folder) {
    std::vector<std::string> out;
    auto where = located(root, folder);
    if (!where) return out;
    std::error_code error;
    // A read error ends the listing quietly with the names gathered so far, and a missing folder
    // gives none. Names come in directory order, unsorted.
    for (fs::directory_iterator it(*where, error), end; !error && it != end; it.increment(error))
        out.push_back(it->path().filename().string());
    return out;
}

std::string versionFolder(std::string_view parent, std::string_view version) {
    if (!Files::isSafeName(version))
        throw CLIError(CLIError::Kind::failed, "The version \"" + std::string(version) + "\" can't name a folder in " +
                                                   std::string(parent) + "/.");
    return std::string(parent) + "/" + std::string(version);
}

RepoListing read(MetadataLayout layout, const fs::path& root, const std::optional<std::string>& version,
                 const std::optional<std::string>& platform) {
    switch (layout) {
    case MetadataLayout::morvu: return readMorvu(root, version, platform);
    case MetadataLayout::fastlane: return readFastlane(root);
    case MetadataLayout::json: return readJSON(root, version);
    }
    // Only reached for a value outside the enum, which is then read as the own layout.
    return readMorvu(root, version, platform);
}

std::vector<std::string> overridden(const fs::path& root, const std::optional<std::string>& version) {
    std::vector<std::string> folders{"metadata", "metadata/listing"};
    // An unsafe version is skipped here rather than passed to versionFolder, which would throw.
    if (version && Files::isSafeName(*version)) folders.push_back(versionFolder("metadata/releases", *version));

    std::set<std::string_view> noted;
    for (const auto& folder : folders) {
        for (const auto& name : entryNames(root, folder)) {
            if (name.size() < 5 || name.compare(name.size() - 5, 5, ".json") != 0) continue;
            auto file = located(root, folder + "/" + name);
            if (!file) continue;
            std::optional<Json> object;
            try {
                object = JsonText::tryParse(Files::read(*file));
            } catch (const fs::filesystem_error&) {
                continue;
            }
            if (!object || !object->is_object()) continue;
            for (auto platform : platforms) {
                auto member = object->find(std::string(platform));
                // A platform counts only when some top-level JSON object in these folders has its
                // member as an object.
                if (member != object->end() && member->is_object()) noted.insert(platform);
            }
        }
    }
    std::vector<std::string> out;
    // The result follows the order of `platforms` and names each platform once, whatever order the
    // files were found in.
    for (auto platform : platforms)
        if (noted.count(platform)) out.emplace_back(platform);
    return out;
}

std::optional<std::string> demoPassword() {
    const char* value = std::getenv(std::string(demoPasswordVariable).c_str());
    // An empty variable counts as unset.
    if (value && *value) return std::string(value);
    return std::nullopt;
}

std::optional<std::string> demoPassword(const RepoListing& listing) {
    // The environment variable wins over any password read from the repository.
    if (auto fromEnvironment = demoPassword()) return fromEnvironment;
    return listing.demoPassword;
}

std::optional<std::string> trackedPasswordFile(const RepoListing& listing, const fs::path& root) {
    if (!listing.demoPasswordFile) return std::nullopt;
    // The path is returned only when the git ls-files --error-unmatch call succeeds, which it
    // doesn't for a path git doesn't track.
    if (!git({"ls-files", "--error-unmatch", "--", *listing.demoPasswordFile}, root)) return std::nullopt;
    return listing.demoPasswordFile;
}

std::string trackedPasswordWarning(std::string_view path) {
    return std::string(path) + " holds the demo account's password and git tracks it, so it's in the repo's history: " +
           std::string(demoPasswordVariable) + " where morvu runs keeps it out.";
}

} // namespace Metadata
} // namespace morvu
