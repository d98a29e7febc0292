#include <algorithm>
#include <initializer_list>

#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"

namespace morvu {
std::string Next::command(std::string_view words, std::int64_t app, const std::optional<std::string>& platform) {
    std::string line = "morvu ";
    line += words;
    if (platform && *platform != "ios") line += " --platform " + Format::shellWord(*platform);
    line += " --app " + std::to_string(app);
    return line;
}

Next::Commands Next::commandsFor(const std::vector<Need>& needs, std::int64_t app) {
    Commands map;
    for (const auto& need : needs) map.emplace(need.key, command(need.words, app));
    return map;
}

bool Next::among(std::string_view word, std::initializer_list<std::string_view> words) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

std::vector<Next::Need> Next::matched(const std::vector<std::string>& missing, const std::vector<NeedRow>& table) {
    std::vector<Need> needs;
    for (const auto& word : missing) {
        auto row = std::find_if(table.begin(), table.end(), [&](const NeedRow& r) { return r.missing == word; });
        if (row != table.end()) needs.push_back(row->need);
    }
    return needs;
}

} // namespace morvu
