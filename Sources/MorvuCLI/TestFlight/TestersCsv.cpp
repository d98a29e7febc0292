#include "MorvuCLI/TestFlight/TestersCsv.h"

#include <algorithm>
#include <cstdint>
#include <functional>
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

// The user-perceived characters of UTF-8 text, one at a time, as byte ranges, so that CR LF is one
// line end and a quote carrying a combining mark is not a quote. Only the place reached is kept,
// so reading a file costs nothing in proportion to its length. An ASCII character followed by
// another is a character of its own (CR LF aside: nothing else joins two ASCII characters), and
// is taken without asking ICU, which places the boundaries only around other text.
class Characters {
public:
    explicit Characters(std::string_view text) : text_(text) {
        if (text.empty() || text.size() > static_cast<std::size_t>(INT32_MAX)) return;
        UErrorCode status = U_ZERO_ERROR;
        utext_ = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
        breaks_.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (breaks_ && U_SUCCESS(status)) breaks_->setText(utext_, status);
        if (U_FAILURE(status)) breaks_.reset(); // no break data: scalars, CR LF kept together
    }
    ~Characters() {
        if (utext_) utext_close(utext_);
    }
    Characters(const Characters&) = delete;
    Characters& operator=(const Characters&) = delete;

    // The next character, or an empty range at the end of the text.
    std::string_view next() {
        std::size_t from = at_;
        at_ = endOf(from);
        return text_.substr(from, at_ - from);
    }
    // The character that `next` will give, without taking it.
    std::string_view peek() { return text_.substr(at_, endOf(at_) - at_); }

private:
    static bool ascii(char c) { return static_cast<unsigned char>(c) < 0x80; }

    // The end of the character that starts at `from`, a boundary.
    std::size_t endOf(std::size_t from) {
        const std::size_t size = text_.size();
        if (from >= size) return size;
        if (ascii(text_[from])) {
            if (text_[from] == '\r' && from + 1 < size && text_[from + 1] == '\n') return from + 2;
            if (from + 1 == size || ascii(text_[from + 1])) return from + 1;
        }
        if (breaks_) {
            int32_t end = breaks_->following(static_cast<int32_t>(from));
            if (end != icu::BreakIterator::DONE && static_cast<std::size_t>(end) > from) return static_cast<std::size_t>(end);
        }
        std::size_t end = from + 1;
        if (text_[from] == '\r' && end < size && text_[end] == '\n') return end + 1;
        if (static_cast<unsigned char>(text_[from]) >= 0xC0)
            while (end < size && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) ++end;
        return end;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    UText* utext_ = nullptr;
    std::unique_ptr<icu::BreakIterator> breaks_;
};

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

// Hands each record of the text to `take` as soon as it ends, in file order; gives the line of the
// record whose quote the text never closed, if any. Only the record being read is held.
std::optional<int> eachRecord(std::string_view text, const std::function<void(Record&)>& take) {
    Characters chars(text);
    std::string cell;
    Record record;
    int line = 1;
    bool inQuotes = false, quoted = false, opened = false;

    auto endCell = [&] {
        if (!quoted) {
            const std::string_view kept = Unicode::trimmed(cell, blank);
            if (kept.size() != cell.size()) cell = std::string(kept);
        }
        record.cells.push_back(std::move(cell));
        cell.clear();
        inQuotes = quoted = opened = false;
    };
    auto endRecord = [&] {
        take(record);
        record.cells.clear();
    };

    for (std::string_view ch = chars.next(); !ch.empty(); ch = chars.next()) {
        if (inQuotes) {
            if (ch == "\"") {
                if (chars.peek() == "\"") {
                    cell += '"';
                    chars.next();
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
            record.line = line;
            continue;
        }
        if (quoted && isBlankCharacter(ch)) continue;
        cell += ch;
    }
    const std::optional<int> openQuote = inQuotes ? std::optional<int>(record.line) : std::nullopt;
    if (!record.cells.empty() || !cell.empty() || quoted) {
        endCell();
        endRecord();
    }
    return openQuote;
}

std::optional<std::string> name(std::string&& cell) {
    if (cell.empty()) return std::nullopt;
    return std::move(cell);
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

// A refusal quotes this many characters of a row at most: enough to find it in the file.
constexpr std::size_t quotedCharacters = 60;

// The start of a row as a refusal shows it: its cells joined by commas, without control
// characters (it goes to the terminal), cut after quotedCharacters characters with "…" when
// more follows. Only the first few hundred bytes of the row are looked at.
std::string shownRow(const std::vector<std::string>& cells) {
    constexpr std::size_t room = quotedCharacters * 8; // bytes: room for combining marks and controls
    std::string joined;
    bool more = false;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (joined.size() >= room) {
            more = true;
            break;
        }
        if (i > 0) joined += ',';
        std::string_view cell = cells[i];
        std::size_t take = std::min(cell.size(), room - std::min(room, joined.size()));
        while (take > 0 && take < cell.size() && (static_cast<unsigned char>(cell[take]) & 0xC0) == 0x80) --take;
        if (take < cell.size()) more = true;
        joined.append(cell.substr(0, take));
    }
    std::string shown = Unicode::onOneLine(joined);
    Characters chars(shown);
    std::size_t end = 0;
    for (std::size_t count = 0; count < quotedCharacters; ++count) {
        const std::string_view ch = chars.next();
        if (ch.empty()) break;
        end = static_cast<std::size_t>(ch.data() - shown.data()) + ch.size();
    }
    if (end < shown.size()) more = true;
    shown.resize(end);
    return more ? shown + "\u2026" : shown;
}

} // namespace testers_csv_detail

std::vector<Row> parse(std::string_view text) {
    using namespace testers_csv_detail;
    text = Unicode::withoutByteOrderMark(text);
    std::vector<Row> rows;
    bool headerPending = true;
    const auto openQuote = eachRecord(text, [&](Record& record) {
        auto& cells = record.cells;
        if (std::all_of(cells.begin(), cells.end(), [](const std::string& c) { return c.empty(); })) return;
        for (auto& cell : cells)
            if (CSV::looksGuarded(cell)) cell.erase(0, 1);
        if (headerPending) {
            headerPending = false;
            if (isHeader(cells)) return;
        }
        const std::size_t email = cells.size() == 1 ? 0 : 2;
        if (email >= cells.size() || cells[email].find('@') == std::string::npos)
            throw CLIError(CLIError::Kind::failed,
                           "Row " + std::to_string(record.line) + " has no email: " + shownRow(cells));
        Row row;
        row.email = std::move(cells[email]);
        if (cells.size() > 1) {
            row.firstName = name(std::move(cells[0]));
            row.lastName = name(std::move(cells[1]));
            if (cells.size() >= 4) row.groups = groupNames(cells[3]);
        }
        rows.push_back(std::move(row));
    });
    if (openQuote)
        throw CLIError(CLIError::Kind::failed, "Row " + std::to_string(*openQuote) + " opens a quote that never closes.");
    return rows;
}

Table table(const std::vector<Row>& rows) {
    Table out{{"First Name", "Last Name", "Email", "Groups"}, {}};
    out.rows.reserve(rows.size());
    for (const auto& row : rows)
        out.rows.push_back({row.firstName.value_or(""), row.lastName.value_or(""), row.email,
                            Format::joined(row.groups, ";")});
    return out;
}

std::string write(const std::vector<Row>& rows) { return table(rows).csv(); }

} // namespace morvu::TestersCSV
