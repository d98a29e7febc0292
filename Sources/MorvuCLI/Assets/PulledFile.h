#pragma once
// The pulled file of a kind, "metadata/<command word>/pulled.json": which App Store Connect asset
// holds the bytes of each file a pull brought down, by the file's MD5 digest. A push then sends
// nothing for a file whose bytes App Store Connect already holds. Meant to be committed with the
// media.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "MorvuCLI/Assets/AssetKinds.h"
#include "MorvuCLI/Core/Fields.h"

namespace morvu::PulledAssets {

// The file's object. "images" is an older name of "assets": read, never written. Other members
// are ignored; a null member counts as absent; an absent map is left out when writing.
struct File {
    std::optional<std::map<std::string, std::string>> assets;
    std::optional<std::map<std::string, std::string>> images;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"assets", &File::assets},
            Field{"images", &File::images},
        };
    }
};

// "metadata/" + the kind's command word + "/pulled.json", for every kind, screenshots too
// (wherever their folder lies): "metadata/search-results/pulled.json".
std::string path(AssetKind kind);

// The file's text for a map from MD5 digest to asset id: {"assets": {...}} in the repository's
// JSON form (JsonFile::text), also for an empty map.
std::string contents(const std::map<std::string, std::string>& assets);

// The kind's map from MD5 digest to asset id below `root`: "images" with every entry of
// "assets" added over it. A missing, unreadable or malformed file (not JSON, not an object, a
// map that isn't an object of texts) reads as empty. Never fails.
std::map<std::string, std::string> read(AssetKind kind, const std::filesystem::path& root);

// The kind's map for a command that will write the file again, read as `read` reads it but
// judged first: a missing file (or a link to nothing) gives an empty map; a file that is there
// but can't be read throws the reading's error; one that isn't the pulled file's object stops
// the command (CLIError failed, naming the file), so that it is never written over with less.
std::map<std::string, std::string> existing(AssetKind kind, const std::filesystem::path& root);

// Writes `contents` of the map to the kind's `path` below `root`, whole or not at all and never
// outside `root` (Files::writeInRepository). The folder "metadata/<command word>" must exist.
// Throws Files::WriteError.
void write(AssetKind kind, const std::filesystem::path& root, const std::map<std::string, std::string>& assets);

} // namespace morvu::PulledAssets
