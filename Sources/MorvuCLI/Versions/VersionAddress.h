#pragma once
// One store version of one app as the changes to it address it: the client that sends them, the
// app, the version, and the version's service path. The listing push and the assets push both
// send their changes through one.
#include <cstdint>
#include <string>

#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Versions/StoreVersions.h"

namespace morvu {

struct VersionAddress {
    Client client;
    std::int64_t appId = 0;
    StoreVersion version;

    // "/v1/apps/<id>/versions/<versionId>", the identifier as one percent-encoded segment;
    // callers append their own tail.
    std::string path() const;
};

} // namespace morvu
