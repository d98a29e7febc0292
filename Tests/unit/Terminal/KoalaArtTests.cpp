/*
 * Checks the koala drawings and wordmark from KoalaArt by reading them back as grids of background
 * colours. Two helpers produce that form: lines splits text at line feeds, and columnColours walks
 * a line's SGR sequences to give the background code in force for each blank cell. The tests cover
 * truecolour detection from COLORTERM, the large logo's size, margins and shading against
 * KoalaArt::picture, the codes used in 256-colour and truecolour modes, the small koala's blink,
 * and the wordmark.
 */
#include <gtest/gtest.h>

#include "support/Fixtures.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Terminal/KoalaArt.h"

namespace morvu::KoalaArtTests {
namespace {

using test::ScopedEnv;

// The background code in force for each terminal column of a line ("" where none is), read from
// its SGR sequences; any other character fails the test.
std::vector<std::string> columnColours(const std::string& line) {
    std::vector<std::string> colours;
    std::string current;
    for (std::size_t i = 0; i < line.size();) {
        if (line[i] == '\x1b') {
            std::size_t end = line.find('m', i);
            // Each sequence is taken to be ESC, '[', codes, 'm', so the code starts two bytes in;
            // "\x1b[48;5;233m  " yields two cells of "48;5;233".
            std::string code = line.substr(i + 2, end - i - 2);
            // A reset ("0") returns later cells to the terminal's own background, written as "".
            current = code == "0" ? "" : code;
            i = end + 1;
        } else {
            EXPECT_EQ(line[i], ' ') << "only blank cells are drawn";
            colours.push_back(current);
            ++i;
        }
    }
    return colours;
}

// The piece after the last line feed is always kept, so "a\n" gives {"a", ""}; a trailing line
// feed would add an empty row and break the row counts below.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(text.substr(start, end - start));
    out.push_back(text.substr(start));
    return out;
}

// SGR 48;5;n background codes from the 256-colour palette.
const std::string dark256 = "48;5;233", light256 = "48;5;230", middle256 = "48;5;242";

TEST(KoalaArt, TruecolorIsReadFromColorterm) {
    struct Case {
        std::optional<std::string> colorterm;
        bool truecolor;
    } cases[] = {
        {std::nullopt, false}, {"truecolor", true}, {"TRUECOLOR", true}, {"TrueColor", true},
        {"24bit", true},       {"24BIT", true},     {"256color", false}, {"", false},
        {" truecolor", false},
    };
    for (const auto& c : cases) {
        // ScopedEnv sets COLORTERM, or unsets it for nullopt, for this case only; the cases show
        // that matching ignores case but allows no surrounding spaces.
        ScopedEnv env("COLORTERM", c.colorterm);
        EXPECT_EQ(KoalaArt::supportsTruecolor(), c.truecolor) << c.colorterm.value_or("(unset)");
    }
}

TEST(KoalaArt, LargeLogoPaintsEveryPixelTwoColumnsWide) {
    auto rows = lines(KoalaArt::terminal(false));
    // Picture row y is drawn on terminal row y + 1, between a plain dark border row at the top and
    // an identical one at the bottom.
    ASSERT_EQ(rows.size(), 18u);
    for (const auto& row : rows) {
        EXPECT_EQ(columnColours(row).size(), 60u);
        EXPECT_TRUE(row.ends_with("\x1b[0m"));
    }
    for (const auto& colour : columnColours(rows.front())) EXPECT_EQ(colour, dark256);
    EXPECT_EQ(rows.front(), rows.back());

    for (std::size_t y = 0; y < KoalaArt::picture.size(); ++y) {
        auto colours = columnColours(rows[y + 1]);
        // Sixty columns: six margin, two for each of 24 pixels, six margin; pixel x fills columns
        // 6 + 2x and 7 + 2x, so pixel 23 ends at column 53 and the right margin starts at 54.
        for (std::size_t x = 0; x < 6; ++x) {
            EXPECT_EQ(colours[x], dark256) << "left margin, row " << y;
            EXPECT_EQ(colours[54 + x], dark256) << "right margin, row " << y;
        }
        for (std::size_t x = 0; x < 24; ++x) {
            char pixel = KoalaArt::picture[y][x];
            const auto& left = colours[6 + 2 * x];
            const auto& right = colours[7 + 2 * x];
            if (pixel == 'E' || pixel == '#') {
                EXPECT_EQ(left + right, light256 + light256) << y << "," << x;
            } else if (pixel == 'd') {
                // Shaded by row: dark first on odd rows, light first on even ones.
                EXPECT_EQ(left + right, y % 2 ? dark256 + light256 : light256 + dark256) << y << "," << x;
            } else {
                EXPECT_EQ(left + right, dark256 + dark256) << "ground, eyes and nose are dark: " << y << "," << x;
            }
        }
    }
}

TEST(KoalaArt, LargeLogoColourCodes) {
    std::string plain = KoalaArt::terminal(false);
    std::string deep = KoalaArt::terminal(true);
    for (const auto& [logo, allowed] : {std::pair{plain, std::vector<std::string>{dark256, light256}},
                                        std::pair{deep, std::vector<std::string>{"48;2;23;17;13", "48;2;236;223;197"}}}) {
        // Ending in 'm' means the last bytes are the closing SGR sequence, not a line feed.
        EXPECT_EQ(logo.back(), 'm') << "no line feed at the end";
        for (const auto& row : lines(logo))
            for (const auto& colour : columnColours(row))
                EXPECT_TRUE(colour == allowed[0] || colour == allowed[1]) << colour;
    }
}

TEST(KoalaArt, SmallKoalaBlinksOnlyItsEyes) {
    auto open = KoalaArt::smallLines(false, false);
    auto closed = KoalaArt::smallLines(true, false);
    ASSERT_EQ(open.size(), 8u);
    ASSERT_EQ(closed.size(), 8u);
    for (std::size_t row = 0; row < 8; ++row) {
        EXPECT_EQ(columnColours(open[row]).size(), 24u);
        EXPECT_TRUE(open[row].ends_with("\x1b[0m"));
        // Only the eye row may differ between the open and shut drawings.
        if (row != static_cast<std::size_t>(KoalaArt::smallEyes)) {
            EXPECT_EQ(open[row], closed[row]) << row;
        }
    }
    auto eyesOpen = columnColours(open[3]);
    auto eyesShut = columnColours(closed[3]);
    // Picture row 7: "..EE###L###NN###R###EE.."
    EXPECT_EQ(eyesOpen[7], dark256);
    EXPECT_EQ(eyesOpen[16], dark256);
    EXPECT_EQ(eyesShut[7], light256);
    EXPECT_EQ(eyesShut[16], light256);
    EXPECT_EQ(eyesOpen[11], dark256) << "nose";
    EXPECT_EQ(eyesOpen[0], "") << "the terminal's own background around the koala";
    EXPECT_EQ(eyesOpen[2], light256) << "ear";

    // Picture row 3 holds the inner ear in the middle tone.
    auto ears = columnColours(open[1]);
    EXPECT_EQ(ears[3], middle256);
    EXPECT_EQ(ears[7], light256);

    auto deep = KoalaArt::smallLines(false, true);
    // In truecolour mode the inner ear uses an RGB background (48;2;r;g;b) in place of the
    // palette's middle tone.
    EXPECT_EQ(columnColours(deep[1])[3], "48;2;112;101;88");
}

TEST(KoalaArt, Wordmark) {
    // The '>' takes a foreground colour (SGR 38), palette or RGB, and a reset comes before the
    // plain word.
    EXPECT_EQ(KoalaArt::wordmark(false), "\x1b[38;5;138m>\x1b[0m morvu");
    EXPECT_EQ(KoalaArt::wordmark(true), "\x1b[38;2;142;129;113m>\x1b[0m morvu");
}

} // namespace
} // namespace morvu::KoalaArtTests
