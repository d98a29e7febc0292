#include "MorvuCLI/Terminal/Columns.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::Columns {

namespace {

// The widest cell of each column, in terminal columns; rows may be of different lengths.
std::vector<std::size_t> columnWidths(const std::vector<Row>& rows) {
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        if (widths.size() < row.size()) widths.resize(row.size(), 0);
        for (std::size_t j = 0; j < row.size(); ++j) widths[j] = std::max(widths[j], TextStyle::width(row[j]));
    }
    return widths;
}

// One cell as it may be shown: every cell comes from outside or holds outside text, so the layout
// filters each one itself (before measuring it) and no caller can forget to. A row is one line
// and its columns line up, so each line break (VT, FF, CR, NEL, LS and PS as well as the line
// feed) and each tab shows as a space: a break would end the row or vanish in the filter and run
// two words together, and a tab would push the rest of the row out of its columns.
std::string shownCell(std::string_view cell) { return TextStyle::shownOnOneLine(cell); }

std::vector<Row> shownCells(const std::vector<Row>& rows) {
    std::vector<Row> shown;
    shown.reserve(rows.size());
    for (const auto& row : rows) {
        Row& cells = shown.emplace_back();
        cells.reserve(row.size());
        for (const auto& cell : row) cells.push_back(shownCell(cell));
    }
    return shown;
}

} // namespace

Lines laidOut(const std::vector<Row>& given) {
    const std::vector<Row> rows = shownCells(given);
    const std::vector<std::size_t> widths = columnWidths(rows);
    Lines out;
    out.reserve(rows.size());
    for (const auto& row : rows) {
        std::string& line = out.emplace_back();
        for (std::size_t j = 0; j < row.size(); ++j) {
            line.append(row[j]);
            if (j + 1 == row.size()) break; // the last cell of a row is never padded
            line.append(widths[j] - TextStyle::width(row[j]), ' ');
            line.append("  ");
        }
    }
    return out;
}

Lines aligned(const std::vector<Row>& given, const std::set<std::size_t>& right) {
    const std::vector<Row> rows = shownCells(given);
    const std::vector<std::size_t> widths = columnWidths(rows);
    Lines out;
    out.reserve(rows.size());
    for (const auto& row : rows) {
        std::string& line = out.emplace_back();
        for (std::size_t j = 0; j < row.size(); ++j) {
            if (j > 0) line.append("  ");
            const std::size_t padding = widths[j] - TextStyle::width(row[j]);
            if (right.contains(j)) line.append(padding, ' ');
            line.append(row[j]);
            if (!right.contains(j)) line.append(padding, ' ');
        }
        line.erase(line.find_last_not_of(' ') + 1); // npos + 1 is 0: a line of spaces becomes empty
    }
    return out;
}

std::string table(const std::vector<Row>& rows) {
    const Lines lines = laidOut(rows);
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out.push_back('\n');
        out.append(lines[i]);
    }
    return out;
}

Lines nonEmpty(const std::vector<Row>& rows) {
    Lines out = laidOut(rows);
    std::erase_if(out, [](const std::string& line) { return line.empty(); });
    return out;
}

Lines lines(const std::vector<Row>& given) {
    // Filtered before the empty cells are counted, so a cell that held only controls counts as empty.
    const std::vector<Row> rows = shownCells(given);
    std::vector<Row> trimmed;
    trimmed.reserve(rows.size());
    for (const auto& row : rows) {
        auto end = row.size();
        while (end > 0 && row[end - 1].empty()) --end;
        trimmed.emplace_back(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return laidOut(trimmed);
}

Lines indented(const std::vector<Row>& rows) {
    Lines out = lines(rows);
    // A row without cells stays an empty line rather than two blanks.
    for (auto& line : out)
        if (!line.empty()) line.insert(0, "  ");
    return out;
}

Lines sideBySide(const std::vector<Row>& items, int across, int gap) {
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
    Lines out = nonEmpty(rows);
    for (auto& line : out) line.insert(0, "  ");
    return out;
}

} // namespace morvu::Columns
