#include "MorvuCLI/Kit/FlagNext.h"

namespace morvu::NextFor {

Next::Commands flag(const FeatureFlag& flag, std::int64_t app) {
    const std::string& k = flag.key;
    // A flag goes by its key alone: one that no shell word can hold gets no commands, as the
    // lines naming it are left out wherever next commands go (Next::canName).
    Next::Commands map;
    if (flag.off)
        map["on"] = Next::command(Next::words("kit flags on", {k}), app);
    else
        map["off"] = Next::command(Next::words("kit flags off", {k}), app);
    map["delete"] = Next::command(Next::words("kit flags delete", {k}), app);
    if (flag.type == "bool")
        map["rollout"] = Next::command(Next::words("kit flags rollout", {k}, "--steps 5,25,50,100 --every 1"), app);
    return map;
}

} // namespace morvu::NextFor
