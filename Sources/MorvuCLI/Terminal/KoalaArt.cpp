/*
 * Turns the mascot's pixel tables into strings of coloured terminal cells. Each pixel becomes
 * spaces painted by an SGR background sequence, in 24-bit colour or the 256-colour palette as the
 * caller chooses (usually from supportsTruecolor). terminal builds the large framed logo with two
 * cells a pixel; smallLines builds the small koala with one cell a pixel and a closed-eyes variant
 * for blinking.
 */
#include "MorvuCLI/Terminal/KoalaArt.h"

#include <cstdlib>

namespace morvu::KoalaArt {
namespace {

// Each colour holds both its 24-bit components and a palette index, so one table serves either
// kind of terminal.
struct Colour {
    int red, green, blue;
    int indexed; // the nearest of the 256-colour palette
};

constexpr Colour dark{23, 17, 13, 233};
constexpr Colour light{236, 223, 197, 230};
constexpr Colour middle{112, 101, 88, 242};
constexpr Colour mark{142, 129, 113, 138};

constexpr std::string_view reset = "\x1b[0m";

// SGR 48 paints the background of the cells that follow, SGR 38 the text.
std::string sgr(int layer, Colour colour, bool truecolor) {
    // For example, `dark` as a background gives "\x1b[48;2;23;17;13m" in 24-bit colour and
    // "\x1b[48;5;233m" otherwise.
    std::string code = "\x1b[" + std::to_string(layer);
    if (truecolor)
        code += ";2;" + std::to_string(colour.red) + ";" + std::to_string(colour.green) + ";" + std::to_string(colour.blue);
    else
        code += ";5;" + std::to_string(colour.indexed);
    return code + "m";
}

std::string background(Colour colour, bool truecolor) { return sgr(48, colour, truecolor); }

} // namespace

bool supportsTruecolor() {
    const char* value = std::getenv("COLORTERM");
    if (!value) return false;
    std::string lowered(value);
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lowered == "truecolor" || lowered == "24bit";
}

std::string terminal(bool truecolor) {
    const std::string darkCell = background(dark, truecolor);
    const std::string lightCell = background(light, truecolor);
    // 60 columns: the 24 pixels at two cells each, plus a margin of three two-cell pairs on each
    // side.
    const std::string frame = darkCell + std::string(2 * (24 + 6), ' ') + std::string(reset);
    std::string margin;
    for (int i = 0; i < 3; ++i) margin += darkCell + "  ";

    std::string logo = frame;
    for (std::size_t row = 0; row < picture.size(); ++row) {
        std::string line = margin;
        for (char pixel : picture[row]) {
            if (pixel == 'E' || pixel == '#') {
                line += lightCell + "  ";
            } else if (pixel == 'd') {
                // The inner ear shades from one colour to the other, alternating by row.
                bool odd = row % 2 == 1;
                // The two cells of an inner-ear pixel are split: light then dark on even rows,
                // dark then light on odd ones.
                line += (odd ? darkCell : lightCell) + " " + (odd ? lightCell : darkCell) + " ";
            } else {
                // The ground, and the eyes and nose, which are as dark as the ground.
                line += darkCell + "  ";
            }
        }
        line += margin;
        line += reset;
        logo += "\n" + line;
    }
    // The 16 picture rows between two frame lines make 18 lines.
    return logo + "\n" + frame;
}

std::vector<std::string> smallLines(bool blinking, bool truecolor) {
    const std::string darkCell = background(dark, truecolor);
    const std::string lightCell = background(light, truecolor);
    const std::string middleCell = background(middle, truecolor);
    // Closed eyes vanish into the face.
    const std::string& eyeCell = blinking ? lightCell : darkCell;

    std::vector<std::string> lines;
    lines.reserve(small.size());
    for (std::string_view row : small) {
        std::string line;
        for (char pixel : row) {
            switch (pixel) {
            case 'E':
            case '#': line += lightCell; break;
            case 'd': line += middleCell; break;
            case 'L':
            case 'R': line += eyeCell; break;
            case 'N': line += darkCell; break;
            default: line += reset; break; // the terminal's own background shows
            }
            // One cell a pixel, so each small line is 24 columns wide.
            line += ' ';
        }
        // Without the closing reset, the last colour would run into text placed after the row,
        // such as peek's message.
        line += reset;
        lines.push_back(std::move(line));
    }
    return lines;
}

// Only the ">" takes the foreground colour; the reset before the word leaves it in the terminal's
// own colour.
std::string wordmark(bool truecolor) { return sgr(38, mark, truecolor) + ">" + std::string(reset) + " morvu"; }

} // namespace morvu::KoalaArt
