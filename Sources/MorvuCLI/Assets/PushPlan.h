#pragma once
// The two bodies of an asset push: the plan request (what the repository holds, display by
// display) and the commit (the asset ids each changed display is to show, with poster frames).
#include <map>
#include <string>
#include <vector>

#include "MorvuCLI/Assets/AssetPlans.h"
#include "MorvuCLI/Assets/AssetScan.h"
#include "MorvuCLI/Core/Json.h"

namespace morvu::PushPlan {

// {"languages": [{"locale", "displays": [{"kind", "group", "files": [AssetFile…]}]}]}: the sets'
// distinct locales in code-point order, each with its sets in the order given, never merged.
Body planned(const std::vector<AssetSet>& sets);

// One changed display and the ids it is to show, as the service planned them.
struct Placed {
    const AssetSet* set = nullptr;
    const PlannedDisplay* display = nullptr;
};

// {"languages": [{"locale", "displays": [{"kind", "group", "assets"}]}], "frames"?}: locales in
// code-point order, displays in the order given. "frames" maps the id at a video's position to
// its poster frame (a later video with the same id wins), and is left out when there is none.
Body placed(const std::vector<Placed>& displays);

} // namespace morvu::PushPlan
