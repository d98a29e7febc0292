#pragma once
// The approval link as a QR code for the terminal, so the phone with the morvu app can open it with
// its camera: the code's modules as coloured blocks two cells wide, with the koala's face drawn over
// the middle and the modules under and around the face left light. Correction level Q carries the
// code through the covered modules.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace morvu::QRCode {

enum class Pixel { dark, light, fur, ear, feature };

// Rows of modules, true for dark.
using Matrix = std::vector<std::vector<bool>>;

struct Drawing {
    // One row per module row, two pixels per module (the face is drawn at half-module width).
    std::vector<std::vector<Pixel>> pixels;
    // The modules, as [column, row], that the face and its margin cover.
    std::set<std::pair<int, int>> koalaModules;
};

// The modules of the text's UTF-8 bytes at correction level Q in byte mode, with a light module
// around them; nothing when the text can't be encoded (too long, or empty). The encoder,
// libqrencode, is loaded by the first code made; when it can't be, a CLIError (failed) says what
// to install.
std::optional<Matrix> modules(std::string_view text);

// The modules with one more light module around them and the face placed in the middle.
std::optional<Drawing> drawing(std::string_view text);

// The drawing as terminal text: background colours, each module two spaces wide, every line ending
// with the reset sequence, lines joined by line feeds with none after the last. With `truecolor` the
// face takes 24-bit colours; the code's own modules always use palette colours 16 and 231.
std::optional<std::string> terminal(std::string_view text, bool truecolor);

} // namespace morvu::QRCode
