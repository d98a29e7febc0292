#include "MorvuCLI/Assets/FolderTidy.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <map>
#include <system_error>
#include <utility>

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

// The display folders of one language as the plan leaves them: each folder's items by name, with
// where each item lies now (the contents never change on the way, only where they lie).
class Language {
public:
    explicit Language(fs::path folder) : folder_(std::move(folder)) {}

    bool has(const std::string& name) const {
        auto found = folders_.find(name);
        return found != folders_.end() ? found->second.has_value() : present(folder_ / name);
    }

    // The items of a folder that is there, hidden ones too, junk left out. A failure to list is thrown.
    std::map<std::string, fs::path>& items(const std::string& name) {
        auto found = folders_.find(name);
        if (found == folders_.end()) {
            std::map<std::string, fs::path> listed;
            for (auto& item : names(folder_ / name, true)) listed.emplace(item, folder_ / name / item);
            found = folders_.emplace(name, std::move(listed)).first;
        }
        return *found->second;
    }

    void renamed(const std::string& from, const std::string& to) {
        auto moved = std::move(items(from));
        folders_[to] = std::move(moved);
        folders_[from] = std::nullopt;
    }

    void removed(const std::string& name) { folders_[name] = std::nullopt; }

private:
    fs::path folder_;
    std::map<std::string, std::optional<std::map<std::string, fs::path>>> folders_;
};

// The planning of one kind: the lines, steps and moves gathered as the language folders are read.
class Planner {
public:
    Planner(AssetKind kind, const fs::path& root, const AssetCatalog& catalog, bool ids)
        : root_(root), kindFolder_(AssetKinds::pullFolder(kind)), displays_(catalog[kind]), ids_(ids) {
        plan_.kind = kind;
    }

    TidyPlan run() {
        for (const auto& language : languages(root_ / kindFolder_)) {
            const fs::path folder = root_ / kindFolder_ / language;
            if (passedOver(folder)) continue;
            Language model(folder);
            // Listed once, before anything in the language is to move.
            for (const auto& entry : entries(folder))
                if (entry.isFolder) display(language, model, entry.url.filename().string());
        }
        return std::move(plan_);
    }

private:
    // Whether the path leads out of the root; if so it is named, once.
    bool passedOver(const fs::path& path) {
        auto out = Files::wayOut(root_, path);
        if (!out) return false;
        const std::string name = out->lexically_relative(root_).generic_string();
        if (std::find(plan_.leadingOut.begin(), plan_.leadingOut.end(), name) == plan_.leadingOut.end())
            plan_.leadingOut.push_back(name);
        return true;
    }

    void moved(const std::string& language, const std::string& oldName, const std::string& newName,
               const std::string& item) {
        if (item.starts_with(".")) return;
        plan_.moves[language + "/" + oldName + "/" + item] = language + "/" + newName + "/" + item;
    }

    void display(const std::string& language, Language& model, const std::string& oldName) {
        auto display = displays_.named(oldName);
        if (!display) return;
        if (isNamedByGroup(oldName, *display) == ids_) return;
        auto newName = rightName(*display, ids_);
        if (!newName || *newName == oldName) return;

        const fs::path languageFolder = root_ / kindFolder_ / language;
        const fs::path oldFolder = languageFolder / oldName, newFolder = languageFolder / *newName;
        const std::string from = kindFolder_ + "/" + language + "/" + oldName;
        const std::string to = kindFolder_ + "/" + language + "/" + *newName;
        if (passedOver(oldFolder)) return;
        const bool there = model.has(*newName);
        if (there && passedOver(newFolder)) return;
        std::error_code error;
        // On a file system that ignores letter case both names may be one folder: it stays.
        if (present(newFolder) && fs::equivalent(oldFolder, newFolder, error)) return;

        if (!there) {
            for (const auto& [item, now] : model.items(oldName)) {
                plan_.files[now.lexically_normal()] = (newFolder / item).lexically_normal();
                moved(language, oldName, *newName, item);
            }
            model.renamed(oldName, *newName);
            plan_.steps.push_back({TidyStep::Action::rename, oldFolder, newFolder});
            plan_.tidied.renamed.push_back(from + " → " + *newName);
            return;
        }

        // Hidden items too: a hidden file may be all that someone kept there.
        auto& source = model.items(oldName);
        auto& target = model.items(*newName);
        std::vector<std::string> differing;
        bool keptBack = false; // an item that leads out stays, and so does its folder
        for (auto it = source.begin(); it != source.end();) {
            const auto& [item, now] = *it;
            const fs::path at = oldFolder / item, into = newFolder / item;
            auto counterpart = target.find(item);
            if (passedOver(at)) {
                keptBack = true;
                ++it;
                continue;
            }
            if (counterpart == target.end()) {
                plan_.steps.push_back({TidyStep::Action::rename, at, into});
                plan_.files[now.lexically_normal()] = into.lexically_normal();
                target.emplace(item, now);
            } else if (sameContents(now, counterpart->second)) {
                plan_.steps.push_back({TidyStep::Action::remove, at, {}});
                plan_.files[now.lexically_normal()] = std::nullopt;
            } else {
                differing.push_back(item);
                ++it;
                continue;
            }
            moved(language, oldName, *newName, item);
            it = source.erase(it);
        }
        if (!differing.empty()) {
            sortNaturally(differing);
            plan_.tidied.left.push_back(from + " and " + to + " both have " + Format::list(differing, false) +
                                        ", different files: left in " + from + " for you to keep one");
        } else if (!keptBack) {
            plan_.steps.push_back({TidyStep::Action::remove, oldFolder, {}}); // nothing but junk is left in it
            model.removed(oldName);
            plan_.tidied.merged.push_back(from + " → " + *newName);
        }
    }

    const fs::path& root_;
    std::string kindFolder_;
    AssetDisplays displays_;
    bool ids_;
    TidyPlan plan_;
};

// Whether the scan lists a language's file at `a` before the one at `b` (paths below the language
// folder): part by part in natural order, names that compare equal by code points.
bool listedBefore(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] == b[i]) continue;
        if (naturalLess(a[i], b[i])) return true;
        if (naturalLess(b[i], a[i])) return false;
        return a[i] < b[i];
    }
    return a.size() < b.size();
}

std::vector<std::string> parts(const fs::path& path) {
    std::vector<std::string> out;
    for (const auto& part : path) out.push_back(part.string());
    return out;
}

} // namespace tidying

TidyPlan planTidy(AssetKind kind, const fs::path& root, const AssetCatalog& catalog, bool ids) {
    return tidying::Planner(kind, root, catalog, ids).run();
}

void tidy(const TidyPlan& plan, const fs::path& root) {
    for (const auto& step : plan.steps) {
        // Judged again: the folders may have changed since the plan was made.
        if (auto out = Files::wayOut(root, step.from)) throw Files::WriteError(Files::WriteStep::target, *out, EPERM);
        if (step.action == TidyStep::Action::remove) {
            fs::remove_all(step.from);
            continue;
        }
        if (auto out = Files::wayOut(root, step.to)) throw Files::WriteError(Files::WriteStep::target, *out, EPERM);
        if (tidying::present(step.to))
            throw fs::filesystem_error("cannot move", step.from, step.to, std::make_error_code(std::errc::file_exists));
        fs::rename(step.from, step.to);
    }
    Frames::moved(plan.moves, plan.kind, root);
}

std::string leadsOut(std::string_view path) { return std::string(path) + " leads out of the repo, so it's left as it is"; }

void orderAsTidied(AssetSet& set, const TidyPlan& plan, const fs::path& root) {
    if (set.kind != plan.kind) return;
    auto after = [&](const AssetFile& file) { return plan.files.find(file.url.lexically_normal()); };
    if (std::none_of(set.files.begin(), set.files.end(),
                     [&](const AssetFile& file) { return after(file) != plan.files.end(); }))
        return;

    const fs::path language = (root / AssetKinds::pullFolder(plan.kind) / set.locale).lexically_normal();
    std::vector<std::pair<std::vector<std::string>, AssetFile>> listed;
    for (auto& file : set.files) {
        fs::path at = file.url.lexically_normal();
        if (auto found = after(file); found != plan.files.end()) {
            if (!found->second) continue; // removed as a copy of the file that stays
            at = *found->second;
        }
        listed.emplace_back(tidying::parts(at.lexically_relative(language)), std::move(file));
    }
    std::stable_sort(listed.begin(), listed.end(),
                     [](const auto& a, const auto& b) { return tidying::listedBefore(a.first, b.first); });
    set.files.clear();
    for (auto& [key, file] : listed) set.files.push_back(std::move(file));
}

void moveAsTidied(AssetSet& set, const TidyPlan& plan) {
    if (set.kind != plan.kind) return;
    for (auto& file : set.files)
        if (auto found = plan.files.find(file.url.lexically_normal()); found != plan.files.end() && found->second)
            file.url = *found->second;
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
        if (!named || named->group != display.group) continue;
        if (Files::wayOut(root, entry.url)) continue; // never a folder to write in
        candidates.push_back(std::move(name));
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
