#pragma once
// A listing of an app's things on every platform (its builds, its versions): `--app`, `--platform`
// to narrow it to one, and the table output. Named alone, its family runs it.
#include <optional>
#include <vector>

#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"

namespace CLI {
class App;
}

namespace morvu {

struct PlatformListing : Command {
    AppOption app;
    std::optional<BuildPlatform> platform;
    TableOptions output;

    void add(CLI::App& cli);

    // The items on the platform --platform named; all of them when it was left out.
    template <class Item>
    std::vector<Item> narrowed(const std::vector<Item>& items) const {
        std::vector<Item> kept;
        for (const auto& item : items)
            if (!platform || item.platform == wireWord(*platform)) kept.push_back(item);
        return kept;
    }
};

} // namespace morvu
