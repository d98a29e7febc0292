#pragma once
// The app a repository is about when the user names none: the one of the account's apps whose
// bundle ID the repository's Xcode projects set.
#include <filesystem>
#include <vector>

#include "MorvuCLI/Apps/AppStatus.h"

namespace morvu::ProjectApp {

// The one app of `apps` whose bundle ID a project below `root` sets. Throws CLIError: notFound
// when no project sets a bundle ID or none of them is one of the apps, failed when several are,
// each refusal asking the user to name the app to `morvu link`.
const App& of(const std::vector<App>& apps, const std::filesystem::path& root);

} // namespace morvu::ProjectApp
