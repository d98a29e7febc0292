#pragma once
// The testers CSV: the file in which an app's tester list leaves the tool (`testers list --output
// csv`) and comes back (`testers invite --csv`). This is the format's one reader and writer.
//
// Written: a header "First Name,Last Name,Email,Groups", then one line per tester with the group
// names joined by ";", through the tool's CSV cell rules (formula guard, quoting), LF after every
// line. Read: a byte-order mark, any line end, quoted cells over several lines, no header or a
// header (the first non-blank record with a cell that mentions "email" and holds no "@"), and one
// to four or more columns taken by position: email; first name, last name, email; or those and
// the groups.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Terminal/Table.h"

namespace morvu::TestersCSV {

struct Row {
    std::optional<std::string> firstName; // none for an empty cell
    std::optional<std::string> lastName;
    std::string email;                    // holds "@" once read
    std::vector<std::string> groups;      // group names, in file order

    bool operator==(const Row&) const = default;
};

// The data rows in file order. Throws the failed CLIError "Row <n> has no email: <cells>" for the
// first record whose email cell holds no "@" (n counts every line from the top, blank lines and
// line ends inside quotes too; the cells are joined by commas, without control characters, and
// cut after 60 characters with "…"), and "Row <n> opens a quote that never closes." when the text
// ends inside quotes, since every line after such a quote would run into one address. Memory
// beyond the rows read is that of one record.
std::vector<Row> parse(std::string_view text);

// The file as a table: the header and one row a tester, groups joined by ";".
Table table(const std::vector<Row>& rows);
// The whole file text, header first: the CSV of that table.
std::string write(const std::vector<Row>& rows);

} // namespace morvu::TestersCSV
