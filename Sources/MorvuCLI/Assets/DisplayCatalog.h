#pragma once
// Apple's display catalog, as the service passes it on for an app (GET /v1/apps/<id>/assets/sizes):
// for each kind of media, the displays it goes to, in Apple's order, and what image or video
// each display takes. With it the rules every asset command asks of it: which display a folder
// names, which display a loose file of a given size belongs to, which spec a file of that size
// meets (iPhone and iPad media may be turned sideways), and the sizes and video specs for people.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Assets/AssetKinds.h"
#include "MorvuCLI/Core/Fields.h"

namespace morvu {

struct AssetFile;

// Accepted pixel sizes, bounds included. A range whose minimum lies above its maximum holds no size.
struct Dimensions {
    std::int64_t minWidth = 0;
    std::int64_t maxWidth = 0;
    std::int64_t minHeight = 0;
    std::int64_t maxHeight = 0;

    bool operator==(const Dimensions&) const = default;

    // Whether a file of this width and height fits.
    bool holds(std::int64_t width, std::int64_t height) const;
    // "1320 × 2868", "1242–1290 × 2688–2796": a side shows one number when its bounds are equal.
    std::string text() const;

    // Read from the four keys that sit flat in a spec object; all four are required.
    static Dimensions decode(const Json& spec);
};

struct ImageSpec {
    Dimensions dimensions;
    WhenTrue alpha; // the display takes an image with an alpha channel
    std::optional<std::int64_t> maxBytes;
    std::optional<std::vector<std::string>> extensions; // as Apple spells them, such as ".png"
    WhenTrue universal;

    // What keeps an image from this spec (MediaChecks.cpp): an alpha channel the spec takes none
    // of, then the extension and byte limit. Clauses without subject or full stop, in that order.
    std::vector<std::string> problems(const AssetFile& image) const;

    static ImageSpec decode(const Json& j);
};

// What the video probe measured of one file: its displayed size in pixels (after its rotation),
// its length in seconds, its frame rate, and whether it has a sound track.
struct VideoFacts {
    std::int64_t width = 0;
    std::int64_t height = 0;
    double seconds = 0;
    double fps = 0;
    bool audio = false;

    bool operator==(const VideoFacts&) const = default;
};

struct VideoSpec {
    // An accepted range of frames per second.
    struct FrameRates {
        double min = 0;
        double max = 0;

        static constexpr auto wireFields() {
            return std::tuple{Field{"min", &FrameRates::min}, Field{"max", &FrameRates::max}};
        }
    };

    Dimensions dimensions;
    std::vector<FrameRates> fps;
    std::optional<double> minSeconds;
    std::optional<double> maxSeconds;
    WhenTrue audio; // the video must carry a sound track
    std::optional<std::int64_t> maxBytes;
    std::optional<std::vector<std::string>> extensions;
    WhenTrue universal;

    // Seconds or frames per second for people: the whole number when the value lies within 0.01 of
    // it, else two decimals: 30, 29.999 → "30"; 23.976 → "23.98"; 29.97 → "29.97".
    static std::string number(double value);
    // The frame-rate ranges, "30" or "23.98–30", joined by " or ".
    std::string rates() const;
    // Length, frame rates and sound, the parts with something to say joined by ", ":
    // "15–30 s, 23.98–30 fps, with sound"; empty when there is nothing to say.
    std::string text() const;

    // What keeps a video from this spec (MediaChecks.cpp): its length, frame rate, sound track,
    // then extension and byte limit, in that order. `fileExtension` is the file name's extension
    // as it is, without the dot ("MOV").
    std::vector<std::string> problems(const VideoFacts& facts, std::int64_t bytes,
                                      std::string_view fileExtension) const;

    static VideoSpec decode(const Json& j);
};

struct AssetDisplay {
    std::string group;    // Apple's placement group, such as IPHONE_DYNAMIC_ISLAND_LARGE_PROFILE
    std::string name;     // App Store Connect's name, such as iPhone 6.9 with an inch mark
    std::string device;   // "iphone" and "ipad" take turned media
    std::string platform; // the platform the display belongs to
    std::int64_t max = 0; // the most files the display takes
    std::vector<ImageSpec> images;
    std::vector<VideoSpec> videos;

    // The display's images or videos: specs<ImageSpec>() or specs<VideoSpec>().
    template <class Spec> const std::vector<Spec>& specs() const;

    // The first spec (images or videos, by Spec) whose sizes hold the file upright; failing that,
    // when `turns` allows it and the device is exactly "iphone" or "ipad", the first that holds it
    // turned sideways. An upright match always wins.
    template <class Spec> std::optional<Spec> spec(std::int64_t width, std::int64_t height, bool turns) const;

    // The folder name of the display when folders are named by display: the name without its inch
    // marks (" and ″), trimmed of white space at both ends; case and inner spaces stay.
    std::string folderName() const;

    // The problems of a file held against this display (MediaChecks.cpp), the spec chosen as
    // `spec` chooses it: none when no spec holds the file's size; an empty list when it fits.
    // A video without probed facts gives an empty list where the display takes videos.
    std::optional<std::vector<std::string>> problems(const AssetFile& file, bool turns) const;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"group", &AssetDisplay::group},
            Field{"name", &AssetDisplay::name},
            Field{"device", &AssetDisplay::device},
            Field{"platform", &AssetDisplay::platform},
            Field{"max", &AssetDisplay::max},
            FieldOr{"images", &AssetDisplay::images, {}},
            FieldOr{"videos", &AssetDisplay::videos, {}},
        };
    }
};

// A display together with the spec of it that a file meets.
template <class Spec> struct SpecMatch {
    AssetDisplay display;
    Spec spec;
};

// One kind's displays, in catalog order.
struct AssetDisplays {
    AssetKind kind = AssetKind::screenshots;
    std::vector<AssetDisplay> displays;

    // The display a folder names: the first whose group equals the name in any letter case; else
    // the one display whose name has the name's comparison form (none when several have it).
    std::optional<AssetDisplay> named(std::string_view folder) const;

    // The first display, in catalog order, with a spec (images or videos, by Spec) that takes a
    // file of this size; screenshots and previews may be turned, header and search-results assets
    // may not.
    template <class Spec> std::optional<SpecMatch<Spec>> sized(std::int64_t width, std::int64_t height) const;

    // The index of the first display with the given display's group; the count when none has it.
    std::size_t position(const AssetDisplay& display) const;

    // The comparison form of a display name: inch marks removed, trimmed, lower-cased, inner runs
    // of white space made one space. "iPhone 6.9\"" and " IPHONE 6.9" both give "iphone 6.9".
    static std::string plain(std::string_view name);
};

// The whole catalog answer: for each member name (a kind's wire word, or another catalog's name),
// its displays in Apple's order. Decoded from the top-level object; only read, never written.
struct AssetCatalog {
    std::map<std::string, std::vector<AssetDisplay>> kinds;

    // The kind's displays; none when the catalog has no member for it.
    AssetDisplays operator[](AssetKind kind) const;
    // The displays of the member with this name, or none.
    std::vector<AssetDisplay> displays(std::string_view name) const;

    static AssetCatalog decode(const Json& j);
};

template <> const std::vector<ImageSpec>& AssetDisplay::specs<ImageSpec>() const;
template <> const std::vector<VideoSpec>& AssetDisplay::specs<VideoSpec>() const;

extern template std::optional<ImageSpec> AssetDisplay::spec<ImageSpec>(std::int64_t, std::int64_t, bool) const;
extern template std::optional<VideoSpec> AssetDisplay::spec<VideoSpec>(std::int64_t, std::int64_t, bool) const;
extern template std::optional<SpecMatch<ImageSpec>> AssetDisplays::sized<ImageSpec>(std::int64_t,
                                                                                     std::int64_t) const;
extern template std::optional<SpecMatch<VideoSpec>> AssetDisplays::sized<VideoSpec>(std::int64_t,
                                                                                     std::int64_t) const;

} // namespace morvu
