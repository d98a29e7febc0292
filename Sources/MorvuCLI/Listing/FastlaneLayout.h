#pragma once
// fastlane's layout under fastlane/metadata/: a folder per language (and "default") holding one
// text file per listing field, copyright.txt, and review_information/ with the App Review
// contact, demo account and notes.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Listing/RepoListing.h"

namespace morvu::Metadata {

// fastlane's layout below `root`; versions and platforms play no part. Throws CLIError (failed)
// for the first file in reading order that can't be read as text: "<path> isn't UTF-8 text.",
// a folder where the file goes included; a FIFO or a device is Files::notRegularFile.
RepoListing readFastlane(const std::filesystem::path& root);

// Reads `fields` from each locale folder inside `folder` ("default" included) into the
// listing's texts, defaults and files. Throws CLIError (failed).
void readTextFolders(const std::filesystem::path& root, std::string_view folder, const std::vector<ListingField>& fields,
                     RepoListing& listing);

// The names of the locale folders (and a "default" folder) inside `folder`, sorted. A missing or
// unreadable folder gives none; never fails.
std::vector<std::string> localeFolders(const std::filesystem::path& root, std::string_view folder);

// The text of the file at the repository-relative path (Files::readUserText: without a leading
// byte-order mark), trimmed of whitespace and line breaks at both ends; nothing when nothing is
// there. Throws CLIError (failed): "<path> isn't UTF-8 text." when it is a folder, can't be read
// or isn't UTF-8; Files::notRegularFile, unopened, for a FIFO, a device or a socket.
std::optional<std::string> text(const std::filesystem::path& root, std::string_view path);

} // namespace morvu::Metadata
