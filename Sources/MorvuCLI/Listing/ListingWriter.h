#pragma once
// Writing a store version's listing, as App Store Connect holds it, into the repository's files
// in any of the three layouts. Nothing here touches a file: the writer gives the full new content
// of every file it speaks for, and the pull compares each with the disk and writes.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Listing/AppInfo.h"
#include "MorvuCLI/Listing/Listing.h"
#include "MorvuCLI/Listing/MetadataLayout.h"
#include "MorvuCLI/Versions/ReleaseSettings.h"
#include "MorvuCLI/Versions/ReviewInfo.h"

namespace morvu::Metadata {

// One store version's listing as App Store Connect holds it, and where it goes.
struct VersionListing {
    // The version string, as in metadata/releases/<version>/.
    std::string version;
    // The version's platform word; names the platform's own member in the own layout's files.
    std::optional<std::string> platform;
    // The app's first platform keeps its values at the top level of the own layout's files; a
    // later platform's differences go into its own member.
    bool firstPlatform = true;
    // One per language; an empty text counts as not given.
    std::vector<LocaleText> texts;
    std::optional<std::string> copyright;
    std::optional<ReviewInfo> review;
    std::optional<ReleaseSettings> release;
    std::optional<ContentRights> contentRights;
    // App Review information was asked for: the own layout then writes metadata/review.json
    // rather than only the review file the repository already has.
    bool appReviewInfo = false;
};

// The full new content of every file that carries the listing in the layout, by path relative
// to the root ("metadata/listing/en-US.json"). JSON files end with one "\n", text files hold the
// text and one "\n". The own layout starts from each file on disk and keeps what it doesn't own:
// keys of its own, other platforms' members, and the demo account's password of the review file.
// Throws CLIError (failed) when a language or the version can't name a file or folder (only a
// locale-shaped language, and a version of letters, digits, ".", "+" and "-", can), and the
// reader's refusal when an existing own-layout file isn't a JSON object.
std::map<std::string, std::string> files(MetadataLayout layout, const std::filesystem::path& root,
                                         const VersionListing& listing);

// The files the layout keeps for what App Store Connect leaves empty, where `files` gives none:
// in fastlane's layout, each field's text file a language lacks, copyright.txt without a
// copyright and, when the version has App Review information, the item files it leaves empty; in
// the JSON layout, the app-information or version file of a language left with nothing for it.
// Only languages App Store Connect has are named. A pull removes those that exist, so none
// stays behind to be pushed back; the own layout has none, since it marks such a field with
// null. Sorted by path. Throws the refusals of `files` for a language or a version that can't
// name a file.
std::vector<std::string> dropped(MetadataLayout layout, const std::filesystem::path& root,
                                 const VersionListing& listing);

// Whether the text of a file the pull would remove says nothing: white space alone, or (a JSON
// file, by its path) an object without members.
bool saysNothing(std::string_view path, std::string_view existing);

// Whether the file's existing text says something else than the new one: for two JSON objects,
// whether the new one drops or changes a value the existing one holds, at any depth (values it
// only adds don't count); for anything else, whether the texts differ. Texts are compared as a
// push compares them: canonically equal text (ü and u with a combining diaeresis) is the same.
bool saysOtherwise(std::string_view existing, std::string_view fresh);

} // namespace morvu::Metadata
