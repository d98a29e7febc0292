/*
 * Finds the repo's link file for the config commands, with one shared not-found refusal. linked
 * searches upwards from the working folder. linkedAt searches again from the file's own folder and
 * refuses unless it finds that same file.
 */
#include "morvu/Commands/Config/LinkFile.h"

#include <filesystem>
#include <utility>

#include "MorvuCLI/Core/CLIError.h"

namespace morvu::commands::config {

CLIError noLinkFile() {
    return CLIError(CLIError::Kind::notFound,
                    "This repo has no " + std::string(Project::fileName) + ": morvu link writes it.");
}

Project::FoundLink linked() {
    auto found = Project::link(std::filesystem::current_path());
    if (!found) throw noLinkFile();
    return std::move(*found);
}

ProjectLink linkedAt(const std::filesystem::path& file) {
    auto found = Project::link(file.parent_path());
    if (!found || found->file != file) throw noLinkFile();
    return std::move(found->link);
}

std::string folderWord(bool ids) { return ids ? "ids" : "names"; }

} // namespace morvu::commands::config
