#pragma once
// What the config commands share: the repo's link file, and the words for its folder naming.
#include <filesystem>
#include <string>

#include "MorvuCLI/Apps/Project.h"
#include "MorvuCLI/Core/CLIError.h"

namespace morvu::commands::config {

// The refusal of a config command where there is no link file.
CLIError noLinkFile();

// The link file found from the working folder upwards, wherever it lies; refused (not found)
// when there is none.
Project::FoundLink linked();

// The link in the file `linked` found, read again (under the change lock, say); refused as
// `linked` refuses when the file is gone since.
ProjectLink linkedAt(const std::filesystem::path& file);

// "ids" when display folders are named by Apple's placement groups, else "names".
std::string folderWord(bool ids);

} // namespace morvu::commands::config
