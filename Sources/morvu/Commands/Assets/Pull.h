#pragma once
// morvu assets pull, and the pull of each kind group (assets screenshots pull, …): one store
// version's assets from App Store Connect into the repo's display folders.
#include <vector>

#include "MorvuCLI/Assets/AssetKinds.h"

namespace CLI {
class App;
}

namespace morvu::commands::assets::pull {

// Adds `pull` for these kinds: under `assets` every kind, under a kind group that kind alone.
void add(CLI::App& parent, std::vector<AssetKind> kinds);

} // namespace morvu::commands::assets::pull
