#pragma once
// The size and alpha of a PNG or JPEG picture, read from the first bytes of its file alone: no
// pixel is ever decoded.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace morvu {

struct ImageHeader {
    std::int64_t width = 0;  // pixels; a PNG's unsigned 32-bit or a JPEG's unsigned 16-bit, widened
    std::int64_t height = 0; // pixels
    bool alpha = false;      // the picture has an alpha channel (PNG colour types 4 and 6); never for a JPEG

    bool operator==(const ImageHeader&) const = default;

    // The most of a file's start that is looked at: 1 MiB. A JPEG whose frame header lies beyond
    // it (huge metadata segments first) is not read.
    static constexpr std::size_t window = std::size_t{1} << 20;

    // The header of a file whose start is `bytes` (only its first `window` bytes count), or nothing
    // when they hold no PNG or JPEG header: too short (a PNG needs 26 bytes), neither the PNG
    // signature nor FF D8 first, a byte other than FF where a JPEG marker must stand, or no frame
    // start whose marker lies at least ten bytes before the end of the window. Never throws.
    static std::optional<ImageHeader> from(std::string_view bytes);

    // The same reading of a file read in pieces: with `bytes` being the first bytes of a file that
    // may hold more, either the answer is already certain (`wanted` 0, and `header` is what
    // `from` gives for the whole window), or it needs the file's first `wanted` bytes (more than
    // it has; never more than `window`). A caller reads until `wanted` is 0 or the file ends, then
    // asks `from`: a few hundred bytes settle most pictures where `from` alone would take 1 MiB.
    struct Reading;
    static Reading partial(std::string_view bytes);
};

struct ImageHeader::Reading {
    std::optional<ImageHeader> header;
    std::size_t wanted = 0;
};

} // namespace morvu
