/*
 * Reads, checks and writes one version's release.json below a repository root. Each path passes
 * folderOf first, so a version that Files::join refuses fails before any file is touched. read
 * drops null keys and decodes through fromFile; write makes the folders and writes the pretty text
 * through Files::writeInRepository.
 */
#include "MorvuCLI/Versions/ReleaseSettings.h"

#include <system_error>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Files.h"

namespace morvu {

namespace fs = std::filesystem;

namespace {

// The version names a folder, so it must not lead anywhere else ("..", "a/b", ".hidden").
fs::path folderOf(const fs::path& root, std::string_view version) {
    // Files::join gives none when it refuses a part, and that refusal becomes the error below.
    auto folder = Files::join(root, {"metadata", "releases", version});
    if (!folder)
        throw CLIError(CLIError::Kind::failed,
                       "The version \"" + std::string(version) + "\" can't name a folder in metadata/releases/.");
    return *folder;
}

} // namespace

std::string ReleaseSettings::relativePath(std::string_view version) {
    // Called only for its check: the folder built on an empty root is thrown away, and a bad
    // version throws before the text is made.
    folderOf(fs::path(), version);
    return "metadata/releases/" + std::string(version) + "/release.json";
}

std::string ReleaseSettings::fileContent(const ReleaseSettings& settings) {
    return JsonText::pretty(encodeValue(settings)) + "\n";
}

ReleaseSettings ReleaseSettings::fromFile(const Json& object) {
    auto settings = decodeValue<ReleaseSettings>(object);
    // Decoding alone takes any Moment; the years check runs after it, so both failures come out as
    // DecodeError.
    if (settings.earliestReleaseDate && !IsoDate::fits(*settings.earliestReleaseDate))
        throw DecodeError("earliestReleaseDate: a moment of the years 1 to 9999");
    return settings;
}

std::optional<ReleaseSettings> ReleaseSettings::read(const fs::path& root, std::string_view version) {
    const fs::path file = folderOf(root, version) / "release.json";
    std::error_code ignored;
    // A missing file, or one whose existence can't be checked because the error code is dropped,
    // reads as no settings rather than failing.
    if (!fs::exists(file, ignored)) return std::nullopt;
    const std::string name = relativePath(version);

    auto parsed = JsonText::tryParse(Files::readUserFile(file, name));
    if (!parsed || !parsed->is_object()) throw CLIError(CLIError::Kind::failed, name + " isn't a JSON object.");
    for (auto it = parsed->begin(); it != parsed->end();) {
        if (it->is_null())
            it = parsed->erase(it);
        else
            ++it;
    }
    try {
        return fromFile(*parsed);
    } catch (const DecodeError&) {
        throw CLIError(CLIError::Kind::failed,
                       name + " isn't what morvu reads: releaseType, earliestReleaseDate (as 2026-11-02T09:00:00Z), "
                              "phased and build.");
    }
}

fs::path ReleaseSettings::write(const fs::path& root, std::string_view version, const ReleaseSettings& settings) {
    const fs::path folder = folderOf(root, version);
    fs::create_directories(folder);
    const fs::path file = folder / "release.json";
    Files::writeInRepository(root, file, fileContent(settings));
    return file;
}

} // namespace morvu
