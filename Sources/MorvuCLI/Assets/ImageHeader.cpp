#include "MorvuCLI/Assets/ImageHeader.h"

#include <algorithm>

namespace morvu {

namespace image_header_detail {

constexpr unsigned char pngSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
// A PNG's width, height and colour type lie in its first chunk, which ends at byte 25.
constexpr std::size_t pngBytes = 26;
// A marker's FF byte needs this many bytes from it on: a frame header's height and width end there.
constexpr std::size_t markerBytes = 10;

unsigned byteAt(std::string_view bytes, std::size_t at) { return static_cast<unsigned char>(bytes[at]); }

std::uint32_t bigEndian32(std::string_view bytes, std::size_t at) {
    return (std::uint32_t{byteAt(bytes, at)} << 24) | (std::uint32_t{byteAt(bytes, at + 1)} << 16) |
           (std::uint32_t{byteAt(bytes, at + 2)} << 8) | std::uint32_t{byteAt(bytes, at + 3)};
}

std::uint16_t bigEndian16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>((byteAt(bytes, at) << 8) | byteAt(bytes, at + 1));
}

// Markers of C0 to CF that start no frame: C4 (Huffman tables), C8 (reserved), CC (arithmetic coding).
bool startsFrame(unsigned marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Whether the bytes so far agree with the start of `expected`.
bool beginsLike(std::string_view bytes, const unsigned char* expected, std::size_t length) {
    std::size_t n = std::min(bytes.size(), length);
    for (std::size_t i = 0; i < n; ++i)
        if (byteAt(bytes, i) != expected[i]) return false;
    return true;
}

using Reading = ImageHeader::Reading;

Reading none() { return {}; }

// More bytes wanted, unless the window can't hold them: then the answer is already no header.
Reading wanting(std::size_t bytes) {
    if (bytes > ImageHeader::window) return none();
    return {std::nullopt, bytes};
}

// The reading of the window's first bytes; with `final` they are all there is.
Reading walk(std::string_view bytes, bool final) {
    bytes = bytes.substr(0, std::min(bytes.size(), ImageHeader::window));
    const std::size_t n = bytes.size();
    const bool whole = final || n == ImageHeader::window;

    if (beginsLike(bytes, pngSignature, sizeof pngSignature)) {
        if (n >= pngBytes) {
            // Colour types 4 (grey with alpha) and 6 (truecolour with alpha): 4 or 6 with bit 1 cleared is 4.
            return {ImageHeader{bigEndian32(bytes, 16), bigEndian32(bytes, 20), (byteAt(bytes, 25) & 0xFD) == 0x04}, 0};
        }
        if (!whole) return wanting(pngBytes);
        // A short file with the signature is no JPEG either.
        return none();
    }

    static constexpr unsigned char startOfImage[2] = {0xFF, 0xD8};
    if (!beginsLike(bytes, startOfImage, 2)) return none();
    std::size_t p = 2;
    for (;;) {
        if (p + markerBytes - 1 >= n) return whole ? none() : wanting(p + markerBytes);
        if (byteAt(bytes, p) != 0xFF) return none();
        unsigned marker = byteAt(bytes, p + 1);
        if (marker == 0xFF) { // a fill byte
            p += 1;
            continue;
        }
        if (startsFrame(marker)) return {ImageHeader{bigEndian16(bytes, p + 7), bigEndian16(bytes, p + 5), false}, 0};
        // Every other marker is taken to carry a length that counts its own two bytes.
        p += 2 + std::size_t{bigEndian16(bytes, p + 2)};
    }
}

} // namespace image_header_detail

std::optional<ImageHeader> ImageHeader::from(std::string_view bytes) {
    return image_header_detail::walk(bytes, true).header;
}

ImageHeader::Reading ImageHeader::partial(std::string_view bytes) { return image_header_detail::walk(bytes, false); }

} // namespace morvu
