/*
 * Compares a display's repository files with the assets App Store Connect shows for it by their
 * bytes, counting files without an asset and assets without a file, and lists the plain files a
 * display folder holds.
 */
#include "MorvuCLI/Assets/PullDifferences.h"

#include <algorithm>

#include "MorvuCLI/Format/Format.h"

namespace morvu::Assets {

std::string difference(const AssetSet& set, const std::vector<ShownAssets::Asset>& assets,
                       const std::map<std::string, std::string>& pulled) {
    // Each asset pairs with one file at most, since a match is erased here, so two files with the
    // same bytes need two assets.
    std::vector<const ShownAssets::Asset*> unmatched;
    for (const auto& asset : assets) unmatched.push_back(&asset);
    std::int64_t missing = 0;
    for (const auto& file : set.files) {
        // A file with no stored digest, or an empty one, is hashed from the bytes at its url.
        std::string digest = file.md5 && !file.md5->empty() ? *file.md5 : AssetDigests::of(file.url);
        auto known = pulled.find(digest);
        auto match = std::find_if(unmatched.begin(), unmatched.end(), [&](const ShownAssets::Asset* asset) {
            // The id that `pulled` gives for the digest decides first; failing that, the asset's
            // own md5 must equal the digest.
            if (!pulled.empty() && known != pulled.end() && known->second == asset->assetId) return true;
            return asset->md5 && *asset->md5 == digest;
        });
        if (match != unmatched.end())
            unmatched.erase(match);
        else
            ++missing;
    }

    const AssetKind kind = set.kind;
    // Every file found its asset and none is left over, so only the order, or a video's poster
    // frame, can differ.
    if (missing == 0 && unmatched.empty())
        return "same " + AssetKinds::plural(kind) +
               (kind == AssetKind::screenshots ? ", different order" : ", different order or poster frames");
    std::vector<std::string> parts;
    if (missing > 0)
        parts.push_back(Format::number(missing) + " " +
                        (missing == 1 ? std::string(AssetKinds::singular(kind)) : AssetKinds::plural(kind)) +
                        " not in App Store Connect");
    // Example: 3 files, 2 of them matched, and 2 assets leave missing 1 and one asset over, giving
    // "1 screenshot not in App Store Connect, 1 only in App Store Connect".
    if (!unmatched.empty()) parts.push_back(std::to_string(unmatched.size()) + " only in App Store Connect");
    std::string line = parts.front();
    if (parts.size() > 1) line += ", " + parts[1];
    return line;
}

std::vector<std::filesystem::path> mediaFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : entries(folder))
        if (!entry.isFolder) files.push_back(entry.url);
    return files;
}

} // namespace morvu::Assets
