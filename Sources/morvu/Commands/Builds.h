#pragma once
// The option group by which a builds command names one existing build: the build argument,
// --platform and --app.
#include <optional>
#include <string>

#include "MorvuCLI/TestFlight/BuildLookup.h"
#include "morvu/Frame/Options.h"

namespace CLI {
class App;
}

namespace morvu {

struct BuildTargetOptions {
    std::string build;
    std::optional<BuildPlatform> platform;
    AppOption target;

    void add(CLI::App& app);
    // The app, its whole build list, and the one build named in it.
    BuildTarget::Resolved resolve(const Client& client) const;
};

// Adds `submit` (a build to Beta App Review) to a family: builds and testflight both hold it.
void addBuildSubmit(CLI::App& family);

} // namespace morvu
