#pragma once
// Which apps a repository builds, read from the build settings of its Xcode projects as text:
// no Xcode is needed and no project file is parsed.
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace morvu::Project {

// The bundle IDs that the Xcode projects in `folder` or at most three folders below it set.
// Symbolic links and the folders of Project::skipped are not entered; folders that cannot be
// listed, and project files that are no regular file, are over 32 MiB or cannot be read as UTF-8,
// are passed over. Never fails.
std::set<std::string> bundleIDs(const std::filesystem::path& folder);

// The literal bundle IDs that one project.pbxproj text sets. A value holding "$" refers to
// another build setting and is left out.
std::set<std::string> bundleIDsInProject(std::string_view projectText);

} // namespace morvu::Project
