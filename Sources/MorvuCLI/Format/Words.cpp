#include "MorvuCLI/Format/Words.h"

namespace morvu::Format {

std::string joined(const std::vector<std::string>& parts, std::string_view between) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out.append(between);
        out.append(parts[i]);
    }
    return out;
}

std::string list(const std::vector<std::string>& items, bool either) {
    if (items.empty()) return {};
    std::string result = items.front();
    for (std::size_t i = 1; i + 1 < items.size(); ++i) result.append(", ").append(items[i]);
    if (items.size() > 1) result.append(either ? " or " : " and ").append(items.back());
    return result;
}

std::string possessive(std::string_view name) {
    return std::string(name) + (!name.empty() && name.back() == 's' ? "'" : "'s");
}

std::string languages(const std::vector<std::string>& locales) {
    if (locales.size() > 4) return std::to_string(locales.size()) + " languages";
    return list(locales, false);
}

std::string ofLanguages(const std::vector<std::string>& locales) {
    // By count, not by the last letter: "en-US's", never "en-US'".
    return languages(locales) + (locales.size() > 4 ? "'" : "'s");
}

} // namespace morvu::Format
