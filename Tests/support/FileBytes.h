#pragma once
// Bytes for the files tests write: noise that a seed repeats, and the start of a PNG.
#include <cstddef>
#include <cstdint>
#include <string>

namespace morvu::test {

// `size` bytes of noise, the same for the same seed: file content no two tests share by chance.
std::string noise(std::size_t size, unsigned seed);

// The first 29 bytes of a PNG of that size: the signature, then the header chunk's length, type and
// data (width, height, bit depth 8, the colour type, no compression, filter or interlace), without
// its checksum. All a header reader looks at. Colour types: 2 is RGB, 4 grey with alpha, 6 RGB
// with alpha.
std::string pngHeader(std::uint32_t width, std::uint32_t height, int colourType = 2);

} // namespace morvu::test
