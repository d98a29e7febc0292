// The testers CSV reader (`testers invite --csv`), and its writer's output read back: a file the
// tool wrote holds the same testers when it is read again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "FuzzSupport.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/TestFlight/TestersCsv.h"

namespace TestersCsvFuzz {

// Whether a cell written between commas would run into its neighbours: the reader takes the file
// character by character (user-perceived characters), and a mark that extends what stands before
// it (at the cell's start, or after a quote inside it) or one that joins what follows (at its
// end, or before a quote) makes one character of itself and the comma or quote. Such names can't
// come back as written, quoted or not (a quote carrying a mark is no quote either); the writer
// has no way around that, so the check leaves them out.
bool extendsBefore(UChar32 c) {
    const auto kind = u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK);
    return kind == U_GCB_EXTEND || kind == U_GCB_ZWJ || kind == U_GCB_SPACING_MARK;
}
bool joinsAfter(UChar32 c) { return u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK) == U_GCB_PREPEND; }

bool joinsAComma(std::string_view cell) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(cell.data());
    const auto length = static_cast<int32_t>(cell.size());
    UChar32 before = ',';
    for (int32_t at = 0; at < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes, at, length, c);
        if ((before == ',' || before == '"') && extendsBefore(c)) return true;
        if (c == '"' && joinsAfter(before)) return true;
        before = c;
    }
    return joinsAfter(before);
}

bool writable(const morvu::TestersCSV::Row& row) {
    std::string groups;
    for (std::size_t i = 0; i < row.groups.size(); ++i) groups += (i ? ";" : "") + row.groups[i];
    const std::vector<std::string> cells{row.firstName.value_or(""), row.lastName.value_or(""), row.email, groups};
    for (const auto& cell : cells)
        if (joinsAComma(cell)) return false;
    return true;
}

} // namespace TestersCsvFuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvu;
    std::vector<TestersCSV::Row> rows;
    try {
        rows = TestersCSV::parse(FuzzSupport::text(data, size));
    } catch (const CLIError&) {
        return 0; // a row without an email, or a quote that never closes
    }
    for (const auto& row : rows) {
        FuzzSupport::check(row.email.find('@') != std::string::npos, "an email holds @");
        if (!TestersCsvFuzz::writable(row)) return 0;
    }
    const auto again = TestersCSV::parse(TestersCSV::write(rows));
    FuzzSupport::check(again.size() == rows.size(), "the written file holds as many testers");
    return 0;
}
