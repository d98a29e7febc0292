#pragma once
// Rows for other programs: a Table of formatted cell texts, written as CSV or as a Markdown
// table. The CSV writer also saves the testers list and gives the money cells of the sales,
// payouts and price tables, so its quoting and formula guard hold wherever the tool writes CSV.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Format/Decimal.h"

namespace morvu {

struct Table {
    std::vector<std::string> header;
    // Rows need not have as many cells as the header; nothing is padded or cut.
    std::vector<std::vector<std::string>> rows;

    // The table as it goes to standard output. Redirected (`terminal` false) every cell stays as
    // sent, byte for byte, for the spreadsheet or the script that reads it. On a terminal the
    // cells are outside text shown to a person, so each passes through TextStyle::shown: line
    // feeds and tabs stay, every other control character goes (a window title, a screen clear or
    // a reset would act on the terminal rather than show). The cells are filtered before either
    // writer sees them, so the formula guard and the quoting judge what is actually printed.
    Table printed(bool terminal) const;

    std::string csv() const;
    // A GitHub-flavoured Markdown table; columns whose non-empty cells are all numbers are
    // right-aligned.
    std::string markdown() const;
    // One cell escaped for a Markdown table: line breaks become "<br>", and the characters
    // Markdown gives a meaning ( \ | ` * _ [ ] < > ~ & ! ) get a backslash.
    static std::string markdownText(std::string_view cell);
};

namespace CSV {

// The whole CSV text: guarded cells, quoted where needed, "," between cells, "\n" after every
// line (the last too), no byte-order mark.
std::string write(const std::vector<std::string>& header, const std::vector<std::vector<std::string>>& rows);

// The cell of a money column: empty for no amount, else rounded to cents (halves away from
// zero) in plain decimal text without trailing zeros ("5", "12.3").
std::string money(const std::optional<Decimal>& amount);

// Whether all of the cell reads as a floating-point number: an optional sign, then decimal
// digits with an optional point and exponent, or a hexadecimal, infinity or NaN form, with
// nothing before or after it (not even a space).
bool isNumber(std::string_view cell);

// The formula guard: a cell that a spreadsheet would read as a formula (it starts with
// = + - @, a tab or a carriage return and is not a number) gets a leading apostrophe, and so
// does a cell that already looks guarded, so a reader that strips one apostrophe gets the
// cell back.
std::string guarded(std::string_view cell);
bool looksGuarded(std::string_view cell);

} // namespace CSV

} // namespace morvu
