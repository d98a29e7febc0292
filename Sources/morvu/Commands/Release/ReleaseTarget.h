#pragma once
// What `release now` and `release phased` share: the option group by which they name a platform
// (iOS when left out) and the app, and the app's versions, read to find the one to act on before
// anything is sent.
#include <cstdint>
#include <optional>
#include <string>

#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Versions/VersionsRead.h"
#include "morvu/Frame/Options.h"

namespace CLI {
class App;
}

namespace morvu::commands::release {

struct ReleaseTargetOptions {
    std::optional<BuildPlatform> platform;
    AppOption app;

    void add(CLI::App& cli);

    struct Read {
        std::int64_t appId;
        std::string platform; // the service's word for it
        StoreVersions versions;
    };
    // The App Store ID, the platform, and every version of the app.
    Read read(const Client& client) const;
};

} // namespace morvu::commands::release
