/*
 * Builds test file content: seeded noise bytes, and the first bytes of a PNG up to the end of its
 * header chunk's data.
 */
#include "support/FileBytes.h"

#include <random>

namespace morvu::test {

std::string noise(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (auto& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

std::string pngHeader(std::uint32_t width, std::uint32_t height, int colourType) {
    std::string out("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // Each size goes most significant byte first: a width of 0x0102 gives 00 00 01 02.
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
    out.push_back(8);
    out.push_back(static_cast<char>(colourType));
    // 16 + 8 + 2 + 3 zero bytes make the 29 the header promises.
    return out + std::string(3, '\0');
}

} // namespace morvu::test
