#pragma once
// What the builds commands share: the option group by which a command names one existing build
// (the build argument, --platform and --app), the one by which it names a platform of the app's
// builds (--app and --platform), and the platform word as typed.
#include <optional>
#include <string>

#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/TestFlight/BuildLookup.h"
#include "MorvuCLI/TestFlight/Builds.h"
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

struct PlatformBuildsOptions {
    AppOption app;
    std::optional<BuildPlatform> platform;

    void add(CLI::App& cli);

    struct Read {
        std::string platform; // the service's word for it: ios when --platform was left out
        TestFlightBuilds builds;
    };
    // The platform, and the app's newest builds on every platform.
    Read read(const Client& client) const;
};

// The service's word for the platform given with --platform; none when it was left out.
std::optional<std::string> platformWord(const std::optional<BuildPlatform>& platform);

} // namespace morvu::commands::builds
