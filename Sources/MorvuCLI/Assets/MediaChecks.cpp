/*
 * Checks one asset file against what a display accepts and returns each failure as a phrase to
 * follow the file's name, such as "is a .jpg, and Apple takes …". Assets::fileProblems checks the
 * extension and byte size, and both ImageSpec::problems and VideoSpec::problems reuse it after
 * their own checks: alpha for images; length, frame rate and sound for videos.
 * AssetDisplay::problems looks up the spec for the file's dimensions and hands the file to it.
 */
#include "MorvuCLI/Assets/MediaChecks.h"

#include "MorvuCLI/Assets/AssetFile.h"
#include "MorvuCLI/Core/Fmt.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Words.h"

namespace morvu {

namespace media_checks_detail {

// How far a measured length or frame rate may stray past a spec's bounds: the probe's rounding,
// not the video, is the likelier cause of so small a miss.
constexpr double secondsLeeway = 0.05;
// Example: a measured 29.97 fps fits a 30–30 range, because 29.5 ≤ 29.97 ≤ 30.5.
constexpr double fpsLeeway = 0.5;

// The file's extension as it is, without the dot: "PNG" for "01.PNG", empty for none.
std::string extensionOf(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    // ".PNG" becomes "PNG"; a file with no extension gives an empty string.
    if (!extension.empty()) extension.erase(0, 1);
    return extension;
}

} // namespace media_checks_detail

namespace Assets {

std::vector<std::string> fileProblems(std::int64_t bytes, std::string_view fileExtension,
                                      const std::optional<std::int64_t>& maxBytes,
                                      const std::optional<std::vector<std::string>>& extensions) {
    std::vector<std::string> out;
    // With no list, or an empty one, any extension passes. Both sides are ASCII-lowered, so "PNG"
    // matches a listed ".png", and listed extensions must carry their dot to match.
    if (extensions && !extensions->empty()) {
        const std::string dotted = "." + Unicode::asciiLowered(fileExtension);
        bool taken = false;
        for (const auto& extension : *extensions)
            if (Unicode::asciiLowered(extension) == dotted) taken = true;
        if (!taken)
            out.push_back("is a " + dotted + ", and Apple takes " + Format::list(*extensions, true) + " here");
    }
    // With no limit any size passes; a file of exactly the limit passes too.
    if (maxBytes && bytes > *maxBytes)
        out.push_back("is " + Format::bytes(bytes) + ", and Apple takes " + Format::bytes(*maxBytes) + " at most");
    return out;
}

} // namespace Assets

std::vector<std::string> ImageSpec::problems(const AssetFile& image) const {
    std::vector<std::string> out;
    // Only an alpha channel the spec forbids is a problem; a missing alpha channel never is.
    if (image.alpha && !alpha)
        out.push_back("has an alpha channel, which Apple takes none of at " + dimensions.text() +
                      ": save it without one");
    for (auto& problem : Assets::fileProblems(image.size, media_checks_detail::extensionOf(image.url), maxBytes,
                                              extensions))
        out.push_back(std::move(problem));
    return out;
}

std::vector<std::string> VideoSpec::problems(const VideoFacts& facts, std::int64_t bytes,
                                             std::string_view fileExtension) const {
    using media_checks_detail::fpsLeeway;
    using media_checks_detail::secondsLeeway;
    std::vector<std::string> out;
    // Length is checked only when both bounds are set. With 15 and 30, 30.04 s fits and 30.06 s
    // fails, reported as "15–30"; equal bounds print a single number.
    if (minSeconds && maxSeconds) {
        const bool fits = *minSeconds - secondsLeeway <= facts.seconds && facts.seconds <= *maxSeconds + secondsLeeway;
        if (!fits) {
            std::string allowed = number(*minSeconds);
            if (*minSeconds != *maxSeconds) allowed += "\u2013" + number(*maxSeconds);
            out.push_back("runs " + fmt::format("{:.1f}", facts.seconds) + " s, and Apple takes " + allowed + " s");
        }
    }
    // An empty list takes any rate; fitting any one range is enough.
    if (!fps.empty()) {
        bool fits = false;
        for (const auto& range : fps)
            if (range.min - fpsLeeway <= facts.fps && facts.fps <= range.max + fpsLeeway) fits = true;
        if (!fits) out.push_back("is " + number(facts.fps) + " fps, and Apple takes " + rates() + " fps");
    }
    if (audio && !facts.audio) out.emplace_back("has no sound track, which Apple needs here (a silent one will do)");
    for (auto& problem : Assets::fileProblems(bytes, fileExtension, maxBytes, extensions))
        out.push_back(std::move(problem));
    return out;
}

// Nothing means no spec matches the file, or an unmeasured video meets a display that takes no
// videos. An empty list means the file fits.
std::optional<std::vector<std::string>> AssetDisplay::problems(const AssetFile& file, bool turns) const {
    if (!file.isVideo) {
        auto image = spec<ImageSpec>(file.width, file.height, turns);
        if (!image) return std::nullopt;
        return image->problems(file);
    }
    if (!file.facts) {
        // A video that could not be measured is judged elsewhere; here it only matters whether
        // the display takes videos at all.
        if (videos.empty()) return std::nullopt;
        return std::vector<std::string>{};
    }
    auto video = spec<VideoSpec>(file.facts->width, file.facts->height, turns);
    if (!video) return std::nullopt;
    return video->problems(*file.facts, file.size, media_checks_detail::extensionOf(file.url));
}

} // namespace morvu
