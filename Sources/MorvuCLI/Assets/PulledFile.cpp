#include "MorvuCLI/Assets/PulledFile.h"

#include "MorvuCLI/Core/Files.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Core/JsonFile.h"

namespace morvu::PulledAssets {

std::string path(AssetKind kind) { return "metadata/" + std::string(AssetKinds::command(kind)) + "/pulled.json"; }

std::string contents(const std::map<std::string, std::string>& assets) {
    File file;
    file.assets = assets;
    return JsonFile::text(file);
}

std::map<std::string, std::string> read(AssetKind kind, const std::filesystem::path& root) {
    File file;
    try {
        file = decodeValue<File>(JsonText::parse(Files::read(root / path(kind))));
    } catch (const std::exception&) {
        // Missing, unreadable or malformed: no file carries an asset id from it.
        return {};
    }
    std::map<std::string, std::string> out = file.images.value_or(std::map<std::string, std::string>{});
    if (file.assets)
        for (const auto& [digest, assetId] : *file.assets) out[digest] = assetId;
    return out;
}

void write(AssetKind kind, const std::filesystem::path& root, const std::map<std::string, std::string>& assets) {
    Files::writeInRepository(root, root / path(kind), contents(assets));
}

} // namespace morvu::PulledAssets
