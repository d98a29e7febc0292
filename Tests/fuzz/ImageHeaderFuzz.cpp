// The PNG and JPEG header reader of the asset folder scan, whole and in pieces, and the file
// reading that feeds it (AssetFile::read): read in pieces, a file gives what the whole start
// gives.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "MorvuCLI/Assets/AssetFile.h"
#include "MorvuCLI/Assets/ImageHeader.h"
#include "MorvuCLI/Core/CLIError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvu;
    const auto bytes = FuzzSupport::text(data, size);
    const auto whole = ImageHeader::from(bytes);

    // Every start of the input as the first bytes of a file that may hold more: an answer given
    // as certain is the whole file's, and more is only ever asked within the window.
    for (std::size_t have = 0; have <= size; have += 1 + have / 8) {
        const auto reading = ImageHeader::partial(bytes.substr(0, have));
        if (reading.wanted == 0) {
            FuzzSupport::check(reading.header == whole, "a certain partial reading is the whole reading");
        } else {
            FuzzSupport::check(reading.wanted > have, "a partial reading asks for more than it has");
            FuzzSupport::check(reading.wanted <= ImageHeader::window, "a partial reading asks within the window");
            FuzzSupport::check(!reading.header, "a reading that asks for more has no header yet");
        }
    }

    // The file on disk, as the scan reads it, whatever its extension.
    const auto& root = FuzzSupport::Scratch::fresh();
    FuzzSupport::Scratch::put(root, "shot.png", bytes);
    const auto unprobed = [](const std::filesystem::path&) -> std::optional<VideoFacts> {
        FuzzSupport::check(false, "a picture is never probed as a video");
        return std::nullopt;
    };
    try {
        const AssetFile file = AssetFile::read(root / "shot.png", unprobed);
        FuzzSupport::check(whole && file.width == whole->width && file.height == whole->height &&
                               file.alpha == whole->alpha,
                           "the file reads as its bytes do");
    } catch (const CLIError&) {
        FuzzSupport::check(!whole, "a file refused holds no header");
    }
    return 0;
}
