/*
 * Counts the code lines of a downloaded offer-codes file by testing each line's first field one
 * character at a time.
 */
#include "MorvuCLI/Products/CodesFile.h"

#include "MorvuCLI/Core/Unicode.h"

namespace morvu::CodesFile {

std::size_t count(std::string_view text) {
    std::size_t codes = 0;
    for (std::string_view line : Unicode::nonEmptyLines(text)) {
        // With no comma, find gives npos and the whole line is the field; "ABC123,x" counts,
        // "Code,x" doesn't.
        std::string_view field = line.substr(0, line.find(','));
        field = Unicode::trimmed(field, Unicode::isBlank);
        if (field.empty()) continue;
        bool code = true;
        for (char c : field)
            if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) code = false;
        if (code) ++codes;
    }
    return codes;
}

} // namespace morvu::CodesFile
