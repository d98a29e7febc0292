#pragma once
// What every command about TestFlight builds stands on: the two reads of an app's builds and
// groups, the newest build, one build named on the command line, and the body that names an
// upload.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Core/Fields.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/TestFlight/Builds.h"

namespace morvu {

// The app's newest builds on every platform, with its groups: GET …/testflight/builds.
Response<TestFlightBuilds> builds(const Client& client, std::int64_t appId);
// The app's TestFlight groups: GET …/testflight/groups.
std::vector<BuildGroup> testFlightGroups(const Client& client, std::int64_t appId);

// The build uploaded last (on the platform, when one is given); of builds uploaded at the same
// moment the first in the list. Unfinished uploads and builds in any state count.
std::optional<ManagedBuild> newest(const std::vector<ManagedBuild>& builds, const std::optional<std::string>& platform);

// One build named on the command line, and the platform that narrows the name.
struct BuildTarget {
    std::string build;
    std::optional<std::string> platform;

    struct Resolved {
        std::int64_t appId = 0;
        ManagedBuild build;
        TestFlightBuilds list;
    };
    // Reads the app's whole build list once and finds the build in it. The list's read errors and
    // the reference's "no build" and "several builds" errors pass through unchanged.
    Resolved resolve(const Client& client, std::int64_t appId) const;
};

// The body that names an upload by its platform, version and build number.
struct UploadNamed {
    std::string platform;
    std::string version;
    std::string build;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"platform", &UploadNamed::platform},
            Field{"version", &UploadNamed::version},
            Field{"build", &UploadNamed::build},
        };
    }
};

} // namespace morvu
