/*
 * Declares --layout and works out which listing layout a command uses. `add` stores the typed word
 * as a MetadataLayout, `existing` prefers that over the layout detected below the repository root
 * found from the current folder, and `read` hands the chosen layout and that root to
 * Metadata::read.
 */
#include "morvu/Frame/LayoutOption.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <vector>

#include "MorvuCLI/Apps/Project.h"

namespace morvu {

namespace layout_option_detail {

std::filesystem::path repositoryRoot() { return Project::root(std::filesystem::current_path()); }

} // namespace layout_option_detail

void LayoutOption::add(CLI::App& app) {
    std::vector<std::string> words;
    // IsMember accepts exactly these raw values, so the accepted words follow allCases.
    for (auto layoutCase : MetadataLayout::allCases()) words.emplace_back(layoutCase.rawValue());
    // Checked before the callback runs, so the callback always finds a layout.
    auto* option = app.add_option_function<std::string>(
        "--layout", [this](const std::string& word) { layout = MetadataLayout::fromRaw(word); },
        "morvu, fastlane or json: the repo's layout to read or write, when it has several or none yet.");
    option->check(CLI::IsMember(words));
    option->option_text("morvu|fastlane|json");
}

std::optional<MetadataLayout> LayoutOption::existing() const {
    if (layout) return layout;
    // Without --layout, detection runs again on every call, from whatever the current folder is at
    // that moment.
    return MetadataLayout::detect(layout_option_detail::repositoryRoot());
}

std::optional<RepoListing> LayoutOption::read(const std::optional<std::string>& version,
                                              const std::optional<std::string>& platform) const {
    const auto chosen = existing();
    if (!chosen) return std::nullopt;
    return Metadata::read(*chosen, layout_option_detail::repositoryRoot(), version, platform);
}

} // namespace morvu
