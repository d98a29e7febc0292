/*
 * Checks CodesFile::count over a table of texts. A line counts only when its first comma-separated
 * field, trimmed of Unicode blanks, is made of ASCII capitals and digits alone, so quoted,
 * lower-case, hyphenated and header fields fall out, while every Unicode line break ends a line.
 */
#include <gtest/gtest.h>

#include <string>

#include "MorvuCLI/Products/CodesFile.h"

namespace morvu::CodesFileTests {
namespace {

struct Case {
    const char* what;
    std::string text;
    std::size_t codes;
};

TEST(CodesFile, CountsTheLinesWhoseFirstFieldIsACode) {
    const Case cases[] = {
        {"empty text", "", 0},
        {"two codes, CR LF, then a blank line", "ABC123\r\nXYZ789\r\n\r\n", 2},
        {"first field trimmed", "  ABC123  ,2026-12-31\n", 1},
        {"no-break and ideographic spaces and tabs trim too", "\t\u00a0ABC123\u3000,x\n", 1},
        {"a line starting with a comma", ",ABC123\n", 0},
        {"lower-case letter", "ABc123\n", 0},
        {"hyphen", "ABC-123\n", 0},
        {"a letter outside ASCII", "ÄBC123\n", 0},
        {"quoted field", "\"ABC123\",x\n", 0},
        {"header rows", "Code,Expires\nOffer Code\ncode\nABC123,2027-01-01\n", 1},
        {"a header in capitals alone counts", "CODE\nABC123\n", 2},
        {"a blank field", "   ,x\n", 0},
        {"every kind of line break", "AAA\vBBB\fCCC\rDDD\u0085EEE\u2028FFF\u2029GGG", 7},
        {"no final line break", "ABC123", 1},
    };
    // Each case's label goes with a failing check, so one table reports which text miscounted.
    for (const auto& c : cases) EXPECT_EQ(CodesFile::count(c.text), c.codes) << c.what;
}

} // namespace
} // namespace morvu::CodesFileTests
