/*
 * Picks the one app in `apps` whose bundle ID is among those Project::bundleIDs finds under
 * `root`. Exactly one match is returned. No IDs, no match, or more than one match each end in a
 * CLIError that lists what was found and asks the user to name the app.
 */
#include "MorvuCLI/Apps/ProjectApp.h"

#include <string>

#include "MorvuCLI/Apps/BundleDiscovery.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/States.h"

namespace morvu::ProjectApp {

const App& of(const std::vector<App>& apps, const std::filesystem::path& root) {
    auto ids = Project::bundleIDs(root);
    if (ids.empty())
        throw CLIError(CLIError::Kind::notFound, "No Xcode project here sets a bundle ID. Name the app: morvu link <app>.");
    std::vector<const App*> matches;
    for (const auto& candidate : apps)
        if (ids.count(candidate.bundleId)) matches.push_back(&candidate);
    // The result is a reference into `apps`, so it is valid only while the caller's vector is.
    if (matches.size() == 1) return *matches.front();
    if (matches.empty()) {
        std::string listed;
        for (const auto& id : ids) listed += (listed.empty() ? "" : ", ") + Unicode::onOneLine(id);
        throw CLIError(CLIError::Kind::notFound,
                       "None of your apps this sign-in covers is " + listed + ". Name the app: morvu link <app>.");
    }
    std::string names;
    for (const auto* match : matches) names += (names.empty() ? "" : ", ") + Unicode::onOneLine(match->name);
    throw CLIError(CLIError::Kind::failed, "This repo has several of your apps: " + names + ". Name one: morvu link <app>.");
}

} // namespace morvu::ProjectApp
