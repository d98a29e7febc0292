#include "MorvuCLI/TestFlight/TestersCsv.h"

#include <algorithm>
#include <memory>
#include <unicode/brkiter.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Words.h"
#include "MorvuCLI/Terminal/Table.h"

namespace morvu::TestersCSV {
namespace testers_csv_detail {

// One record of the file: the line it starts on (from 1) and its cells.
struct Record {
    int line = 1;
    std::vector<std::string> cells;
};

struct Records {
    std::vector<Record> records;
    std::optional<int> openQuoteLine; // the record whose quote the text never closed
};

// The user-perceived characters of UTF-8 text, as byte ranges, so that CR LF is one line end and
// a quote carrying a combining mark is not a quote.
std::vector<std::string_view> characters(std::string_view text) {
    std::vector<std::string_view> out;
    if (text.empty()) return out;
    UErrorCode status = U_ZERO_ERROR;
    UText* ut = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !it) {
        // No break data: scalars (bytes for malformed UTF-8) with CR LF kept together.
        if (ut) utext_close(ut);
        std::size_t i = 0;
        while (i < text.size()) {
            std::size_t n = 1;
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') n = 2;
            else if (static_cast<unsigned char>(text[i]) >= 0xC0)
                while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
            out.push_back(text.substr(i, n));
            i += n;
        }
        return out;
    }
    it->setText(ut, status);
    int32_t start = it->first();
    for (int32_t end = it->next(); end != icu::BreakIterator::DONE; start = end, end = it->next())
        out.push_back(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
    utext_close(ut);
    return out;
}

char32_t firstScalar(std::string_view ch) {
    int32_t i = 0;
    UChar32 c = 0;
    U8_NEXT(reinterpret_cast<const uint8_t*>(ch.data()), i, static_cast<int32_t>(ch.size()), c);
    return c < 0 ? 0xFFFD : static_cast<char32_t>(c);
}

bool isLineEnd(std::string_view ch) {
    switch (firstScalar(ch)) {
    case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x85: case 0x2028: case 0x2029:
        return true;
    default:
        return false;
    }
}

// A space or tab standing alone as a character.
bool isBlankCharacter(std::string_view ch) {
    char32_t c = firstScalar(ch);
    int32_t length = U8_LENGTH(static_cast<UChar32>(c));
    return static_cast<std::size_t>(length) == ch.size() && Unicode::isBlank(c);
}

bool blank(char32_t c) { return Unicode::isBlank(c); }

std::string trimmedBlanks(std::string_view text) { return std::string(Unicode::trimmed(text, blank)); }

Records records(std::string_view text) {
    Records out;
    const auto chars = characters(text);
    std::string cell;
    std::vector<std::string> cells;
    int line = 1;
    int start = 1;
    bool inQuotes = false, quoted = false, opened = false;

    auto endCell = [&] {
        cells.push_back(quoted ? std::move(cell) : trimmedBlanks(cell));
        cell.clear();
        inQuotes = quoted = opened = false;
    };
    auto endRecord = [&] {
        out.records.push_back(Record{start, std::move(cells)});
        cells.clear();
    };

    for (std::size_t i = 0; i < chars.size(); ++i) {
        const std::string_view ch = chars[i];
        const bool hasNext = i + 1 < chars.size();
        if (inQuotes) {
            if (ch == "\"") {
                if (hasNext && chars[i + 1] == "\"") {
                    cell += '"';
                    ++i;
                } else {
                    inQuotes = false;
                }
                continue;
            }
            cell += ch;
            if (isLineEnd(ch)) ++line;
            continue;
        }
        if (ch == "\"" && !opened && Unicode::trimmed(cell, blank).empty()) {
            cell.clear();
            inQuotes = quoted = opened = true;
            continue;
        }
        if (ch == ",") {
            endCell();
            continue;
        }
        if (isLineEnd(ch)) {
            endCell();
            endRecord();
            ++line;
            start = line;
            continue;
        }
        if (quoted && isBlankCharacter(ch)) continue;
        cell += ch;
    }
    if (inQuotes) out.openQuoteLine = start;
    if (!cells.empty() || !cell.empty() || quoted) {
        endCell();
        endRecord();
    }
    return out;
}

std::optional<std::string> name(const std::string& cell) {
    if (cell.empty()) return std::nullopt;
    return cell;
}

std::vector<std::string> groupNames(std::string_view cell) {
    std::vector<std::string> out;
    std::size_t from = 0;
    while (from <= cell.size()) {
        std::size_t to = cell.find(';', from);
        if (to == std::string_view::npos) to = cell.size();
        auto piece = trimmedBlanks(cell.substr(from, to - from));
        if (!piece.empty()) out.push_back(std::move(piece));
        from = to + 1;
    }
    return out;
}

bool isHeader(const std::vector<std::string>& cells) {
    return std::any_of(cells.begin(), cells.end(), [](const std::string& cell) {
        return Unicode::asciiLowered(cell).find("email") != std::string::npos && cell.find('@') == std::string::npos;
    });
}

} // namespace testers_csv_detail

std::vector<Row> parse(std::string_view text) {
    using namespace testers_csv_detail;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    auto found = records(text);
    std::vector<Row> rows;
    bool headerPending = true;
    for (auto& record : found.records) {
        auto& cells = record.cells;
        if (std::all_of(cells.begin(), cells.end(), [](const std::string& c) { return c.empty(); })) continue;
        for (auto& cell : cells)
            if (CSV::looksGuarded(cell)) cell.erase(0, 1);
        if (headerPending) {
            headerPending = false;
            if (isHeader(cells)) continue;
        }
        Row row;
        if (cells.size() == 1) {
            row.email = cells[0];
        } else {
            row.firstName = name(cells[0]);
            row.lastName = name(cells[1]);
            if (cells.size() >= 3) row.email = cells[2];
            if (cells.size() >= 4) row.groups = groupNames(cells[3]);
        }
        if (row.email.find('@') == std::string::npos)
            throw CLIError(CLIError::Kind::failed,
                           "Row " + std::to_string(record.line) + " has no email: " + Format::joined(cells, ","));
        rows.push_back(std::move(row));
    }
    if (found.openQuoteLine)
        throw CLIError(CLIError::Kind::failed,
                       "Row " + std::to_string(*found.openQuoteLine) + " opens a quote that never closes.");
    return rows;
}

std::string write(const std::vector<Row>& rows) {
    std::vector<std::vector<std::string>> cells;
    cells.reserve(rows.size());
    for (const auto& row : rows)
        cells.push_back({row.firstName.value_or(""), row.lastName.value_or(""), row.email,
                         Format::joined(row.groups, ";")});
    return CSV::write({"First Name", "Last Name", "Email", "Groups"}, cells);
}

} // namespace morvu::TestersCSV
