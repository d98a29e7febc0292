#pragma once
// What the config commands share: the repo's link file, and the words for its folder naming.
#include <string>

#include "MorvuCLI/Apps/Project.h"

namespace morvu::commands::config {

// The link file found from the working folder upwards, wherever it lies; refused (not found)
// when there is none.
Project::FoundLink linked();

// "ids" when display folders are named by Apple's placement groups, else "names".
std::string folderWord(bool ids);

} // namespace morvu::commands::config
