#pragma once
// One media file of the repository as the tool sees it: its name and size, what its header or
// the video probe says of it, and, once known, its MD5 digest, the App Store Connect asset that
// holds the same bytes and a preview's poster frame.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "MorvuCLI/Assets/DisplayCatalog.h" // VideoFacts
#include "MorvuCLI/Assets/VideoProbe.h"
#include "MorvuCLI/Core/Fields.h"

namespace morvu {

struct AssetFile {
    std::string name;                 // the file name with its extension
    std::int64_t size = 0;            // bytes, as the file system reports them
    std::optional<std::string> md5;   // 32 lower-case hex digits, once `hashed`
    std::filesystem::path url;        // where the file lies
    std::int64_t width = 0;           // an image's header width, a video's displayed width, 0 for a video without facts
    std::int64_t height = 0;          // likewise
    bool alpha = false;               // the image has an alpha channel; always false for a video
    std::optional<VideoFacts> facts;  // what the probe gave; only for a video
    bool isVideo = false;             // the extension is a video extension (mov, mp4, m4v)
    std::optional<std::string> assetId; // the App Store Connect asset with the same bytes
    std::optional<std::string> frame;   // a preview's poster frame, "HH:MM:SS:FF"

    // Measures the file at `file`: a video (by its extension alone, any letter case) through the
    // probe, which the file's bytes play no part in; any other file as an image from at most its
    // first mebibyte, whatever its extension says. `md5`, `assetId` and `frame` are left empty.
    // Throws CLIError notFound "Couldn't read <path>." when the file's size can't be had or an
    // image can't be opened; CLIError failed "<path> isn't a regular file, so it isn't read." for
    // a file that is none (a FIFO, a device, a folder; links followed), before it is opened or probed;
    // CLIError failed "<name> isn't a PNG or a JPEG." when an image's start can't be read or
    // holds neither header; and whatever the probe throws, unchanged.
    static AssetFile read(const std::filesystem::path& file, const VideoProbe::Probe& probe);

    // A copy with `md5` set to the file's digest and `assetId` to `pulled`'s entry for it (none
    // when it has none, whatever this record held). The digest's errors (the file can't be opened
    // or read) pass unchanged, and this record stays as it was.
    AssetFile hashed(const std::map<std::string, std::string>& pulled) const;

    // The JSON form, encoded never decoded: {"name", "size", and "md5", "assetId", "frame" only
    // when present}. The element of a display's `files` in the service's asset plan.
    static constexpr auto wireFields() {
        return std::tuple{
            Field{"name", &AssetFile::name},
            Field{"size", &AssetFile::size},
            Field{"md5", &AssetFile::md5},
            Field{"assetId", &AssetFile::assetId},
            Field{"frame", &AssetFile::frame},
        };
    }
};

namespace AssetDigests {

// MD5::hex of a file, computed once per run: a later call for the same file gives the digest
// already made, as long as the file is still the same one with the same size and modification
// time (a file replaced or written again is digested anew). Safe to call from several threads.
// Throws what MD5::hex throws.
std::string of(const std::filesystem::path& file);

} // namespace AssetDigests

} // namespace morvu
