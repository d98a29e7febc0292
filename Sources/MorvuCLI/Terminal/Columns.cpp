#include "MorvuCLI/Terminal/Columns.h"

#include <algorithm>
#include <cstddef>

#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::Columns {

std::string table(const std::vector<Row>& rows) {
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        if (widths.size() < row.size()) widths.resize(row.size(), 0);
        for (std::size_t j = 0; j < row.size(); ++j) widths[j] = std::max(widths[j], TextStyle::width(row[j]));
    }
    std::string out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) out.push_back('\n');
        const auto& row = rows[i];
        for (std::size_t j = 0; j < row.size(); ++j) {
            out.append(row[j]);
            if (j + 1 == row.size()) break; // the last cell of a row is never padded
            out.append(widths[j] - TextStyle::width(row[j]), ' ');
            out.append("  ");
        }
    }
    return out;
}

Lines lines(const std::vector<Row>& rows) {
    if (rows.empty()) return {};
    std::vector<Row> trimmed;
    trimmed.reserve(rows.size());
    for (const auto& row : rows) {
        auto end = row.size();
        while (end > 0 && row[end - 1].empty()) --end;
        trimmed.emplace_back(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(end));
    }
    const auto text = table(trimmed);
    Lines out;
    std::size_t start = 0;
    while (true) {
        const auto at = text.find('\n', start);
        if (at == std::string::npos) {
            out.push_back(text.substr(start));
            break;
        }
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    return out;
}

Lines indented(const std::vector<Row>& rows) {
    Lines out = lines(rows);
    // A row without cells stays an empty line rather than two blanks.
    for (auto& line : out)
        if (!line.empty()) line.insert(0, "  ");
    return out;
}

std::string sideBySide(const std::vector<Row>& items, int across, int gap) {
    // A count below one would never fill a line; take one item a line instead.
    std::size_t perLine = static_cast<std::size_t>(std::max(across, 1));
    std::string spacer(static_cast<std::size_t>(std::max(gap - 4, 0)), ' ');
    std::vector<Row> rows;
    for (std::size_t first = 0; first < items.size(); first += perLine) {
        Row row;
        for (std::size_t k = first; k < std::min(first + perLine, items.size()); ++k) {
            if (k > first) row.push_back(spacer);
            row.insert(row.end(), items[k].begin(), items[k].end());
        }
        rows.push_back(std::move(row));
    }
    std::string laid = table(rows);
    std::string out;
    std::size_t start = 0;
    while (start <= laid.size()) {
        std::size_t end = laid.find('\n', start);
        if (end == std::string::npos) end = laid.size();
        if (end > start) {
            if (!out.empty()) out.push_back('\n');
            out.append("  ");
            out.append(laid, start, end - start);
        }
        start = end + 1;
    }
    return out;
}

} // namespace morvu::Columns
