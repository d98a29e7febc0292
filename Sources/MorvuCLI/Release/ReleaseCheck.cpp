#include "MorvuCLI/Release/ReleaseCheck.h"

namespace morvu::ReleaseCheck {

std::string list(const std::vector<std::string>& items, bool either) {
    if (items.empty()) return {};
    std::string result = items.front();
    for (std::size_t i = 1; i + 1 < items.size(); ++i) result.append(", ").append(items[i]);
    if (items.size() > 1) result.append(either ? " or " : " and ").append(items.back());
    return result;
}

} // namespace morvu::ReleaseCheck
