#pragma once
// The app's update-prompt policy as the service keeps it: each platform's latest and minimum
// versions, strict mode, the update screen's language and the developer's own messages. Only
// read; JSON output prints the answer's body.
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Fields.h"
#include "MorvuCLI/Kit/Kit.h"

namespace morvu {

// One of the developer's own update messages. Nothing of it is read: any JSON value counts as one.
struct UpdateMessage {
    static UpdateMessage decode(const Json&) { return {}; }
};

// The answer of GET /v1/apps/<app>/updates.
struct UpdatePolicy {
    std::vector<UpdatePlatform> platforms;
    WhenTrue requireVersion;             // strict mode
    std::optional<std::string> language; // absent: the app's own
    std::vector<UpdateMessage> messages; // only counted

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"platforms", &UpdatePolicy::platforms},
            Field{"requireVersion", &UpdatePolicy::requireVersion},
            Field{"language", &UpdatePolicy::language},
            Field{"messages", &UpdatePolicy::messages},
        };
    }
};

} // namespace morvu
