#pragma once
// How one version is to be released, as the repository keeps it in
// metadata/releases/<version>/release.json: the release type, a scheduled release's earliest
// moment, whether it goes out in phases, and the build it carries. The words are kept as written;
// the commands that use them judge them.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "MorvuCLI/Core/Fields.h"

namespace morvu {

struct ReleaseSettings {
    std::optional<std::string> releaseType; // manual, afterapproval or scheduled
    std::optional<Moment> earliestReleaseDate;
    std::optional<bool> phased;
    std::optional<std::string> build; // a build number, or "latest"

    // All four fields are none.
    bool empty() const { return *this == ReleaseSettings{}; }
    bool operator==(const ReleaseSettings&) const = default;

    // Each key on its own: missing or null gives none, a value of another type fails. Only the
    // fields that are set are written; the empty record is {}.
    static constexpr auto wireFields() {
        return std::tuple{
            Field{"releaseType", &ReleaseSettings::releaseType},
            Field{"earliestReleaseDate", &ReleaseSettings::earliestReleaseDate},
            Field{"phased", &ReleaseSettings::phased},
            Field{"build", &ReleaseSettings::build},
        };
    }

    // The settings of a file's object by the field list, whose earliest moment must be one the
    // tool can send (IsoDate::fits), since a release is prepared with it as written. Throws
    // DecodeError.
    static ReleaseSettings fromFile(const Json& object);
    // The file's path relative to the repository root, "metadata/releases/1.2/release.json".
    // The version must be usable as one folder name; otherwise CLIError (failed).
    static std::string relativePath(std::string_view version);
    // The file's text as the repository keeps it: pretty, keys sorted, one final line feed.
    static std::string fileContent(const ReleaseSettings& settings);
    // The settings of the version below the root, or none when it has no release.json. A file
    // that isn't a JSON object, or doesn't read as settings, fails (failed) naming its path.
    static std::optional<ReleaseSettings> read(const std::filesystem::path& root, std::string_view version);
    // Writes the version's file whole or not at all (folders made as needed); gives its path.
    static std::filesystem::path write(const std::filesystem::path& root, std::string_view version,
                                       const ReleaseSettings& settings);
};

} // namespace morvu
