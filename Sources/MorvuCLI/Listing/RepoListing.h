#pragma once
// The repository's App Store listing as read from any of the three layouts, and the reading
// operations shared by all of them. Every path here is relative to the repository root, with "/"
// between its parts, as messages, RepoListing::files and git's answers spell it.
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Core/Program.h"
#include "MorvuCLI/Listing/AppInfo.h"
#include "MorvuCLI/Listing/History.h"
#include "MorvuCLI/Listing/Listing.h"
#include "MorvuCLI/Listing/MetadataLayout.h"
#include "MorvuCLI/Versions/ReleaseSettings.h"
#include "MorvuCLI/Versions/ReviewInfo.h"

namespace morvu {

// A locale is a file or folder name exactly as spelled; an empty text is a value, unlike none.
struct RepoListing {
    MetadataLayout layout;
    // Each language's texts as its own files give them.
    std::map<std::string, LocaleText> texts;
    // The texts of the locale "default", standing in for every language that lacks a field.
    std::optional<LocaleText> defaults;
    std::optional<std::string> copyright;             // own and fastlane layouts
    std::optional<ContentRights> contentRights;       // own layout
    std::optional<ReviewInfo> review;                 // own and fastlane layouts
    std::optional<std::string> demoPassword;          // as a listing file holds it
    std::optional<std::string> demoPasswordFile;      // the path of that file
    std::optional<ReleaseSettings> release;           // own layout
    std::map<std::string, std::string> testNotes;     // What to Test by locale; own layout
    std::optional<std::string> whatsNewPage;          // the What's New page folder; own layout
    // Locale ("default" included) → field → the path of the file that gave the value.
    std::map<std::string, std::map<ListingField, std::string>> files;

    explicit RepoListing(MetadataLayout layout) : layout(layout) {}

    // Nothing but a password or file paths: no texts, defaults, copyright, Content Rights,
    // review, release settings, test notes or What's New page.
    bool isEmpty() const;
    // Each language's texts with the default texts filled in where it gives no field (an empty
    // text is given), for the languages of `texts` and the `adding` ones. Without defaults,
    // `texts` as it is, whatever is added.
    std::map<std::string, LocaleText> resolved(const std::vector<std::string>& adding = {}) const;

    // Field by field; texts compare as Unicode text.
    bool operator==(const RepoListing&) const = default;
};

namespace Metadata {

// The environment variable that gives the App Review demo account's password (one of the secrets
// no program the tool starts sees).
inline constexpr std::string_view demoPasswordVariable = Program::demoPasswordVariable;

// The platform words, in the order in which a listing's platforms are taken.
inline constexpr std::array<std::string_view, 4> platforms{"ios", "macos", "tvos", "visionos"};

// Whether `word` is one of the platform words.
bool isPlatform(std::string_view word);

// Where a repository-relative path ("metadata/listing/en-US.json") is below `root`, or nothing
// when any of its parts is not a safe name (empty, ".", "..", hidden, or holding a backslash or NUL).
// Every listing path is made through it.
std::optional<std::filesystem::path> located(const std::filesystem::path& root, std::string_view path);

// Whether anything (a file or a folder) stands at the repository-relative path, following links.
bool existsAt(const std::filesystem::path& root, std::string_view path);
// Whether a folder stands at the repository-relative path, following links.
bool isFolderAt(const std::filesystem::path& root, std::string_view path);

// The names of the entries of the folder at the repository-relative path, in no set order;
// none when it is missing or can't be listed. Never fails.
std::vector<std::string> entryNames(const std::filesystem::path& root, std::string_view folder);

// The folder of a version below `parent`: "metadata/releases" and "1.2" give
// "metadata/releases/1.2". A version that can't be one folder name ("..", "1/2", ".x", "") is
// refused with CLIError (failed): The version "<version>" can't name a folder in <parent>/.
std::string versionFolder(std::string_view parent, std::string_view version);

// The listing below `root` in the given layout. The own layout reads the version's release
// folder and the platform's own values; the JSON layout reads the version's folder; fastlane
// reads neither. Throws CLIError (failed) naming the first file it can't use.
RepoListing read(MetadataLayout layout, const std::filesystem::path& root,
                 const std::optional<std::string>& version = std::nullopt,
                 const std::optional<std::string>& platform = std::nullopt);

// The platform words that some JSON file directly in metadata/, metadata/listing/ or (with a
// version) metadata/releases/<version>/ holds an object for, each once, in platform order.
// Unreadable folders and files count as absent; never fails.
std::vector<std::string> overridden(const std::filesystem::path& root,
                                    const std::optional<std::string>& version = std::nullopt);

// The demo account's password: MORVU_REVIEW_DEMO_PASSWORD when set and not empty (as it is,
// not trimmed), else the listing's own.
std::optional<std::string> demoPassword(const RepoListing& listing);
// The environment variable alone, for commands without a listing.
std::optional<std::string> demoPassword();

// The path of the listing's password file when git tracks it, else none (no file, no git, no
// repository, not tracked). Whether the environment gives the password plays no part.
std::optional<std::string> trackedPasswordFile(const RepoListing& listing, const std::filesystem::path& root);

// "<path> holds the demo account's password and git tracks it, …": the warning's text,
// without its "! " marker.
std::string trackedPasswordWarning(std::string_view path);

} // namespace Metadata
} // namespace morvu
