// Columns of figures: some columns aligned right, ragged rows, styled cells, no trailing blanks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Terminal/Columns.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace ColumnsAlignedTests {

using namespace morvu;
using Lines = std::vector<std::string>;

TEST(ColumnsAligned, RightColumnsEndUnderTheirWidestCell) {
    EXPECT_EQ(Columns::aligned({{"a", "1"}, {"bbb", "100"}}, {1}), (Lines{"a      1", "bbb  100"}));
    EXPECT_EQ(Columns::aligned({{"a", "1"}, {"bbb", "100"}}, {}), (Lines{"a    1", "bbb  100"}))
        << "a left-aligned last cell gets no spaces after it";
    EXPECT_EQ(Columns::aligned({}, {0}), Lines{});
}

TEST(ColumnsAligned, RaggedRowsEmptyAndStyledCells) {
    // The second column counts only the rows that reach it; an empty last cell leaves no blanks.
    const Lines lines = Columns::aligned({{"SE", "1,000"}, {"NO", "90", ""}, {"DK", "8", "$1.50"}, {}}, {1, 2});
    EXPECT_EQ(lines, (Lines{"SE  1,000", "NO     90", "DK      8  $1.50", ""}));

    // Styles take no width, and characters count as people see them.
    const std::string dash = TextStyle{true}.dim("\u2013");
    EXPECT_EQ(Columns::aligned({{"\u00E9t\u00E9", "\u20AC10"}, {"x", dash}}, {1}),
              (Lines{"\u00E9t\u00E9  \u20AC10", "x      " + dash}));
}

} // namespace ColumnsAlignedTests
