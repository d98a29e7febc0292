/*
 * Formats a Table's cells as CSV or as a GitHub-flavoured Markdown table. Each CSV cell passes
 * through CSV::guarded, which puts an apostrophe before formula-like non-numbers and before cells
 * that already look guarded, and is then quoted if it holds a comma, a quote or a line break.
 * Markdown cells are escaped by markdownText. In the separator row, a column is right-aligned when
 * its non-empty cells all pass CSV::isNumber. Table::printed gives the copy the writers format,
 * filtered for a terminal.
 */
#include "MorvuCLI/Terminal/Table.h"

#include <charconv>
#include <string_view>
#include <system_error>

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu {

namespace {

// The characters that make a spreadsheet read a cell as a formula. All are ASCII, so looking
// at the first byte is enough, and a cell whose "=" carries a combining mark is still guarded.
bool isFormulaStart(char c) {
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

bool isMarkdownSpecial(char c) {
    switch (c) {
    case '\\': case '|': case '`': case '*': case '_': case '[':
    case ']': case '<': case '>': case '~': case '&': case '!':
        return true;
    default:
        return false;
    }
}

bool needsQuotes(std::string_view cell) {
    // Every byte position is tried, so a line break of any length that Unicode::lineBreakAt
    // reports forces quoting.
    for (std::size_t i = 0; i < cell.size(); ++i)
        if (cell[i] == ',' || cell[i] == '"' || Unicode::lineBreakAt(cell, i)) return true;
    return false;
}

void appendCell(std::string& out, std::string_view cell) {
    // Quoting judges the guarded text, so the added apostrophe ends up inside the quotes. For
    // example, =a,"b" becomes "'=a,""b""".
    std::string safe = CSV::guarded(cell);
    if (!needsQuotes(safe)) {
        out += safe;
        return;
    }
    out += '"';
    for (char c : safe) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void appendCSVLine(std::string& out, const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i) out += ',';
        appendCell(out, cells[i]);
    }
    out += '\n';
}

void appendMarkdownLine(std::string& out, const std::vector<std::string>& cells) {
    out += "| ";
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i) out += " | ";
        out += Table::markdownText(cells[i]);
    }
    out += " |\n";
}

} // namespace

bool CSV::isNumber(std::string_view cell) {
    std::string_view rest = cell;
    // "-5" leaves rest "5" and is a number, while "--5" leaves "-5" and is refused by the next
    // check.
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) rest.remove_prefix(1);
    // from_chars takes a sign of its own; one sign is all a number may have.
    if (rest.empty() || rest.front() == '+' || rest.front() == '-') return false;
    auto format = std::chars_format::general;
    // "0x" alone is too short to count as hex: read as general, from_chars stops at the x, so the
    // end check fails. "-0x1A" reads as hex after the sign is dropped.
    if (rest.size() > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        rest.remove_prefix(2);
        if (rest.front() == '+' || rest.front() == '-') return false;
        format = std::chars_format::hex;
    }
    double value = 0;
    auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value, format);
    // A value too large or too small for a double is still a number (it reads as infinity or 0).
    bool parsed = error == std::errc{} || error == std::errc::result_out_of_range;
    return parsed && end == rest.data() + rest.size();
}

bool CSV::looksGuarded(std::string_view cell) {
    // "'=1" or "''x" is caught here, so guarded turns "'=1" into "''=1". One stripped apostrophe
    // then gives the cell back.
    return cell.size() >= 2 && cell[0] == '\'' && (cell[1] == '\'' || isFormulaStart(cell[1]));
}

std::string CSV::guarded(std::string_view cell) {
    // "-5" stays as it is because it is a number. "-x" and "=1" get the apostrophe, because
    // from_chars reads neither.
    if (!cell.empty() && isFormulaStart(cell.front()) && !isNumber(cell)) return "'" + std::string(cell);
    if (looksGuarded(cell)) return "'" + std::string(cell);
    return std::string(cell);
}

std::string CSV::write(const std::vector<std::string>& header, const std::vector<std::vector<std::string>>& rows) {
    std::string out;
    appendCSVLine(out, header);
    for (const auto& row : rows) appendCSVLine(out, row);
    return out;
}

std::string CSV::money(const std::optional<Decimal>& amount) {
    if (!amount) return {};
    return amount->rounded(2, Rounding::halfAwayFromZero).text();
}

Table Table::printed(bool terminal) const {
    // Redirected output returns an unchanged copy.
    if (!terminal) return *this;
    auto shown = [](const std::vector<std::string>& cells) {
        std::vector<std::string> out;
        out.reserve(cells.size());
        for (const auto& cell : cells) out.push_back(TextStyle::shown(cell));
        return out;
    };
    Table out{shown(header), {}};
    out.rows.reserve(rows.size());
    for (const auto& row : rows) out.rows.push_back(shown(row));
    return out;
}

std::string Table::csv() const { return CSV::write(header, rows); }

std::string Table::markdownText(std::string_view cell) {
    std::string out;
    out.reserve(cell.size() + 8);
    // A multi-byte line break advances i by its whole length. Other bytes go one at a time, and
    // UTF-8 continuation bytes are never special.
    for (std::size_t i = 0; i < cell.size();) {
        if (std::size_t length = Unicode::lineBreakAt(cell, i)) {
            out += "<br>";
            i += length;
            continue;
        }
        if (isMarkdownSpecial(cell[i])) out += '\\';
        out += cell[i++];
    }
    return out;
}

std::string Table::markdown() const {
    std::string out;
    appendMarkdownLine(out, header);
    out += '|';
    for (std::size_t column = 0; column < header.size(); ++column) {
        // Short rows and empty cells are skipped. A column with no non-empty cell stays
        // left-aligned, and a single non-number cell ends the scan.
        bool seen = false;
        bool numeric = true;
        for (const auto& row : rows) {
            if (column >= row.size() || row[column].empty()) continue;
            seen = true;
            if (!CSV::isNumber(row[column])) {
                numeric = false;
                break;
            }
        }
        // Separator cells exist only for the header's columns. Extra cells in longer rows still
        // print.
        out += (seen && numeric) ? " ---: |" : " --- |";
    }
    out += '\n';
    for (const auto& row : rows) appendMarkdownLine(out, row);
    return out;
}

} // namespace morvu
