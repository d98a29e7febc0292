#include "MorvuCLI/Assets/FolderTidy.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <system_error>

#include "MorvuCLI/Assets/AssetScan.h" // Assets::entries
#include "MorvuCLI/Assets/NaturalOrder.h"
#include "MorvuCLI/Assets/PosterFrames.h"
#include "MorvuCLI/Core/Files.h"
#include "MorvuCLI/Core/LocaleName.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Words.h"

namespace morvu::Assets {
namespace fs = std::filesystem;

namespace tidying {

// The one kind of item that is junk: Finder's view settings, never worth keeping apart.
bool isJunk(std::string_view name) { return name == ".DS_Store"; }

// The names of a folder, sorted by code points, without junk. A failure to list is thrown.
std::vector<std::string> names(const fs::path& folder, bool withHidden) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (isJunk(name) || (!withHidden && name.starts_with("."))) continue;
        found.push_back(std::move(name));
    }
    std::sort(found.begin(), found.end());
    return found;
}

bool sameBytes(const fs::path& a, const fs::path& b) {
    std::error_code error;
    auto size = fs::file_size(a, error);
    if (error || size != fs::file_size(b, error) || error) return false;
    std::ifstream left(a, std::ios::binary), right(b, std::ios::binary);
    if (!left || !right) return false;
    std::vector<char> x(1 << 16), y(1 << 16);
    while (left && right) {
        left.read(x.data(), static_cast<std::streamsize>(x.size()));
        right.read(y.data(), static_cast<std::streamsize>(y.size()));
        if (left.gcount() != right.gcount()) return false;
        if (!std::equal(x.begin(), x.begin() + left.gcount(), y.begin())) return false;
    }
    return left.eof() && right.eof();
}

// Whether two items hold the same: files byte for byte, links by their target, folders as whole
// trees (hidden items included, junk aside). Anything that can't be read counts as different, so
// that nothing is deleted on a guess.
bool sameContents(const fs::path& a, const fs::path& b) {
    std::error_code error;
    auto left = fs::symlink_status(a, error);
    if (error) return false;
    auto right = fs::symlink_status(b, error);
    if (error || left.type() != right.type()) return false;
    switch (left.type()) {
    case fs::file_type::regular:
        return sameBytes(a, b);
    case fs::file_type::symlink: {
        auto x = fs::read_symlink(a, error);
        if (error) return false;
        auto y = fs::read_symlink(b, error);
        return !error && x == y;
    }
    case fs::file_type::directory: {
        try {
            auto mine = names(a, true);
            if (mine != names(b, true)) return false;
            return std::all_of(mine.begin(), mine.end(),
                               [&](const std::string& name) { return sameContents(a / name, b / name); });
        } catch (const fs::filesystem_error&) {
            return false;
        }
    }
    default:
        return false;
    }
}

bool present(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// The name a display's folder is to have, when it is one safe path segment.
std::optional<std::string> rightName(const AssetDisplay& display, bool ids) {
    std::string name = ids ? display.group : display.folderName();
    if (!Files::isSafeName(name)) return std::nullopt;
    return name;
}

bool isNamedByGroup(std::string_view folder, const AssetDisplay& display) {
    return Unicode::equalsCaseless(folder, display.group);
}

// The language folders of a kind folder: names of the locale shape, in code-point order.
std::vector<std::string> languages(const fs::path& kindFolder) {
    std::vector<std::string> found;
    std::error_code error;
    for (fs::directory_iterator it(kindFolder, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        if (isLocaleName(name)) found.push_back(std::move(name));
    }
    std::sort(found.begin(), found.end());
    return found;
}

struct Merge {
    const fs::path& oldFolder;
    const fs::path& newFolder;
    std::string language, oldName, newName;
    std::map<std::string, std::string>& moves;
    std::vector<std::string> differing;

    void moved(const std::string& item) {
        if (item.starts_with(".")) return;
        moves[language + "/" + oldName + "/" + item] = language + "/" + newName + "/" + item;
    }

    void run() {
        // Hidden items too: a hidden file may be all that someone kept there.
        for (const auto& item : names(oldFolder, true)) {
            fs::path from = oldFolder / item, to = newFolder / item;
            if (!present(to)) {
                fs::rename(from, to);
                moved(item);
            } else if (sameContents(from, to)) {
                fs::remove_all(from);
                moved(item);
            } else {
                differing.push_back(item);
            }
        }
    }
};

} // namespace tidying

Tidied tidyFolders(AssetKind kind, const fs::path& root, const AssetCatalog& catalog, bool ids) {
    using namespace tidying;
    Tidied tidied;
    std::map<std::string, std::string> moves;
    const std::string kindFolder = AssetKinds::pullFolder(kind);
    const AssetDisplays displays = catalog[kind];

    for (const auto& language : languages(root / kindFolder)) {
        const fs::path languageFolder = root / kindFolder / language;
        for (const auto& entry : entries(languageFolder)) {
            if (!entry.isFolder) continue;
            const std::string oldName = entry.url.filename().string();
            auto display = displays.named(oldName);
            if (!display) continue;
            bool byGroup = isNamedByGroup(oldName, *display);
            if (byGroup == ids) continue;
            auto newName = rightName(*display, ids);
            if (!newName || *newName == oldName) continue;

            const fs::path oldFolder = languageFolder / oldName, newFolder = languageFolder / *newName;
            const std::string from = kindFolder + "/" + language + "/" + oldName;
            const std::string to = kindFolder + "/" + language + "/" + *newName;
            std::error_code error;
            // On a file system that ignores letter case both names may be one folder: it stays.
            if (present(newFolder) && fs::equivalent(oldFolder, newFolder, error)) continue;

            if (!present(newFolder)) {
                auto items = names(oldFolder, false);
                fs::rename(oldFolder, newFolder);
                for (const auto& item : items) moves[language + "/" + oldName + "/" + item] = language + "/" + *newName + "/" + item;
                tidied.renamed.push_back(from + " → " + *newName);
                continue;
            }
            Merge merge{oldFolder, newFolder, language, oldName, *newName, moves, {}};
            merge.run();
            if (merge.differing.empty()) {
                fs::remove_all(oldFolder); // nothing but junk is left in it
                tidied.merged.push_back(from + " → " + *newName);
            } else {
                sortNaturally(merge.differing);
                tidied.left.push_back(from + " and " + to + " both have " + Format::list(merge.differing, false) +
                                      ", different files: left in " + from + " for you to keep one");
            }
        }
    }
    Frames::moved(moves, kind, root);
    return tidied;
}

std::optional<std::string> folder(const AssetDisplay& display, AssetKind kind, std::string_view locale,
                                  const fs::path& root, const AssetCatalog& catalog, bool ids) {
    using namespace tidying;
    if (!Files::isSafeName(locale)) return std::nullopt;
    const std::string kindFolder = AssetKinds::pullFolder(kind);
    const AssetDisplays displays = catalog[kind];
    std::vector<std::string> candidates;
    for (const auto& entry : entries(root / kindFolder / std::string(locale))) {
        if (!entry.isFolder) continue;
        std::string name = entry.url.filename().string();
        auto named = displays.named(name);
        if (named && named->group == display.group) candidates.push_back(std::move(name));
    }
    std::optional<std::string> picked;
    for (const auto& name : candidates) {
        if (isNamedByGroup(name, display) == ids) {
            picked = name;
            break;
        }
    }
    if (!picked && !candidates.empty()) picked = candidates.front();
    if (!picked) picked = rightName(display, ids);
    if (!picked) return std::nullopt;
    return kindFolder + "/" + std::string(locale) + "/" + *picked;
}

} // namespace morvu::Assets
