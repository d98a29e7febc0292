/*
 * Lays rows out as aligned columns through Format::table and returns that text split at each line
 * feed.
 */
#include "MorvuCLI/Format/ReleaseText.h"

#include "MorvuCLI/Format/Format.h"

namespace morvu::ReleaseText {

Lines table(const Rows& rows) {
    if (rows.empty()) return {};
    Rows trimmed;
    trimmed.reserve(rows.size());
    for (const auto& row : rows) {
        auto end = row.size();
        while (end > 0 && row[end - 1].empty()) --end;
        trimmed.emplace_back(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(end));
    }
    const auto text = Format::table(trimmed);
    Lines lines;
    std::size_t start = 0;
    while (true) {
        const auto at = text.find('\n', start);
        if (at == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    return lines;
}

} // namespace morvu::ReleaseText
