#pragma once
// The tool's own layout under metadata/: listing/<locale>.json, app.json, review.json and each
// release's folder releases/<version>/ with What's New, What to Test, release.json, review.json
// and the What's New page. A file may hold one platform's own values in a member named by the
// platform word.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Listing/RepoListing.h"
#include "MorvuCLI/Versions/ReviewInfo.h"

namespace morvu::Metadata {

// The own layout below `root`; the release folder only with a version, platform-own values only
// with a platform. Throws CLIError (failed) naming the first file it can't use; a review file
// that exists but can't be read passes on the file system's error.
RepoListing readMorvu(const std::filesystem::path& root, const std::optional<std::string>& version,
                      const std::optional<std::string>& platform);

// The file's member for the platform, or nothing when it has none. Throws CLIError (failed) when
// the member is not an object, or holds an app-information key (name, subtitle,
// privacyPolicyUrl, privacyChoicesUrl), which is the app's on every platform.
const Json* platformObject(const Json& object, std::string_view platform, std::string_view path);

// A text member's value: none when missing, the empty text for null, a string trimmed of
// whitespace and line breaks at both ends. Anything else throws CLIError (failed):
// "<path>: <key> isn't text or null.".
std::optional<std::string> fieldText(const Json* value, std::string_view key, std::string_view path);

// One review file as the repository keeps it: what App Review is told, and the demo account's
// password (none for null or the empty text).
struct ReviewFile {
    ReviewInfo review;
    std::optional<std::string> password;
};

// Decodes the review file at the repository-relative path. Throws CLIError (failed) when the
// password isn't text or the file doesn't read as review information, and Files::notRegularFile
// for what isn't a regular file; a file that can't be read at all passes on
// std::filesystem::filesystem_error.
ReviewFile reviewJSON(const std::filesystem::path& root, std::string_view path);

// Lays the review file at the path over the listing's review, and takes its password (with the
// path) when it holds one. A missing file changes nothing.
void readReview(const std::filesystem::path& root, std::string_view path, RepoListing& listing);

} // namespace morvu::Metadata
