#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace morvu::KoalaArt {

// The mascot as pixels, one character each: "." background, "E" ear, "d" inner ear,
// "#" face, "L" left eye, "R" right eye, "N" nose.
inline constexpr std::array<std::string_view, 16> picture{
    "..EEEEE..........EEEEE..",
    ".EEEEEEE........EEEEEEE.",
    "EEEEdddE########EdddEEEE",
    "EEEdddd##########ddddEEE",
    "EEEdd##############ddEEE",
    "EEEdd##############ddEEE",
    ".EEE################EEE.",
    "..EE###L###NN###R###EE..",
    "....###L##N#NN##R###....",
    "....######NNNN######....",
    "....######NNNN######....",
    "....######NNNN######....",
    ".....#####NNNN#####.....",
    ".....##############.....",
    ".......##########.......",
    "........########........",
};

// Every other row of the picture (0, 3, 5, …, 15): the koala that peeks up beside a message.
inline constexpr std::array<std::string_view, 8> small{
    picture[0], picture[3], picture[5], picture[7], picture[9], picture[11], picture[13], picture[15],
};

// The row of `small` that holds the eyes.
inline constexpr int smallEyes = 3;

// Whether the terminal takes 24-bit colour: COLORTERM is "truecolor" or "24bit" in any letter case.
bool supportsTruecolor();

// The large logo: 18 lines of 60 columns joined with "\n", no line feed at the end.
std::string terminal(bool truecolor);

// The small koala, 8 lines of 24 columns; with `blinking` the eyes are closed.
std::vector<std::string> smallLines(bool blinking, bool truecolor);

// The coloured prompt mark and the product word.
std::string wordmark(bool truecolor);

} // namespace morvu::KoalaArt
