/*
 * Reads and writes the pulled.json of a kind, a map from MD5 digest to asset id. `read` turns any
 * failure into an empty map, while `existing` tells a missing file from a broken one and throws
 * for the broken one, so a command that rewrites the file never drops entries it couldn't decode.
 * Both merge the older "images" map under "assets". `contents` and `write` only ever emit
 * "assets".
 */
#include "MorvuCLI/Assets/PulledFile.h"

#include <system_error>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Files.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Core/JsonFile.h"

namespace morvu::PulledAssets {

namespace pulled_file_detail {

// "images" with every entry of "assets" added over it.
std::map<std::string, std::string> merged(const File& file) {
    // "images" is taken first so that "assets" wins where both hold the same digest.
    std::map<std::string, std::string> out = file.images.value_or(std::map<std::string, std::string>{});
    if (file.assets)
        for (const auto& [digest, assetId] : *file.assets) out[digest] = assetId;
    return out;
}

} // namespace pulled_file_detail

std::string path(AssetKind kind) { return "metadata/" + std::string(AssetKinds::command(kind)) + "/pulled.json"; }

std::string contents(const std::map<std::string, std::string>& assets) {
    File file;
    // Only "assets" is set, so "images" is left out; a map from `existing` already has its entries
    // merged in, and writing it keeps them under "assets".
    file.assets = assets;
    return JsonFile::text(file);
}

std::map<std::string, std::string> read(AssetKind kind, const std::filesystem::path& root) {
    File file;
    try {
        // Reading, parsing and decoding all throw into the one catch below.
        file = decodeValue<File>(JsonText::parse(Files::read(root / path(kind))));
    } catch (const std::exception&) {
        // Missing, unreadable or malformed: no file carries an asset id from it.
        return {};
    }
    return pulled_file_detail::merged(file);
}

std::map<std::string, std::string> existing(AssetKind kind, const std::filesystem::path& root) {
    std::string bytes;
    try {
        bytes = Files::read(root / path(kind));
    } catch (const std::filesystem::filesystem_error& error) {
        // Only a missing file counts as empty; a denied read or any other error goes up, so a file
        // that merely couldn't be read is never rewritten.
        if (error.code() == std::errc::no_such_file_or_directory) return {};
        throw;
    }
    File file;
    try {
        // A file that parses but isn't the pulled object lands here as well, and is reported in
        // the same way.
        file = decodeValue<File>(JsonText::parse(bytes));
    } catch (const std::exception&) {
        throw CLIError(CLIError::Kind::failed,
                       path(kind) + " isn't each file's MD5 digest and its App Store Connect asset, as "
                                    "{\"assets\": {\"<MD5 digest>\": \"<asset id>\"}}. Mend it or move it away, "
                                    "then run the command again.");
    }
    return pulled_file_detail::merged(file);
}

void write(AssetKind kind, const std::filesystem::path& root, const std::map<std::string, std::string>& assets) {
    Files::writeInRepository(root, root / path(kind), contents(assets));
}

} // namespace morvu::PulledAssets
