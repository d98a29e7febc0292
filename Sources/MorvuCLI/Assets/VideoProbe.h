#pragma once
// What a video file holds, as libmediainfo reads it from the file's headers: the size at which it
// is displayed (its rotation applied), its nominal frame rate, its length and whether it has a
// sound track. No frame is ever decoded.
#include <filesystem>
#include <functional>
#include <optional>

#include "MorvuCLI/Assets/DisplayCatalog.h" // VideoFacts

namespace morvu::VideoProbe {

// A probe: the facts of the video at a path, or nothing when the file holds no video it can read.
// It may throw the reader's own error. Readers of asset files take one, so tests can hand in a
// probe of their own; every caller in the tool passes `system`.
using Probe = std::function<std::optional<VideoFacts>(const std::filesystem::path&)>;

// The tool's probe, over libmediainfo, loaded by the first probe (a CLIError, failed, saying
// what to install when it can't be loaded). Nothing (and no error) for a file it can't open or
// recognise, one without a video track, one without a picture size, and one whose length is
// missing, not finite, or not above zero (which also covers a zero time scale): such a file is
// "not a video morvu can read". The width and height are the track's size turned by its rotation
// (a quarter turn swaps them), each rounded to a whole number; `fps` is the track's nominal
// frame rate (0 when the file names none); `audio` is whether any track is a sound track. Holds no
// state: probes of different files may run at once.
std::optional<VideoFacts> system(const std::filesystem::path& file);

} // namespace morvu::VideoProbe
