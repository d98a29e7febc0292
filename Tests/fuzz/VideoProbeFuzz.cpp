// A video file as the asset commands measure it: the bytes fed to the video reader wherever it
// asks to look, the facts taken from what it says, and those facts held against a display's
// video rules as the checks word them.
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "FuzzSupport.h"
#include "MorvuCLI/Assets/AssetFile.h"
#include "MorvuCLI/Assets/DisplayCatalog.h"
#include "MorvuCLI/Assets/VideoProbe.h"
#include "MorvuCLI/Core/CLIError.h"

// The reader runs in a process of this program, as the tool's probes run in processes of the
// tool: a process asked for an answer gives it and ends here, before the fuzzer starts.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    if (auto status = morvu::VideoProbe::answer(*argc, *argv)) std::exit(*status);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvu;
    const auto& root = FuzzSupport::Scratch::fresh();
    FuzzSupport::Scratch::put(root, "preview.mp4", FuzzSupport::text(data, size));
    // A file the reader loops on is given up after two seconds (the tool's own limit is twenty),
    // well inside the fuzzer's own time limit, and reads as no video.
    static VideoProbe::Prober prober("/proc/self/exe", std::chrono::seconds(2));
    const AssetFile file =
        AssetFile::read(root / "preview.mp4", [](const std::filesystem::path& path) { return prober(path); });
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
