/*
 * Pulls App Store Connect's assets for one version into the repository. `pull` fetches the shown
 * assets while the catalog is fetched in parallel. It then reads the pulled and frames records,
 * plans the folder tidy without taking it, and scans the local sets. `walk` compares each shown
 * display with the local files, giving the displays to write, the differences and the notes.
 * Unless forced, any difference refuses the pull before anything changes. Otherwise the tidy is
 * taken and the walk repeated, then `download` fetches into a temporary folder, `place` copies the
 * files into the display folders, and `record` writes the pulled and frames files. `answer` turns
 * the outcome into lines.
 */
#include "MorvuCLI/Assets/AssetPull.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <future>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include "MorvuCLI/Apps/Project.h"
#include "MorvuCLI/Assets/AssetsPaths.h"
#include "MorvuCLI/Assets/CatalogRequest.h"
#include "MorvuCLI/Assets/FolderTidy.h"
#include "MorvuCLI/Assets/PosterFrames.h"
#include "MorvuCLI/Assets/PullDifferences.h"
#include "MorvuCLI/Assets/PullText.h"
#include "MorvuCLI/Assets/PulledFile.h"
#include "MorvuCLI/Assets/VideoProbe.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Files.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Service/Retry.h"
#include "MorvuCLI/Terminal/Columns.h"

namespace morvu::AssetPull {

namespace fs = std::filesystem;

namespace pull_detail {

// The path of a download address: what follows the host, up to a query or fragment.
std::string_view addressPath(std::string_view url) {
    if (auto scheme = url.find("://"); scheme != std::string_view::npos) {
        url.remove_prefix(scheme + 3);
        auto slash = url.find('/');
        url = slash == std::string_view::npos ? std::string_view() : url.substr(slash);
    }
    if (auto end = url.find_first_of("?#"); end != std::string_view::npos) url = url.substr(0, end);
    return url;
}

// The extension of the address's last path segment, without the dot.
std::string addressExtension(std::string_view url) {
    std::string_view path = addressPath(url);
    // Only the last segment counts, so a dot in a folder name is ignored: "/v1.2/clip" gives
    // "clip" and so no extension.
    if (auto slash = path.rfind('/'); slash != std::string_view::npos) path.remove_prefix(slash + 1);
    auto dot = path.rfind('.');
    if (dot == std::string_view::npos) return "";
    return std::string(path.substr(dot + 1));
}

// Whether the address names a video file by its extension, as a repository file would.
bool addressIsVideo(std::string_view url) { return AssetKinds::isVideo(fs::path(std::string(addressPath(url)))); }

// Names from the service shown to people never carry control characters, and stand inside a
// line: a line break or a tab in one shows as a space.
std::string forPeople(std::string_view text) { return Unicode::onOneLine(text); }

// Makes the repository-relative `folder` below `root` one folder at a time, each only where it
// stays inside the repository: a folder that is a link leading out is refused before anything is
// made behind it.
void makeFolders(const fs::path& root, std::string_view folder) {
    fs::path at = root;
    for (const auto& segment : fs::path(std::string(folder))) {
        at /= segment;
        std::error_code error;
        // `symlink_status` sees a link, even a dangling one, as existing, so no folder is created
        // through it. `create_directory` throws when it fails.
        if (!fs::exists(fs::symlink_status(at, error))) fs::create_directory(at);
        // Checked after each segment, so a segment that leads out stops the walk before anything
        // deeper is made behind it.
        if (Files::wayOut(root, at)) throw Files::WriteError(Files::WriteStep::target, at, EPERM);
        // A plain file already at that name, or a link to something that isn't a folder, fails
        // here.
        if (!fs::is_directory(at, error)) throw Files::WriteError(Files::WriteStep::create, at, ENOTDIR);
    }
}

// Refuses, before anything changes, a pulled or frames file that the pull would write and that
// leads out of the repository (Files::judgeInRepository): the display folders' files then stay.
void judgeWrites(const std::vector<Display>& displays, const std::vector<Assets::TidyPlan>& plans,
                 const fs::path& root) {
    for (const auto& plan : plans) {
        const AssetKind kind = plan.kind;
        const bool writes =
            std::any_of(displays.begin(), displays.end(), [kind](const Display& d) { return d.kind == kind; });
        // The pulled record is written only for kinds with a display to write, so only those kinds
        // are judged.
        if (writes) Files::judgeInRepository(root, root / PulledAssets::path(kind));
        // Screenshots keep no frames file. For the other kinds it is judged also when the tidy
        // only moves files and nothing is written.
        if (kind != AssetKind::screenshots && (writes || !plan.moves.empty()))
            Files::judgeInRepository(root, root / Frames::path(kind));
    }
}

// Takes the planned tidies in order, then says what they did and adds it to the report; whether
// anything moved.
bool takeTidy(const std::vector<Assets::TidyPlan>& plans, const fs::path& root, PullReport& report,
              const Output& output) {
    bool moved = false;
    std::vector<std::string> left;
    for (const auto& plan : plans) {
        // A plan without steps isn't taken, but its renamed, merged and left lines are still
        // reported.
        if (!plan.steps.empty()) {
            Assets::tidy(plan, root);
            moved = true;
        }
        report.renamed.insert(report.renamed.end(), plan.tidied.renamed.begin(), plan.tidied.renamed.end());
        report.merged.insert(report.merged.end(), plan.tidied.merged.begin(), plan.tidied.merged.end());
        left.insert(left.end(), plan.tidied.left.begin(), plan.tidied.left.end());
    }
    for (const auto& line : report.renamed) output.say("Renamed " + forPeople(line));
    for (const auto& line : report.merged) output.say("Merged " + forPeople(line));
    for (const auto& line : left) output.say("! " + forPeople(line));
    report.left.insert(report.left.end(), left.begin(), left.end());
    return moved;
}

// Says each line once, however many times it comes.
struct SaidOnce {
    const Output& output;
    std::set<std::string> said;

    void say(const std::string& line) {
        // `insert` reports false for a line already said, so it isn't said again.
        if (said.insert(line).second) output.say(line);
    }
};

// `number` names the asset's temporary file. It is counted across images and videos together, so
// no two downloads share a name.
struct Unique {
    std::size_t number = 0;
    const ShownAssets::Asset* asset = nullptr;
};

const std::string fastlaneAdvice = "morvu assets pull writes morvu's own layout, metadata/screenshots/<locale>/"
                                   "<display>/, which morvu would then read instead: move fastlane's there first.";

} // namespace pull_detail

std::string downloadedExtension(const ShownAssets::Asset& asset) {
    // Images are always named ".jpg", whatever the address. Videos take the address's extension,
    // lowered ("clip.MOV" gives "mov"), and fall back to "mp4" when there is no address or no
    // extension.
    if (!asset.video) return "jpg";
    if (!asset.url) return "mp4";
    std::string extension = Unicode::asciiLowered(pull_detail::addressExtension(*asset.url));
    return extension.empty() ? "mp4" : extension;
}

std::string numberedName(std::size_t position, const ShownAssets::Asset& asset) {
    char number[32];
    // Numbers count from 1 and are padded to two digits: position 0 gives "01.jpg" and position 11
    // gives "12.mp4". From position 99 on, three digits show.
    std::snprintf(number, sizeof number, "%02zu", position + 1);
    return std::string(number) + "." + downloadedExtension(asset);
}

std::string label(std::string_view locale, std::string_view display, AssetKind kind, bool plurals) {
    std::string out = std::string(locale) + " " + std::string(display);
    // `plurals` adds the kind's plural, e.g. "en-US <display> app previews". It tells kinds apart
    // when several were asked for.
    if (plurals) out += " " + AssetKinds::plural(kind);
    return out;
}

std::string command(std::span<const AssetKind> kinds) {
    // With one kind, that kind's command word: "morvu assets search-results".
    if (kinds.size() >= 2) return "morvu assets";
    return "morvu assets " + std::string(AssetKinds::command(kinds.front()));
}

std::string refusal(std::vector<std::string> differences, std::span<const AssetKind> kinds) {
    // Sorted, so the message doesn't follow the order in which the service listed the displays.
    std::sort(differences.begin(), differences.end());
    std::string text =
        "Your local " + AssetKinds::words(kinds) + " differ from App Store Connect's, so nothing was pulled:";
    for (const auto& line : differences) text += "\n  " + pull_detail::forPeople(line);
    text += "\nTo send yours: " + command(kinds) + " push";
    text += "\nTo take App Store Connect's: " + command(kinds) + " pull --force";
    return text;
}

// Each shown display of a requested kind goes to the first case that fits, in order: a URL is
// missing (not ready), a video address isn't a video (note), no folder is possible (note), the
// folder leads out (left out), the files match (unchanged). Anything else is written. Walking also
// prunes `repo.sets` of files that lead out.
Walk walk(const ShownAssets& shown, const std::vector<AssetKind>& kinds, bool plurals, Repository& repo) {
    using namespace pull_detail;
    Walk out;
    // Whether the path leads out of the repo; if so, where it does is named once.
    auto passedOver = [&](const fs::path& path) {
        // `wayOut` gives the first point that leads out. It is recorded relative to the root, once
        // however often it comes.
        auto way = Files::wayOut(repo.root, path);
        if (!way) return false;
        const std::string name = way->lexically_relative(repo.root).generic_string();
        if (std::find(out.leadingOut.begin(), out.leadingOut.end(), name) == out.leadingOut.end())
            out.leadingOut.push_back(name);
        return true;
    };
    for (const auto& language : shown.languages) {
        for (const auto& shownDisplay : language.displays) {
            const AssetKind kind = shownDisplay.kind;
            if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) continue;
            out.anyShown = true;
            const auto found = repo.catalog[kind].named(shownDisplay.group);
            // The catalog's name when the catalog knows the group, else the group as the service
            // gives it.
            const std::string display = found ? found->name : shownDisplay.group;
            const std::string name = label(language.locale, display, kind, plurals);
            const auto& assets = shownDisplay.assets;

            // One asset without an address holds back the whole display: none of it is written.
            if (std::any_of(assets.begin(), assets.end(), [](const auto& asset) { return !asset.url; })) {
                out.notReady.push_back(name);
                continue;
            }
            if (std::any_of(assets.begin(), assets.end(),
                            [](const auto& asset) { return asset.video && !addressIsVideo(*asset.url); })) {
                out.notes.push_back("\u00B7 " + forPeople(name) +
                                    ": Apple gives no video file to download there, so it's left as it is.");
                continue;
            }

            std::optional<std::string> folder;
            // A known display gets its folder from the catalog. An unknown one gets
            // "metadata/<command>/<locale>/<group>", and only when both names are safe as folder
            // names.
            if (found) {
                folder = Assets::folder(*found, kind, language.locale, repo.root, repo.catalog, repo.ids);
            } else if (Files::isSafeName(language.locale) && Files::isSafeName(shownDisplay.group)) {
                folder = AssetKinds::pullFolder(kind) + "/" + language.locale + "/" + shownDisplay.group;
            }
            if (!folder) {
                out.notes.push_back("\u00B7 " + forPeople(name) +
                                    ": App Store Connect names it in a way that can't be a folder in the repo, so "
                                    "it's left as it is.");
                continue;
            }
            if (passedOver(repo.root / *folder)) {
                // `leftOut` lets `answer` print nothing for this pull rather than "already match".
                out.leftOut = true;
                continue;
            }

            const auto& pulled = repo.pulled[kind];
            auto setAt = repo.sets.find(AssetKey{language.locale, kind, shownDisplay.group});
            // Points into `repo.sets`, so the pruning below changes the stored set, and the second
            // walk after a tidy sees it already pruned.
            AssetSet* set = setAt == repo.sets.end() ? nullptr : &setAt->second;
            if (set) {
                // Files that lead out of the repo aren't the repo's: neither compared nor replaced.
                std::erase_if(set->files, [&](const AssetFile& file) { return passedOver(file.url); });
                // A set whose files all led out is treated as no set at all.
                if (set->files.empty()) set = nullptr;
            }
            if (set) {
                // Hashed once: both the comparison and the difference line read the digests.
                for (auto& file : set->files)
                    if (!file.md5) file = file.hashed(pulled);
                // The display already holds exactly what is shown. It is counted as unchanged and
                // not rewritten.
                if (Assets::shows(*set, assets, pulled)) {
                    ++out.unchanged;
                    continue;
                }
            }

            // Normalized and without repeats: the files this display's write takes the place of.
            // These are the set's files and every media file now in its folder.
            std::vector<fs::path> replacing;
            auto add = [&](const fs::path& file) {
                const fs::path normal = file.lexically_normal();
                if (std::find(replacing.begin(), replacing.end(), normal) == replacing.end())
                    replacing.push_back(normal);
            };
            if (set)
                for (const auto& file : set->files) add(file.url);
            for (const auto& file : Assets::mediaFiles(repo.root / *folder))
                if (!passedOver(file)) add(file);

            // A difference only when local files exist. A display with an empty or missing folder
            // is written without refusing. Files with no set become "files a push doesn't send".
            if (!replacing.empty())
                out.differences.push_back(name + ": " + (set ? Assets::difference(*set, assets, pulled)
                                                              : std::string("files a push doesn't send")));
            // Every display that reaches here is written, whether or not a difference was
            // recorded.
            out.displays.push_back(
                Display{kind, *folder, language.locale, display, name, assets, std::move(replacing)});
        }
    }
    return out;
}

// Each asset is fetched once, however many displays show it, keyed by its assetId. Images are
// fetched six at a time and videos two at a time, each to a numbered file in `folder`.
std::map<std::string, Download> download(const std::vector<Display>& displays, const fs::path& folder,
                                         const Fetch& fetch) {
    using pull_detail::Unique;
    std::vector<Unique> images;
    std::vector<Unique> videos;
    std::set<std::string> seen;
    std::size_t number = 0;
    for (const auto& display : displays)
        for (const auto& asset : display.assets) {
            // A repeated assetId is skipped. The first display's entry decides whether it counts
            // as a video.
            if (!seen.insert(asset.assetId).second) continue;
            (asset.video ? videos : images).push_back(Unique{number++, &asset});
        }

    std::map<std::string, Download> out;
    auto one = [&](const Unique& unique, std::stop_token stop) {
        const ShownAssets::Asset& asset = *unique.asset;
        // Named by number, not by assetId: the 4th distinct asset, a video at ".../c.mov", lands
        // at "3.mov".
        const fs::path file = folder / (std::to_string(unique.number) + "." + downloadedExtension(asset));
        // `walk` writes only displays whose assets all have addresses, so the fallback isn't
        // reached from its output.
        Assets::Downloaded got = fetch(asset.url.value_or(""), file, stop);
        return std::pair<std::string, Download>{asset.assetId, Download{file, std::move(got.md5)}};
    };
    auto keep = [&](std::pair<std::string, Download> done) { out.insert(std::move(done)); };
    fewAtOnce(6, images, one, keep);
    fewAtOnce(2, videos, one, keep);
    return out;
}

void place(const std::vector<Display>& displays, const std::map<std::string, Download>& downloads,
           const fs::path& root, Records& records) {
    for (const auto& display : displays) {
        const fs::path folder = root / display.folder;
        // The folders are made, or refused if they lead out, before any file of the display is
        // removed.
        pull_detail::makeFolders(root, display.folder);

        // A file that a downloaded one takes the place of stays until that one is whole: only the
        // others go first.
        std::set<fs::path> placed;
        // Example: the folder held "01.png" and "02.jpg", and two images are shown. "01.jpg" and
        // "02.jpg" are placed, so "01.png" is removed now and "02.jpg" stays until its copy
        // replaces it.
        for (std::size_t i = 0; i < display.assets.size(); ++i)
            placed.insert((folder / numberedName(i, display.assets[i])).lexically_normal());
        for (const auto& file : display.replacing)
            if (!placed.count(file.lexically_normal())) fs::remove(file);

        const std::string kindFolder = AssetKinds::pullFolder(display.kind) + "/";
        // The display folder below the kind's folder, e.g. "en-US/<group>". It prefixes the frames
        // record's keys.
        const std::string relative = display.folder.substr(kindFolder.size());
        for (std::size_t i = 0; i < display.assets.size(); ++i) {
            const auto& asset = display.assets[i];
            const std::string name = numberedName(i, asset);
            const fs::path target = folder / name;
            // A link there is replaced, never written through; a file there stays whole until the
            // complete copy takes its place.
            std::error_code error;
            // Removing a link first makes the copy land in the repository, not wherever the link
            // points.
            if (fs::is_symlink(fs::symlink_status(target, error))) fs::remove(target);
            // `at` throws if an asset wasn't downloaded. `download` was given these same displays,
            // so each asset has an entry.
            const Download& downloaded = downloads.at(asset.assetId);
            Files::copyInRepository(root, downloaded.file, target);
            // Added to the records that `pull` began from the existing pulled files, so earlier
            // entries stay.
            records.pulled[display.kind][downloaded.md5] = asset.assetId;
            // Frames are keyed by path below the kind's folder, e.g. "en-US/<group>/01.mp4".
            if (asset.frame) records.frames[display.kind][relative + "/" + name] = *asset.frame;
        }
    }
}

void record(const std::vector<Display>& displays, const Records& records, const fs::path& root) {
    std::vector<AssetKind> written;
    // The written kinds, in the fixed kind order.
    for (AssetKind kind : AssetKinds::all)
        if (std::any_of(displays.begin(), displays.end(), [kind](const Display& d) { return d.kind == kind; }))
            written.push_back(kind);

    for (AssetKind kind : written) {
        auto found = records.pulled.find(kind);
        // A written kind with no records still gets its pulled file, written from an empty map.
        PulledAssets::write(kind, root, found == records.pulled.end() ? std::map<std::string, std::string>{}
                                                                      : found->second);
    }
    for (AssetKind kind : written) {
        if (kind == AssetKind::screenshots) continue;
        const std::string kindFolder = AssetKinds::pullFolder(kind) + "/";
        std::vector<std::string> replacing;
        for (const auto& display : displays)
            if (display.kind == kind) replacing.push_back(display.folder.substr(kindFolder.size()));
        auto found = records.frames.find(kind);
        Frames::write(found == records.frames.end() ? std::map<std::string, std::string>{} : found->second, replacing,
                      kind, root);
    }
}

Json PullReport::json() const {
    // The report's JSON form, under these eight keys.
    return Json{{"version", version},   {"platform", platform},     {"written", written}, {"unchanged", unchanged},
                {"processing", processing}, {"renamed", renamed}, {"merged", merged},   {"left", left}};
}

Outcome pull(const Client& client, const Request& request, const Output& output, const Fetch& fetch) {
    using namespace pull_detail;
    const fs::path root = Project::root(request.workingFolder);

    std::vector<AssetKind> kinds = request.kinds;
    // Taken from the request before screenshots may be dropped below, so labels still carry kind
    // names when several kinds were asked for.
    const bool plurals = request.kinds.size() >= 2;
    // In a fastlane layout a pull would write where morvu reads instead. A screenshots-only pull
    // fails, while a pull of several kinds drops screenshots and says why.
    if (std::find(kinds.begin(), kinds.end(), AssetKind::screenshots) != kinds.end() &&
        Assets::folder(AssetKind::screenshots, root) == std::optional<std::string>("fastlane/screenshots")) {
        if (!plurals)
            throw CLIError(CLIError::Kind::failed,
                           "The repo keeps its screenshots in fastlane/screenshots/. " + fastlaneAdvice);
        output.say("\u00B7 Screenshots: the repo keeps them in fastlane/screenshots/. " + fastlaneAdvice);
        std::erase(kinds, AssetKind::screenshots);
    }

    // The catalog comes alongside the shown assets.
    const std::int64_t appId = request.appId;
    // The catalog is fetched on another thread while the shown assets are fetched. `get` below
    // waits for it and rethrows its failure.
    auto catalogFetch = std::async(std::launch::async, [client, appId] { return assetCatalog(client, appId).value; });
    const ShownAssets shown =
        client.get<ShownAssets>(AssetsPaths::assets(appId, request.version.versionId)).value;

    Repository repo;
    repo.root = root;
    repo.catalog = catalogFetch.get();
    const auto link = Project::link(request.workingFolder);
    // Asset folder IDs are used only when the working folder has a link and the link asks for
    // them.
    repo.ids = link && link->link.assetFolderIDs();

    // Every file the pull relies on is judged before anything in the repository changes: a
    // pulled or frames file that can't be read stops it here rather than being written over.
    for (AssetKind kind : kinds) {
        repo.pulled[kind] = PulledAssets::existing(kind, root);
        if (kind != AssetKind::screenshots) Frames::check(kind, root);
    }

    // The tidy is planned, not taken: the comparison sees the folders as the tidy will leave them,
    // and a refused pull has moved nothing.
    std::vector<Assets::TidyPlan> plans;
    for (AssetKind kind : kinds) plans.push_back(Assets::planTidy(kind, root, repo.catalog, repo.ids));

    for (AssetKind kind : kinds) {
        Assets::ScanRequest scan;
        scan.platform = request.version.platform;
        for (auto& set : Assets::sets(kind, root, repo.catalog, scan, VideoProbe::system).sets) {
            // Each set is ordered against every kind's plan, so the comparison sees the files in
            // the order the tidy will leave them.
            for (const auto& plan : plans) Assets::orderAsTidied(set, plan, root);
            AssetKey key = set.key();
            // A later set with the same key replaces the earlier one.
            repo.sets.insert_or_assign(std::move(key), std::move(set));
        }
    }

    PullReport report;
    report.version = request.version.version;
    report.platform = request.version.platform;
    SaidOnce said{output, {}};
    // A leading-out line is reported and said once, even when plans and both walks name it.
    auto sayLeadingOut = [&](const std::vector<std::string>& paths) {
        for (const auto& path : paths) {
            const std::string line = Assets::leadsOut(path);
            if (std::find(report.left.begin(), report.left.end(), line) != report.left.end()) continue;
            report.left.push_back(line);
            said.say("! " + forPeople(line));
        }
    };
    for (const auto& plan : plans) sayLeadingOut(plan.leadingOut);

    Walk walked = walk(shown, kinds, plurals, repo);
    sayLeadingOut(walked.leadingOut);
    // The refusal comes before any tidy or write, so a refused pull has changed nothing. Its notes
    // are said first.
    if (!walked.differences.empty() && !request.force) {
        for (const auto& note : walked.notes) said.say(note);
        // Worded with the requested kinds, screenshots included even when dropped above.
        throw CLIError(CLIError::Kind::failed, refusal(walked.differences, request.kinds));
    }
    // Judged before the tidy, so a write that would lead out stops the pull with nothing moved.
    judgeWrites(walked.displays, plans, root);

    const bool tidied = takeTidy(plans, root, report, output);
    for (const auto& note : walked.notes) said.say(note);

    // After a tidy the files have new paths, so the sets are moved to match and the walk is
    // repeated. A difference found now still refuses, though the tidy has already been taken.
    if (tidied) {
        // The folders as they now are: the files have their new places, and each display its folder.
        for (auto& [key, set] : repo.sets)
            for (const auto& plan : plans) Assets::moveAsTidied(set, plan);
        Walk again = walk(shown, kinds, plurals, repo);
        sayLeadingOut(again.leadingOut);
        for (const auto& note : again.notes) said.say(note);
        if (!again.differences.empty() && !request.force)
            throw CLIError(CLIError::Kind::failed, refusal(again.differences, request.kinds));
        judgeWrites(again.displays, plans, root);
        walked = std::move(again);
    }

    Records records;
    // Starts from each kind's existing pulled record, so `place` adds to it rather than replacing
    // it.
    for (AssetKind kind : kinds) records.pulled[kind] = repo.pulled[kind];
    // With no display to write, nothing is downloaded and no pulled or frames file is written.
    if (!walked.displays.empty()) {
        Files::TemporaryFolder temporary("morvu-assets-");
        // Downloads go to the temporary folder first, and `place` copies them from there into the
        // repository.
        const auto downloads = download(walked.displays, temporary.path(), fetch);
        place(walked.displays, downloads, root, records);
        record(walked.displays, records, root);
    }

    // Displays held back for a missing address are named after the writes, one line each.
    for (const auto& name : walked.notReady)
        output.say("\u00B7 " + forPeople(name) +
                   ": something there isn't ready to download yet, so it's left for the next pull.");

    for (const auto& display : walked.displays) report.written.push_back(display.folder);
    report.unchanged = walked.unchanged;
    report.processing = walked.notReady;
    // `anyShown` and `leftOut` let `answer` tell "already match" from "none shown" and from saying
    // nothing.
    return Outcome{std::move(report), std::move(walked.displays), walked.anyShown, walked.leftOut};
}

std::vector<std::string> answer(const Outcome& outcome, const StoreVersion& version, std::span<const AssetKind> kinds,
                                TextStyle style) {
    using pull_detail::forPeople;
    const std::string named = Format::version(version.platform, version.version, std::nullopt);
    const std::string words = AssetKinds::words(kinds);
    // When something was written, one row per written display gives its locale, its name and its
    // count of assets.
    if (!outcome.displays.empty()) {
        std::vector<Columns::Row> rows;
        std::set<AssetKind> written;
        for (const auto& display : outcome.displays) {
            rows.push_back({forPeople(display.locale), forPeople(display.display),
                            Format::count(static_cast<std::int64_t>(display.assets.size()),
                                          AssetKinds::singular(display.kind), AssetKinds::plural(display.kind))});
            written.insert(display.kind);
        }
        return PullText::lines(rows, named + "'s " + words, outcome.report.unchanged, written, style);
    }
    // Nothing written, but some displays are still processing or were left out: their lines were
    // already said, so nothing is added.
    if (!outcome.report.processing.empty() || outcome.leftOut) return {};
    // Displays were shown and none were written, so everything matched.
    if (outcome.anyShown)
        return {style.line("\u2713 Your " + words + " already match App Store Connect's (" + named + ").")};
    return {named + " has no " + words + " in App Store Connect."};
}

} // namespace morvu::AssetPull
