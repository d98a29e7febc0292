#pragma once
// What the builds commands share: the option group by which a command names one existing build
// (the build argument, --platform and --app), and the platform word as typed.
#include <optional>
#include <string>

#include "MorvuCLI/TestFlight/BuildLookup.h"
#include "morvu/Frame/Options.h"

namespace CLI {
class App;
}

namespace morvu::commands::builds {

struct BuildTargetOptions {
    std::string build;
    std::optional<BuildPlatform> platform;
    AppOption target;

    void add(CLI::App& app);
    // The app, its whole build list, and the one build named in it.
    BuildTarget::Resolved resolve(const Client& client) const;
};

// The service's word for the platform given with --platform; none when it was left out.
std::optional<std::string> platformWord(const std::optional<BuildPlatform>& platform);

} // namespace morvu::commands::builds
