/*
 * Exercises QRCode's three outputs in the order they build on each other. modules gives a square
 * matrix of booleans with a one-module light border. drawing turns that matrix into rows of Pixel
 * values, two per module, with a koala face over the middle and the set of face modules. terminal
 * turns the drawing into escape-coded text, in either palette or true colour. The helpers lines
 * and cells split that text back into rows and colour runs, so each module can be checked against
 * the drawing, and link40 fixes the size so the face's position can be asserted in exact pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "MorvuCLI/Account/QRCode.h"
#include "MorvuCLI/Terminal/KoalaArt.h"

namespace morvu::QRCodeTests {
namespace {

using QRCode::Pixel;

// Every row is expected to end with reset, and each module outside the face is one cell in one of
// these two colours.
const std::string reset = "\x1b[0m";
const std::string darkCell = "\x1b[48;5;16m";
const std::string lightCell = "\x1b[48;5;231m";

// Splits at each newline without dropping a trailing empty piece: "a\nb" gives two rows, but "a\n"
// gives "a" and "", so a stray final newline shows up as an extra row.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return out;
        start = end + 1;
    }
}

// The cells of one terminal line: each background colour sequence with the spaces it paints.
std::vector<std::pair<std::string, std::string>> cells(const std::string& line) {
    std::vector<std::pair<std::string, std::string>> out;
    size_t at = 0;
    while (at < line.size()) {
        // Assumes each cell starts with an escape sequence ending at its first 'm', with the
        // painted text running to the next ESC or the line's end. For ESC[xm, two spaces, ESC[ym,
        // one space, this gives two pairs, the first holding two spaces.
        size_t end = line.find('m', at);
        std::string colour = line.substr(at, end + 1 - at);
        size_t next = line.find('\x1b', end);
        out.emplace_back(colour, line.substr(end + 1, (next == std::string::npos ? line.size() : next) - end - 1));
        at = next == std::string::npos ? line.size() : next;
    }
    return out;
}

// A 40-byte link needs version 4 at level Q: 33 modules, 35 with the picture's border, 37 drawn.
const std::string link40 = "https://morvu.example/approve/ABCD-12345";

TEST(QRCode, ModulesCarryALightBorderAroundTheSymbol) {
    auto matrix = QRCode::modules("https://morvu.example/a/WXYZ-1234");
    ASSERT_TRUE(matrix);
    const size_t n = matrix->size();
    // With the border, n is 17 + 4v + 2, so n - 19 must divide by four; version 4 gives n = 35 and
    // 35 - 19 = 16.
    EXPECT_EQ((n - 2 - 17) % 4, 0u) << "a QR symbol is 17 + 4 × version modules wide, plus the border";
    for (size_t i = 0; i < n; ++i) {
        EXPECT_EQ((*matrix)[i].size(), n);
        // Rows and columns 0 and n - 1 make up the light border on all four sides.
        EXPECT_FALSE((*matrix)[0][i]);
        EXPECT_FALSE((*matrix)[n - 1][i]);
        EXPECT_FALSE((*matrix)[i][0]);
        EXPECT_FALSE((*matrix)[i][n - 1]);
    }
    // The finder pattern's dark 7 × 7 ring starts right inside the border.
    for (size_t i = 1; i <= 7; ++i) {
        // Row 1, column 1 and row 7 across positions 1..7 are the top, left and bottom edges of
        // the top-left finder's dark ring; [2][2], just inside it, is light.
        EXPECT_TRUE((*matrix)[1][i]);
        EXPECT_TRUE((*matrix)[i][1]);
        EXPECT_TRUE((*matrix)[7][i]);
    }
    EXPECT_FALSE((*matrix)[2][2]);
}

TEST(QRCode, NoCodeForEmptyOrTooLongText) {
    // An empty text yields no matrix, and 2000 bytes exceed the capacity while 1000 still fit, so
    // the limit lies between them.
    EXPECT_FALSE(QRCode::modules(""));
    EXPECT_FALSE(QRCode::terminal(std::string(2000, 'a'), true)) << "beyond level Q's capacity";
    EXPECT_TRUE(QRCode::terminal(std::string(1000, 'a'), true));
}

TEST(QRCode, TheFaceSitsInTheMiddle) {
    auto drawing = QRCode::drawing(link40);
    ASSERT_TRUE(drawing);
    ASSERT_EQ(drawing->pixels.size(), 37u);
    // Any pixel that is neither dark nor light belongs to the face, and the loop keeps the face's
    // bounding box.
    int top = 1000, left = 1000, bottom = -1, right = -1;
    for (int y = 0; y < 37; ++y) {
        ASSERT_EQ(drawing->pixels[y].size(), 74u);
        for (int x = 0; x < 74; ++x) {
            auto p = drawing->pixels[y][x];
            if (p == Pixel::dark || p == Pixel::light) continue;
            top = std::min(top, y);
            left = std::min(left, x);
            bottom = std::max(bottom, y);
            right = std::max(right, x);
        }
    }
    // The face spans rows 14..21 and pixel columns 25..48. Pixel 25 is the right half of module 12
    // and pixel 48 the left half of module 24, so the face starts and ends partway through a
    // module.
    EXPECT_EQ(top, 14);
    EXPECT_EQ(left, 25);
    EXPECT_EQ(bottom, 14 + 7);
    EXPECT_EQ(right, 25 + 23);
    // The eyes and the nose are features, the inner ears their own colour.
    EXPECT_EQ(drawing->pixels[14 + 3][25 + 7], Pixel::feature);
    EXPECT_EQ(drawing->pixels[14 + 3][25 + 11], Pixel::feature);
    EXPECT_EQ(drawing->pixels[14 + 1][25 + 3], Pixel::ear);
    EXPECT_EQ(drawing->pixels[14 + 4][25 + 4], Pixel::fur);
}

TEST(QRCode, TheFaceMarginIsLightWhateverTheCodeHoldsThere) {
    auto matrix = QRCode::modules(link40);
    auto drawing = QRCode::drawing(link40);
    ASSERT_TRUE(matrix && drawing);
    int cleared = 0;
    // koalaModules holds (column, row) pairs in drawing modules; each covers pixel columns 2 ×
    // column and 2 × column + 1, and neither half may be dark.
    for (auto [column, row] : drawing->koalaModules) {
        for (int half : {0, 1}) {
            auto p = drawing->pixels[row][2 * column + half];
            EXPECT_NE(p, Pixel::dark) << column << "," << row;
        }
        // The drawing's border adds one module on each side of the matrix.
        if ((*matrix)[row - 1][column - 1] && drawing->pixels[row][2 * column] == Pixel::light) ++cleared;
    }
    // cleared counts modules that are dark in the matrix but drawn light, which shows the margin
    // overrides the code rather than only lying over modules that were already light.
    EXPECT_GT(cleared, 0) << "some dark modules of the code lie under the face's margin";
    // The margin reaches one module row above and below the face.
    EXPECT_TRUE(drawing->koalaModules.count({(25 + 2) / 2, 13}));
    EXPECT_TRUE(drawing->koalaModules.count({(25 + 8) / 2, 22})) << "under the chin, face row 7 from column 8";
    EXPECT_FALSE(drawing->koalaModules.count({(25 + 2) / 2, 12}));
}

TEST(QRCode, TerminalTextIsTwoCellsAModuleWithAResetOnEveryLine) {
    // false selects the palette colours; the true-colour text is compared against this one in the
    // next test.
    auto text = QRCode::terminal(link40, false);
    auto drawing = QRCode::drawing(link40);
    ASSERT_TRUE(text && drawing);
    // The text has no final newline, so lines() yields exactly one row per drawing row.
    EXPECT_NE(text->back(), '\n');
    auto rows = lines(*text);
    ASSERT_EQ(rows.size(), 37u);
    for (int row = 0; row < 37; ++row) {
        const auto& line = rows[row];
        ASSERT_TRUE(line.ends_with(reset)) << row;
        // The reset is cut off before splitting, so it isn't read as one more cell.
        auto painted = cells(line.substr(0, line.size() - reset.size()));
        size_t width = 0;
        size_t at = 0;
        for (int column = 0; column < 37; ++column) {
            // Face modules take two one-space cells, other modules one two-space cell coloured by
            // their left pixel; either way a module is two columns wide, so 37 modules make 74.
            bool face = drawing->koalaModules.count({column, row}) > 0;
            if (face) {
                // Two half-cells, each in its own pixel's colour.
                EXPECT_EQ(painted[at].second, " ");
                EXPECT_EQ(painted[at + 1].second, " ");
                at += 2;
            } else {
                bool dark = drawing->pixels[row][2 * column] == Pixel::dark;
                EXPECT_EQ(painted[at].first, dark ? darkCell : lightCell) << column << "," << row;
                EXPECT_EQ(painted[at].second, "  ");
                at += 1;
            }
            width += 2;
        }
        // Every painted run must be accounted for, with no extra cell before the reset.
        EXPECT_EQ(at, painted.size());
        EXPECT_EQ(width, 74u);
    }
    // The top rows are the border: all light.
    for (auto& [colour, spaces] : cells(rows[0].substr(0, rows[0].size() - reset.size()))) EXPECT_EQ(colour, lightCell);
}

TEST(QRCode, TrueColourChangesOnlyTheFace) {
    // Replacing each of the three palette sequences with its true-colour counterpart must give the
    // true-colour text exactly, so every other byte is the same in both.
    auto palette = QRCode::terminal(link40, false);
    auto full = QRCode::terminal(link40, true);
    ASSERT_TRUE(palette && full);
    struct Swap {
        const char* palette;
        const char* full;
    };
    std::string swapped = *palette;
    for (const auto& s : {Swap{"\x1b[48;5;230m", "\x1b[48;2;236;223;197m"}, Swap{"\x1b[48;5;242m", "\x1b[48;2;112;101;88m"},
                          Swap{"\x1b[48;5;233m", "\x1b[48;2;23;17;13m"}}) {
        // Each palette sequence must occur in the palette text and be absent from the true-colour
        // one.
        EXPECT_NE(palette->find(s.palette), std::string::npos);
        EXPECT_EQ(full->find(s.palette), std::string::npos);
        size_t at = 0;
        while ((at = swapped.find(s.palette, at)) != std::string::npos) {
            swapped.replace(at, std::strlen(s.palette), s.full);
            // Skipping past the inserted text keeps the scan from matching inside a replacement it
            // just made.
            at += std::strlen(s.full);
        }
    }
    EXPECT_EQ(swapped, *full);
}

} // namespace
} // namespace morvu::QRCodeTests
