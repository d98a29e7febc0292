/*
 * Draws a text as a QR code in the terminal. modules asks libqrencode for the symbol and adds a
 * light border. drawing adds a second border, centres the koala face on a grid two pixels per
 * module wide, and records which modules the face and a one-pixel margin cover. terminal prints
 * modules the face doesn't touch as a single background colour two spaces wide, and each module
 * the face covers as two one-space cells. The encoder is loaded lazily, the first time a code is
 * made.
 */
#include "MorvuCLI/Account/QRCode.h"

#include <qrencode.h>

#include "MorvuCLI/Core/RuntimeLibrary.h"
#include "MorvuCLI/Terminal/KoalaArt.h"

namespace morvu::QRCode {
namespace {

// The encoder, loaded by the first code drawn: only signing in draws one.
struct Calls {
    // Function pointers typed from qrencode.h, so the bound symbols match the header's signatures.
    decltype(&QRcode_encodeData) encode;
    decltype(&QRcode_free) free;
};

const Calls& calls() {
    // A function-local static is initialised once. If loading throws, it isn't marked initialised,
    // so the next call tries again.
    static const Calls loaded = [] {
        RuntimeLibrary library("libqrencode.so.4", "libqrencode4", "to draw the sign-in QR code");
        Calls c{};
        library.bind(c.encode, "QRcode_encodeData");
        library.bind(c.free, "QRcode_free");
        return c;
    }();
    return loaded;
}

// Returns a background-colour escape sequence. A value outside the enum gives an empty string.
std::string_view colour(Pixel pixel, bool truecolor) {
    switch (pixel) {
    case Pixel::dark: return "\x1b[48;5;16m";
    case Pixel::light: return "\x1b[48;5;231m";
    case Pixel::fur: return truecolor ? "\x1b[48;2;236;223;197m" : "\x1b[48;5;230m";
    case Pixel::ear: return truecolor ? "\x1b[48;2;112;101;88m" : "\x1b[48;5;242m";
    case Pixel::feature: return truecolor ? "\x1b[48;2;23;17;13m" : "\x1b[48;5;233m";
    }
    return "";
}

// Only called for face characters other than '.'; any character besides '#', 'E' and 'd' is drawn
// as a feature.
Pixel facePixel(char c) {
    if (c == '#' || c == 'E') return Pixel::fur;
    if (c == 'd') return Pixel::ear;
    return Pixel::feature;
}

} // namespace

std::optional<Matrix> modules(std::string_view text) {
    // Returns before the library is loaded, so empty text never needs libqrencode.
    if (text.empty()) return std::nullopt;
    // Byte mode at level Q, as the text's UTF-8 bytes; version 0 picks the smallest that fits.
    const Calls& qr = calls();
    // The size is cast to int because the C interface takes int lengths.
    QRcode* code = qr.encode(static_cast<int>(text.size()), reinterpret_cast<const unsigned char*>(text.data()), 0,
                             QR_ECLEVEL_Q);
    if (!code) return std::nullopt;
    const int width = code->width;
    // The encoder gives the bare symbol; the picture carries one light module around it.
    Matrix matrix(static_cast<size_t>(width + 2), std::vector<bool>(static_cast<size_t>(width + 2), false));
    for (int y = 0; y < width; ++y)
        for (int x = 0; x < width; ++x)
            matrix[static_cast<size_t>(y + 1)][static_cast<size_t>(x + 1)] = (code->data[y * width + x] & 1) != 0;
    // The symbol is freed only after its data has been copied out.
    qr.free(code);
    return matrix;
}

std::optional<Drawing> drawing(std::string_view text) {
    auto matrix = modules(text);
    if (!matrix) return std::nullopt;
    const int n = static_cast<int>(matrix->size());
    // The matrix size plus one more light module on each side. A 27-module matrix gives 29 rows of
    // 58 pixels.
    const int size = n + 2;
    auto dark = [&](int column, int row) {
        // The bordered matrix: one light module on every side.
        if (row < 1 || row > n || column < 1 || column > n) return false;
        return static_cast<bool>((*matrix)[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)]);
    };

    const auto& face = KoalaArt::small;
    const int faceHeight = static_cast<int>(face.size());
    const int faceWidth = static_cast<int>(face.front().size());
    // Centred in pixel columns, which are half a module wide, so the face can start in the middle
    // of a module.
    const int left = (2 * size - faceWidth) / 2;
    const int top = (size - faceHeight) / 2;

    Drawing result;
    for (int i = 0; i < faceHeight; ++i) {
        for (int j = 0; j < static_cast<int>(face[static_cast<size_t>(i)].size()); ++j) {
            if (face[static_cast<size_t>(i)][static_cast<size_t>(j)] == '.') continue;
            const int x = left + j;
            const int y = top + i;
            // Each face pixel marks the modules one row above and below, and the pixels one to its
            // left and right. Together they make the light margin around the face.
            for (int row = y - 1; row <= y + 1; ++row)
                for (int column : {(x - 1) / 2, x / 2, (x + 1) / 2}) result.koalaModules.insert({column, row});
        }
    }

    // Starts all light; every pixel is then set by the loop below.
    result.pixels.assign(static_cast<size_t>(size), std::vector<Pixel>(static_cast<size_t>(2 * size), Pixel::light));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < 2 * size; ++x) {
            Pixel& pixel = result.pixels[static_cast<size_t>(y)][static_cast<size_t>(x)];
            const int fy = y - top;
            const int fx = x - left;
            if (fy >= 0 && fy < faceHeight && fx >= 0 && fx < faceWidth &&
                face[static_cast<size_t>(fy)][static_cast<size_t>(fx)] != '.') {
                pixel = facePixel(face[static_cast<size_t>(fy)][static_cast<size_t>(fx)]);
            } else if (result.koalaModules.count({x / 2, y})) {
                pixel = Pixel::light;
            } else {
                // Both pixels of an uncovered module read the same module, so terminal can print
                // them as one cell.
                pixel = dark(x / 2, y) ? Pixel::dark : Pixel::light;
            }
        }
    }
    return result;
}

// Returns nothing exactly when drawing does: for empty text or text the encoder refuses.
std::optional<std::string> terminal(std::string_view text, bool truecolor) {
    auto drawn = drawing(text);
    if (!drawn) return std::nullopt;
    std::string out;
    for (size_t row = 0; row < drawn->pixels.size(); ++row) {
        if (row > 0) out += '\n';
        const auto& pixels = drawn->pixels[row];
        // Walks modules rather than pixels, two pixels at a time.
        for (size_t c = 0; c < pixels.size() / 2; ++c) {
            // Covered modules are printed as two one-space cells, so a face edge can fall
            // mid-module.
            if (drawn->koalaModules.count({static_cast<int>(c), static_cast<int>(row)})) {
                out += colour(pixels[2 * c], truecolor);
                out += ' ';
                out += colour(pixels[2 * c + 1], truecolor);
                out += ' ';
            } else {
                out += colour(pixels[2 * c], truecolor);
                out += "  ";
            }
        }
        // Each row ends by resetting the colours, so the terminal's background doesn't carry onto
        // the next line.
        out += "\x1b[0m";
    }
    return out;
}

} // namespace morvu::QRCode
