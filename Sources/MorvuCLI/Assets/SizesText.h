#pragma once
// The sizes listing of Apple's display catalog: for each kind asked for, its displays in catalog
// order with the most files each takes, its placement group and the sizes it takes; as lines for
// people or as a table for CSV and Markdown, kept beside the catalog they render. They fetch
// nothing and never fail.
#include <span>
#include <string>
#include <vector>

#include "MorvuCLI/Assets/DisplayCatalog.h"
#include "MorvuCLI/Terminal/Table.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::SizesText {

// A display's sizes: one text of all its image sizes ("1320 × 2868, 2868 × 1320 (alpha)"), when
// it takes images, then one text per video size ("886 × 1920 video, 15–30 s, 30 fps").
std::vector<std::string> sizes(const AssetDisplay& display);

// The listing for people: for one kind its displays; for several, a titled section per kind
// (Screenshots, App previews, Header assets, Search results assets). A kind Apple lists no
// displays for says "Apple's catalog has none now.".
std::vector<std::string> assetSizes(const AssetCatalog& catalog, std::span<const AssetKind> kinds, TextStyle style);

// Kind, Display, Display ID, At Most, Sizes: one row per display, the sizes joined by "; ".
Table assetSizesTable(const AssetCatalog& catalog, std::span<const AssetKind> kinds);

} // namespace morvu::SizesText
