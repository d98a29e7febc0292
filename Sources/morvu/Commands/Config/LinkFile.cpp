#include "morvu/Commands/Config/LinkFile.h"

#include <filesystem>
#include <utility>

#include "MorvuCLI/Core/CLIError.h"

namespace morvu::commands::config {

Project::FoundLink linked() {
    auto found = Project::link(std::filesystem::current_path());
    if (!found)
        throw CLIError(CLIError::Kind::notFound,
                       "This repo has no " + std::string(Project::fileName) + ": morvu link writes it.");
    return std::move(*found);
}

std::string folderWord(bool ids) { return ids ? "ids" : "names"; }

} // namespace morvu::commands::config
