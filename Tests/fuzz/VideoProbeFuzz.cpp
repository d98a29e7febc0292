// A video file as the asset commands measure it: the bytes fed to the video reader wherever it
// asks to look, the facts taken from what it says, and those facts held against a display's
// video rules as the checks word them.
#include <cstddef>
#include <cstdint>
#include <cmath>

#include "FuzzSupport.h"
#include "MorvuCLI/Assets/AssetFile.h"
#include "MorvuCLI/Assets/DisplayCatalog.h"
#include "MorvuCLI/Assets/VideoProbe.h"
#include "MorvuCLI/Core/CLIError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvu;
    const auto& root = FuzzSupport::Scratch::fresh();
    FuzzSupport::Scratch::put(root, "preview.mp4", FuzzSupport::text(data, size));
    const AssetFile file = AssetFile::read(root / "preview.mp4", VideoProbe::system);
    FuzzSupport::check(file.isVideo, "an .mp4 is a video");
    if (!file.facts) return 0;
    const VideoFacts& facts = *file.facts;
    FuzzSupport::check(facts.width >= 0 && facts.height >= 0, "sizes are never negative");
    FuzzSupport::check(std::isfinite(facts.seconds) && facts.seconds > 0, "a video has a length");

    VideoSpec spec;
    spec.fps = {{23.976, 30}};
    spec.minSeconds = 15;
    spec.maxSeconds = 30;
    spec.audio = true;
    spec.maxBytes = 500 << 20;
    spec.problems(facts, file.size, "mp4");
    VideoSpec::number(facts.fps);
    VideoSpec::number(facts.seconds);
    return 0;
}
