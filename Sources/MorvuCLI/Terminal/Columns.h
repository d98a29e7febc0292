#pragma once
// The one column layout of text for people: cells padded to the visible width of their column
// (styles not counted), two spaces apart, without borders. Every cell is shown through
// TextStyle::shown first: no control character or escape from outside reaches the terminal,
// only the tool's own styles. A row is one line: each line break (CR LF as one) or tab in a cell
// shows as a space.
#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace morvu::Columns {

using Row = std::vector<std::string>;
using Lines = std::vector<std::string>;

// Aligned columns without borders: cells padded to the visible width of their column, joined by
// two spaces; the last cell of a row is never padded. One line a row, in the rows' order.
Lines laidOut(const std::vector<Row>& rows);
// Aligned columns for figures: each cell padded to its column's visible width, before the cell in
// the columns listed in `right` (counted from 0) and after it in the others, joined by two
// spaces, with the spaces at the end of each line removed. Rows may have different numbers of
// cells; a column is as wide as the widest cell of the rows that reach it.
Lines aligned(const std::vector<Row>& rows, const std::set<std::size_t>& right);
// Those lines joined by line feeds.
std::string table(const std::vector<Row>& rows);
// Those lines without the empty ones (rows without cells, or with one empty cell).
Lines nonEmpty(const std::vector<Row>& rows);
// The table as lines, with the empty cells at the end of each row dropped first, so no line
// ends in blanks. No rows, no lines.
Lines lines(const std::vector<Row>& rows);
// Those lines indented by two spaces; a row without cells stays an empty line.
Lines indented(const std::vector<Row>& rows);
// Small records (each a list of cells) `across` to a line, their columns aligned down the page,
// `gap` spaces apart, every line indented by two spaces; no empty lines.
Lines sideBySide(const std::vector<Row>& items, int across, int gap);

} // namespace morvu::Columns
