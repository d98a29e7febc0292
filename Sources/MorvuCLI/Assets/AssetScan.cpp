/*
 * Turns one kind's folder tree into display slots. Scan::run reads the poster-frame file and, with
 * hashing, the pulled digests, then visits each locale-shaped language folder in code-point order.
 * readLanguage sends each loose file and each file in a display folder through readFile, which
 * checks kind, frame, size and media rules, adds problems as sentences, and files the AssetFile
 * under its display group. closeLanguage turns that language's slots into AssetSets; run then
 * checks that copies of one video share a frame and orders the sets. shows compares a finished set
 * with what the service reports.
 */
#include "MorvuCLI/Assets/AssetScan.h"

#include <algorithm>
#include <functional>
#include <system_error>

#include "MorvuCLI/Assets/NaturalOrder.h"
#include "MorvuCLI/Assets/PosterFrames.h"
#include "MorvuCLI/Assets/PulledFile.h"
#include "MorvuCLI/Core/LocaleName.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Words.h"

namespace morvu {

namespace fs = std::filesystem;

// std::tie compares member by member, so keys with equal locale fall through to kind, then to
// group.
bool AssetKey::operator<(const AssetKey& other) const {
    return std::tie(locale, kind, group) < std::tie(other.locale, other.kind, other.group);
}

// Combines the hashes as (h(locale) * 31 + h(kind)) * 31 + h(group). Every member that operator==
// compares goes in, so equal keys hash equally; size_t overflow wraps.
std::size_t AssetKeyHash::operator()(const AssetKey& key) const {
    std::size_t h = std::hash<std::string>{}(key.locale);
    h = h * 31 + std::hash<int>{}(static_cast<int>(key.kind));
    return h * 31 + std::hash<std::string>{}(key.group);
}

namespace Assets {

// Names are gathered and sorted before any status is read, so the output follows natural name
// order, not the order the directory yields.
std::vector<Entry> entries(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) return {};
    for (; it != fs::directory_iterator(); it.increment(error)) {
        // A failed step ends the listing early and keeps the names gathered so far.
        if (error) break;
        std::string name = it->path().filename().string();
        if (!name.empty() && name.front() != '.') names.push_back(std::move(name));
    }
    sortNaturally(names);

    std::vector<Entry> out;
    for (const auto& name : names) {
        fs::path url = folder / name;
        std::error_code ignored;
        // is_directory with an error_code answers false when the status can't be read, so such an
        // item falls to the media test.
        if (fs::is_directory(url, ignored))
            out.push_back({std::move(url), true});
        else if (AssetKinds::isImage(url) || AssetKinds::isVideo(url))
            out.push_back({std::move(url), false});
    }
    return out;
}

namespace asset_scan_detail {

// A display slot being filled while one language is read.
struct Slot {
    // The display of the group's first file; later files of the same group keep it.
    AssetDisplay display;
    // Files in the order readFile met them, which is natural order within each folder.
    std::vector<AssetFile> files;
    // The folder below the root where the group's first file lay, used in messages and as
    // AssetSet::folder.
    std::string folder;
};

// Linear search; callers skip it when the filter list is empty, since empty means all.
bool listed(const std::vector<std::string>& items, const std::string& item) {
    return std::find(items.begin(), items.end(), item) != items.end();
}

// The scan of one kind: its state while the language folders are read one after another.
class Scan {
public:
    // displays_ holds its own copy of the kind's displays, while root_, request_ and probe_ are
    // references that must outlive the Scan. turns_ allows sideways matches for screenshots and
    // previews, as AssetDisplays::sized decides too.
    Scan(AssetKind kind, const fs::path& root, std::string kindFolder, const AssetCatalog& catalog,
         const ScanRequest& request, const VideoProbe::Probe& probe)
        : kind_(kind), root_(root), kindFolder_(std::move(kindFolder)), displays_(catalog[kind]),
          request_(request), probe_(probe),
          sizesLine_("morvu assets " + std::string(AssetKinds::command(kind)) + " sizes"),
          turns_(kind == AssetKind::screenshots || kind == AssetKind::previews) {}

    AssetScan run() {
        // Pulled digests are needed only by AssetFile::hashed in closeLanguage, so they are read
        // only with hashing.
        if (request_.hashing) pulled_ = PulledAssets::read(kind_, root_);
        auto frames = Frames::read(kind_, root_);
        frames_ = std::move(frames.frames);
        // The frame file's problems start the list, ahead of every per-file sentence.
        result_.problems = std::move(frames.problems);

        for (const auto& language : languages()) {
            // The locale filter matches folder names exactly; a requested locale with no folder
            // simply gives no sets.
            if (!request_.locales.empty() && !listed(request_.locales, language)) continue;
            readLanguage(language);
        }
        // Runs after every language is closed, because it compares hashed digests across all sets.
        if (request_.hashing) copiesOfOneVideo();
        // stable_sort keeps append order among equal keys; a display whose group is not in the
        // catalog gets position size() and sorts after all others of its locale.
        std::stable_sort(result_.sets.begin(), result_.sets.end(), [this](const AssetSet& a, const AssetSet& b) {
            if (a.locale != b.locale) return a.locale < b.locale;
            return displays_.position(a.display) < displays_.position(b.display);
        });
        return std::move(result_);
    }

private:
    // The kind folder's names with the locale shape, in code-point order; files and hidden names
    // are not dropped first, the shape alone decides.
    std::vector<std::string> languages() const {
        std::vector<std::string> names;
        std::error_code error;
        fs::directory_iterator it(root_ / kindFolder_, error);
        // A missing or unreadable kind folder gives no languages.
        if (error) return {};
        for (; it != fs::directory_iterator(); it.increment(error)) {
            if (error) break;
            std::string name = it->path().filename().string();
            // A file named like a locale is kept; entries then lists nothing in it.
            if (isLocaleName(name)) names.push_back(std::move(name));
        }
        // std::sort on UTF-8 strings orders bytes, which matches code-point order, unlike the
        // natural order of entries.
        std::sort(names.begin(), names.end());
        return names;
    }

    void readLanguage(const std::string& language) {
        // Slots belong to one language; clearing here keeps one language's files out of another's
        // sets.
        slots_.clear();
        slotOrder_.clear();
        // Folders are joined with '/', so labels and frames keys look the same on every system.
        const std::string languageFolder = kindFolder_ + "/" + language;
        for (const auto& entry : entries(root_ / kindFolder_ / language)) {
            const std::string name = entry.url.filename().string();
            if (!entry.isFolder) {
                readFile(entry.url, languageFolder, std::nullopt);
                continue;
            }
            // An iMessage folder, in any case, is skipped before lookup, even if the catalog names
            // a display so.
            if (Unicode::equalsCaseless(name, "iMessage")) continue;
            // An unknown folder name gives no display; its files are still read and matched by
            // size, like loose files.
            auto display = displays_.named(name);
            // Another platform's display folder is never entered: its files cost nothing and say nothing.
            if (display && display->platform != request_.platform) continue;
            const std::string groupFolder = languageFolder + "/" + name;
            // One level only: folders inside a display folder are ignored.
            for (const auto& file : entries(entry.url))
                if (!file.isFolder) readFile(file.url, groupFolder, display);
        }
        closeLanguage(language);
    }

    void problem(std::string text) { result_.problems.push_back(std::move(text)); }

    std::string sizeText(const AssetFile& file) const {
        return std::to_string(file.width) + " \u00D7 " + std::to_string(file.height);
    }

    void readFile(const fs::path& url, const std::string& folder, const std::optional<AssetDisplay>& groupDisplay) {
        const std::string name = url.filename().string();
        // Drops the kind folder and its slash: folder "K/en-US/X" and file a.png give
        // "en-US/X/a.png", the form frames.json is keyed by.
        const std::string framesKey = folder.substr(kindFolder_.size() + 1) + "/" + name;
        // Shown and written into JSON, so a name of other bytes than UTF-8 is shown with U+FFFD.
        const std::string label = Unicode::withValidUtf8(folder + "/" + name);
        // Read before the kind checks, because isVideo decides them; a throw here ends the whole
        // scan.
        AssetFile file = AssetFile::read(url, probe_);
        // App Store Connect is told each file's name, which must be text: the file stays in its
        // slot, so a pull still counts it, but nothing is sent while it is named so.
        if (!Unicode::isValidUtf8(name)) problem(label + " has a name that isn't UTF-8 text: rename it.");

        // A wrong-kind file is reported and dropped before frame or size checks, so it joins no
        // slot.
        if (file.isVideo && kind_ == AssetKind::screenshots) {
            problem(label + " is a video, and screenshots are images.");
            return;
        }
        if (!file.isVideo && kind_ == AssetKind::previews) {
            problem(label + " is an image, and app previews are videos.");
            return;
        }
        // A frame given to an image is reported, yet the image still goes on to its slot.
        if (auto frame = Frames::entryFor(frames_, framesKey); frame != frames_.end()) {
            if (file.isVideo)
                file.frame = frame->second;
            else
                problem(kindFolder_ + "/frames.json gives " + framesKey + " a poster frame, and it's an image.");
        }
        // Spec checks need the probe's facts, so an unmeasured video stops here and joins no slot.
        if (file.isVideo && !file.facts) {
            problem(label + " isn't a video morvu can read.");
            return;
        }

        std::optional<AssetDisplay> display;
        std::optional<ImageSpec> imageSpec;
        std::optional<VideoSpec> videoSpec;
        // In a display folder the display is fixed: a size no spec holds is reported, but the file
        // still joins the slot. takesAny keeps silent a display with no specs for this media at
        // all.
        if (groupDisplay) {
            display = groupDisplay;
            bool takesAny;
            if (file.isVideo) {
                videoSpec = display->spec<VideoSpec>(file.width, file.height, turns_);
                takesAny = !display->videos.empty();
            } else {
                imageSpec = display->spec<ImageSpec>(file.width, file.height, turns_);
                takesAny = !display->images.empty();
            }
            if (!imageSpec && !videoSpec && takesAny)
                problem(label + " is " + sizeText(file) + ", not a size of " + display->name + "'s (" + sizesLine_ +
                        ").");
        } else {
            // A loose file takes the first display in catalog order with a fitting spec; with none
            // it is reported and dropped.
            if (file.isVideo) {
                if (auto match = displays_.sized<VideoSpec>(file.width, file.height)) {
                    display = std::move(match->display);
                    videoSpec = std::move(match->spec);
                }
            } else if (auto match = displays_.sized<ImageSpec>(file.width, file.height)) {
                display = std::move(match->display);
                imageSpec = std::move(match->spec);
            }
            if (!display) {
                problem(label + " is " + sizeText(file) + ", which no display takes (" + sizesLine_ + ").");
                return;
            }
        }

        // The media checks, for a file with a display of this platform and a spec.
        if (display->platform == request_.platform) {
            std::vector<std::string> clauses;
            if (imageSpec) clauses = imageSpec->problems(file);
            if (videoSpec) {
                std::string extension = url.extension().string();
                // The dot is dropped to match the fileExtension form of VideoSpec::problems, "MOV"
                // rather than ".MOV".
                if (!extension.empty()) extension.erase(0, 1);
                clauses = videoSpec->problems(*file.facts, file.size, extension);
            }
            for (const auto& clause : clauses) problem(label + " " + clause + ".");
        }

        // try_emplace builds a Slot only for a new group, so the first file fixes its display and
        // folder; slotOrder_ keeps first-seen order, which the map's own ordering loses. Loose and
        // folder files matched to one group share a slot.
        auto [slot, made] = slots_.try_emplace(display->group, Slot{*display, {}, folder});
        if (made) slotOrder_.push_back(display->group);
        slot->second.files.push_back(std::move(file));
    }

    void closeLanguage(const std::string& language) {
        for (const auto& group : slotOrder_) {
            Slot& slot = slots_.at(group);
            // Other platforms' slots are built but never counted or returned.
            if (slot.display.platform != request_.platform) continue;
            // The group filter applies after reading, so files of filtered-out groups were still
            // checked and their problems kept.
            if (!request_.groups.empty() && !listed(request_.groups, slot.display.group)) continue;
            const auto count = static_cast<std::int64_t>(slot.files.size());
            // An over-full slot is reported, but all its files are still returned.
            if (count > slot.display.max) {
                // Since count exceeds max, the singular is reached only when max is zero or below.
                std::string word = count == 1 ? std::string(AssetKinds::singular(kind_)) : AssetKinds::plural(kind_);
                problem(Unicode::withValidUtf8(slot.folder) + " has " + Format::number(count) + " " + word + " for " +
                        slot.display.name + "; Apple takes " + std::to_string(slot.display.max) + " at most.");
            }
            if (request_.hashing)
                for (auto& file : slot.files) file = file.hashed(pulled_);
            // Files are moved out; slots_ keeps emptied vectors until the next language clears it.
            result_.sets.push_back(AssetSet{kind_, language, slot.display, std::move(slot.files), slot.folder});
        }
    }

    // Copies of one video (the same digest) must share one poster frame, wherever they lie.
    void copiesOfOneVideo() {
        // The map sorts by digest, so these problems come out in a fixed order; the pointers stay
        // valid because result_.sets is not changed during the pass.
        std::map<std::string, std::vector<const AssetFile*>> byDigest;
        for (const auto& set : result_.sets)
            for (const auto& file : set.files)
                if (file.isVideo && file.md5) byDigest[*file.md5].push_back(&file);
        for (const auto& [digest, copies] : byDigest) {
            // Named apart: clang before 16 can't capture a structured binding in a lambda.
            const auto& frame = copies.front()->frame;
            // Every copy is compared with the first copy's frame, so a disagreement reports the
            // group once, naming every copy in set order.
            bool differ = std::any_of(copies.begin(), copies.end(),
                                      [&](const AssetFile* copy) { return copy->frame != frame; });
            if (!differ) continue;
            std::vector<std::string> names;
            for (const auto* copy : copies) names.push_back(copy->name);
            problem(Format::list(names, false) + " are the same video with different poster frames in " +
                    kindFolder_ + "/frames.json; a video has one.");
        }
    }

    AssetKind kind_;
    // References: the Scan must not outlive the arguments given to its constructor.
    const fs::path& root_;
    std::string kindFolder_;
    // The kind's displays in catalog order; position() against them orders the final sets.
    AssetDisplays displays_;
    const ScanRequest& request_;
    const VideoProbe::Probe& probe_;
    std::string sizesLine_;
    bool turns_;

    // Digest to asset id from the last pull; filled only with hashing.
    std::map<std::string, std::string> pulled_;
    // Poster frames by the key readFile builds.
    std::map<std::string, std::string> frames_;
    // Slots of the language being read, keyed by placement group.
    std::map<std::string, Slot> slots_;
    std::vector<std::string> slotOrder_;
    // Filled across languages; run moves it out at its end.
    AssetScan result_;
};

} // namespace asset_scan_detail

// The Scan is a temporary that lives until run returns, which keeps its reference members valid
// for the whole scan.
AssetScan sets(AssetKind kind, const fs::path& root, const AssetCatalog& catalog, const ScanRequest& request,
               const VideoProbe::Probe& probe) {
    auto kindFolder = folder(kind, root);
    // Without a kind folder nothing is read, not even the frame or pulled files.
    if (!kindFolder) return {};
    return asset_scan_detail::Scan(kind, root, *kindFolder, catalog, request, probe).run();
}

bool shows(const AssetSet& set, const std::vector<ShownAssets::Asset>& assets,
           const std::map<std::string, std::string>& pulled) {
    // A count mismatch answers false before any digest is computed.
    if (set.files.size() != assets.size()) return false;
    for (std::size_t i = 0; i < assets.size(); ++i) {
        const AssetFile& file = set.files[i];
        const ShownAssets::Asset& asset = assets[i];
        // Computes the digest when the scan did not hash; this may throw.
        const std::string digest = file.md5 ? *file.md5 : AssetDigests::of(file.url);
        auto known = pulled.find(digest);
        // Either the pull mapped this digest to this exact asset id, or the service's md5 equals
        // it; an asset without md5 needs the mapping.
        bool sameBytes = (known != pulled.end() && known->second == asset.assetId) ||
                         (asset.md5 && *asset.md5 == digest);
        if (!sameBytes) return false;
        // A video's poster frame is part of what it shows: one App Store Connect has and the
        // frames file lacks differs as much as another frame does.
        if ((file.isVideo || file.frame) && asset.frame != file.frame) return false;
    }
    return true;
}

} // namespace Assets

} // namespace morvu
