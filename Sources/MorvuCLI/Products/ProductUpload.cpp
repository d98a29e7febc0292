/*
 * Checks a typed picture path and sends the picture it names. `read` expands a leading "~" and
 * refuses videos and wrongly sized promotional images before any upload starts. `upload` takes the
 * measured AssetFile, reserves the upload at the service and sends the planned parts. It then
 * returns the commit path and the file's MD5 and commits nothing itself.
 */
#include "MorvuCLI/Products/ProductUpload.h"

#include <cstdlib>

#include "MorvuCLI/Assets/AssetKinds.h"
#include "MorvuCLI/Assets/VideoProbe.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Md5.h"
#include "MorvuCLI/Products/Products.h"
#include "MorvuCLI/Products/ProductsPaths.h"
#include "MorvuCLI/Service/PartUploader.h"

namespace morvu::ProductUpload {

namespace {

// The parts of one picture Apple takes at once.
constexpr int partsAtOnce = 4;

// The message names the path the file was read from, not what the user typed.
CLIError unreadable(const std::filesystem::path& file) {
    return CLIError(CLIError::Kind::notFound, "Couldn't read " + file.string() + ".");
}

} // namespace

// Any kind other than image gets "screenshot"; the promotional image's path word is the plural
// "images".
std::string_view word(Kind kind) { return kind == Kind::image ? "images" : "screenshot"; }

std::string_view label(Kind kind) { return kind == Kind::image ? "promotional image" : "review screenshot"; }

std::filesystem::path expanded(std::string_view typed) {
    // substr(1) keeps the slash, so with HOME=/home/me "~/a.png" gives "/home/me/a.png"; an unset
    // or empty HOME leaves the tilde as typed.
    if (typed == "~" || typed.starts_with("~/")) {
        const char* home = std::getenv("HOME");
        if (home && *home) return std::filesystem::path(std::string(home) + std::string(typed.substr(1)));
    }
    return std::filesystem::path(std::string(typed));
}

AssetFile read(std::string_view typed, Kind kind) {
    const auto file = expanded(typed);
    // The video check comes before AssetFile::read, so a video is refused without being measured.
    if (AssetKinds::isVideo(file))
        throw CLIError(CLIError::Kind::usage, std::string(typed) + " isn't a PNG or JPEG, which App Store Connect takes.");
    AssetFile image = AssetFile::read(file, VideoProbe::system);
    // Review screenshots are taken at any size here; a promotional image of 1024 × 768 is refused,
    // naming both numbers.
    if (kind == Kind::image && (image.width != 1024 || image.height != 1024))
        throw CLIError(CLIError::Kind::usage, std::string(typed) + " is " + std::to_string(image.width) + " \u00D7 " +
                                                  std::to_string(image.height) +
                                                  " pixels: a promotional image is 1024 \u00D7 1024.");
    return image;
}

Body reserveBody(const AssetFile& file) { return Body{{"fileName", file.name}, {"fileSize", file.size}}; }

Sent upload(const Client& client, const std::string& picturePath, const AssetFile& file) {
    const auto reservation = client.post<FileReservation>(picturePath, {}, reserveBody(file)).value;
    // The commit's path is made before any part goes, so a file ID that can't stand in a path
    // stops the upload before Apple is sent anything.
    const std::string commitPath = ProductsPaths::commit(picturePath, reservation.fileId);
    // Only sending and digesting sit in the try, so the reservation's refusals pass unchanged
    // while a filesystem error becomes notFound for the file.
    try {
        PartUploader::send(file.url, reservation.parts, partsAtOnce);
        return Sent{commitPath, MD5::hex(file.url)};
    } catch (const std::filesystem::filesystem_error&) {
        throw unreadable(file.url);
    }
}

} // namespace morvu::ProductUpload
