#pragma once
// How a display's files in the repository differ from what App Store Connect shows for it, in one
// line for people, and the media files a display folder already holds.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "MorvuCLI/Assets/AssetPlans.h" // ShownAssets
#include "MorvuCLI/Assets/AssetScan.h"  // AssetSet

namespace morvu::Assets {

// One line on how the set's files differ from `assets` (App Store Connect's, in its order). Each
// file, in order, takes the first unmatched asset with its bytes: its digest (computed when the
// file has none) mapped by `pulled` to the asset's id, or else equal to the asset's md5. With
// nothing left over on either side: "same screenshots, different order" (other kinds: "same app
// previews, different order or poster frames"); else "2 screenshots not in App Store Connect",
// "1 only in App Store Connect" or both, joined by ", ". Throws only what the digest throws.
std::string difference(const AssetSet& set, const std::vector<ShownAssets::Asset>& assets,
                       const std::map<std::string, std::string>& pulled);

// The media files straight in a folder (Assets::entries less its folders), in that order; nothing
// when the folder is missing or can't be listed.
std::vector<std::filesystem::path> mediaFiles(const std::filesystem::path& folder);

} // namespace morvu::Assets
