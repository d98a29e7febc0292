#pragma once
// The JSON layout: one file per language with Apple's field names, the app information in
// metadata/app-info/<locale>.json and a version's texts in metadata/versions/<version>/ (or
// metadata/version/<version>/). Also the reader of a folder of locale JSON files, which the own
// layout shares.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Listing/RepoListing.h"

namespace morvu::Metadata {

// A locale file of a folder: its locale and its repository-relative path.
struct LocaleFile {
    std::string locale;
    std::string path;
    bool operator==(const LocaleFile&) const = default;
};

// The JSON layout below `root`: the app information, and with a version that version's texts.
// Throws CLIError (failed) naming the first file it can't use.
RepoListing readJSON(const std::filesystem::path& root, const std::optional<std::string>& version);

// Reads `fields` from every locale file of `folder` (default.json included) into the listing's
// texts, defaults and files, adding to what the listing already holds. With a platform, a key in
// the file's member of that platform wins over the top level's. Throws CLIError (failed).
void readJSONFolder(const std::filesystem::path& root, std::string_view folder, const std::vector<ListingField>& fields,
                    const std::optional<std::string>& platform, RepoListing& listing);

// The folder's locale files: entries whose extension, in any letter case, is `extension` and
// whose name without it has the locale shape (or is "default" when `defaultCounts`), sorted by
// locale. A missing or unreadable folder gives none; never fails.
std::vector<LocaleFile> localeFiles(const std::filesystem::path& root, std::string_view folder,
                                    std::string_view extension, bool defaultCounts);

// The file's top-level JSON object. A file that can't be read, isn't JSON or isn't an object at
// the top throws CLIError (failed): "<path> isn't a JSON object.", or Files::notRegularFile for
// what isn't a regular file.
Json jsonObject(const std::filesystem::path& root, std::string_view path);

} // namespace morvu::Metadata
