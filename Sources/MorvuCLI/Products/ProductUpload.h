#pragma once
// A product's picture (the screenshot App Review sees, or the promotional image customers see):
// read and examined before anything is sent, then reserved at the service, sent in its planned
// parts straight to Apple, and digested for the commit that the command sends as a change.
#include <filesystem>
#include <string>
#include <string_view>

#include "MorvuCLI/Assets/AssetFile.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Service/Client.h"

namespace morvu::ProductUpload {

enum class Kind { reviewScreenshot, image };

// The kind's word in the service's path: "screenshot" or "images".
std::string_view word(Kind kind);
// The kind in messages: "review screenshot" or "promotional image".
std::string_view label(Kind kind);

// The path as typed with a leading "~" or "~/" read as the home folder ($HOME); any other path,
// "~name/…" too, as it is.
std::filesystem::path expanded(std::string_view typed);

// Reads and measures the picture at `typed`. Throws CLIError usage "<typed> isn't a PNG or JPEG,
// which App Store Connect takes." for a video's extension (any letter case); AssetFile::read's
// refusals unchanged (notFound "Couldn't read <expanded path>.", failed "<name> isn't a PNG or a
// JPEG."); and, for a promotional image not exactly 1024 × 1024, CLIError usage "<typed> is W × H
// pixels: a promotional image is 1024 × 1024.".
AssetFile read(std::string_view typed, Kind kind);

// The reservation's body: {"fileName": the file's name, "fileSize": its size in bytes}.
Body reserveBody(const AssetFile& file);

// What a sent picture's commit needs.
struct Sent {
    std::string commitPath;
    std::string md5;
};

// Reserves the upload at `picturePath` (POST, no query), sends the reservation's parts of the file
// to Apple, at most four at once, each streamed from the file, then digests the file in one pass.
// The service's refusals and the uploader's failures pass unchanged; a file that can no longer be
// read gives CLIError notFound "Couldn't read <path>.". Nothing is committed here.
Sent upload(const Client& client, const std::string& picturePath, const AssetFile& file);

} // namespace morvu::ProductUpload
