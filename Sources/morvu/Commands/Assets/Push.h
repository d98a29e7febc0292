#pragma once
// morvu assets push, and the push of each kind group (assets screenshots push, …): the repo's
// asset files to one store version, every language at once, as one change.
#include <vector>

#include "MorvuCLI/Assets/AssetKinds.h"

namespace CLI {
class App;
}

namespace morvu::commands::assets::push {

// Adds `push` for these kinds: under `assets` every kind, under a kind group that kind alone.
void add(CLI::App& parent, std::vector<AssetKind> kinds);

} // namespace morvu::commands::assets::push
