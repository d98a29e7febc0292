#pragma once
// morvu assets sizes, and the sizes of each kind group (assets screenshots sizes, …): Apple's
// displays for the kinds, as App Store Connect has them now, and the sizes each takes.
#include <vector>

#include "MorvuCLI/Assets/AssetKinds.h"

namespace CLI {
class App;
}

namespace morvu::commands::assets::sizes {

// Adds `sizes` for these kinds: under `assets` every kind, under a kind group that kind alone.
void add(CLI::App& parent, const std::vector<AssetKind>& kinds);

} // namespace morvu::commands::assets::sizes
