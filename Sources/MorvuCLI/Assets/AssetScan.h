#pragma once
// The scan of one kind's asset folders: for each language folder and each display slot, the media
// files the slot is to show, in the order to show them, each measured against Apple's display
// catalog. Everything Apple would turn down is gathered as full sentences instead of stopping at
// the first; the caller decides what they mean (a push refuses, a pull drops them).
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "MorvuCLI/Assets/AssetFile.h"
#include "MorvuCLI/Assets/AssetKinds.h"
#include "MorvuCLI/Assets/AssetPlans.h" // ShownAssets
#include "MorvuCLI/Assets/DisplayCatalog.h"
#include "MorvuCLI/Assets/VideoProbe.h"

namespace morvu {

// A display slot: one display (by its placement group) of one kind in one language.
struct AssetKey {
    std::string locale;
    AssetKind kind = AssetKind::screenshots;
    std::string group;

    bool operator==(const AssetKey&) const = default;
    // Locale, then kind, then group: so a key can order a std::map.
    bool operator<(const AssetKey& other) const;
};

struct AssetKeyHash {
    std::size_t operator()(const AssetKey& key) const;
};

// What one display slot of one language is to show.
struct AssetSet {
    AssetKind kind = AssetKind::screenshots;
    std::string locale;            // the language folder's name, exactly as on disk
    AssetDisplay display;          // the slot's display
    std::vector<AssetFile> files;  // in the order to show them; never empty
    std::string folder;            // below the root, where the slot's first file was listed

    AssetKey key() const { return {locale, kind, display.group}; }
};

// The result of one scan; the caller may change the lists.
struct AssetScan {
    std::vector<AssetSet> sets;         // by locale (code points), then the display's catalog position
    std::vector<std::string> problems;  // each a full sentence ending with "."
    std::vector<std::string> notes;     // left empty by the scan
};

namespace Assets {

// One item of a folder listing.
struct Entry {
    std::filesystem::path url;
    bool isFolder = false;
};

// The items of a folder in natural order (NaturalOrder.h): its folders, and its files whose
// extension (any letter case) is png, jpg, jpeg, mov, mp4 or m4v; names beginning with "." are
// left out. A folder that is missing or can't be listed gives nothing. Never fails.
std::vector<Entry> entries(const std::filesystem::path& folder);

// What the scan is asked for.
struct ScanRequest {
    std::string platform;             // only displays of this platform count ("ios")
    std::vector<std::string> locales; // the language folders to read; all when empty
    std::vector<std::string> groups;  // the placement groups whose sets are returned; all when empty
    bool hashing = false;             // give the returned files their digest and asset id
};

// Scans the kind's folder below `root` (Assets::folder) against the catalog. Without a folder the
// result is empty and nothing else is read. Language folders are the kind folder's items with the
// locale shape; in each, a folder names a display (AssetDisplays::named, "iMessage" in any case
// passed over, another platform's display never entered) and a media file straight in it is
// matched to a display by its size. Each file is read with AssetFile::read and `probe`, one after
// another. Throws, leaving no result, what AssetFile::read throws (a file that can't be read, an
// image that is neither a PNG nor a JPEG), what the probe throws, and with `hashing` what the
// digest throws.
AssetScan sets(AssetKind kind, const std::filesystem::path& root, const AssetCatalog& catalog,
               const ScanRequest& request, const VideoProbe::Probe& probe);

// Whether the set already shows exactly these assets of App Store Connect, in this order: the
// same number, and pair by pair the same bytes (the file's digest, computed when the file has
// none, mapped by `pulled` to the asset's id, or else equal to the asset's md5) and, for a video
// or a file with a poster frame, the same poster frame: a frame on one side only differs. An
// image's frame from App Store Connect is never compared (an image has none of its own). Throws
// only what the digest throws.
bool shows(const AssetSet& set, const std::vector<ShownAssets::Asset>& assets,
           const std::map<std::string, std::string>& pulled);

} // namespace Assets

} // namespace morvu
