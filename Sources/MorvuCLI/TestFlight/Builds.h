#pragma once
// TestFlight builds as the service manages them, the unfinished uploads of a build number, one
// answer of the build long poll, and the planned parts that every upload sends straight to Apple.
// All are only read; where a command prints one as JSON it prints the service's own body.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Assets/UploadPart.h"
#include "MorvuCLI/Core/Json.h"

namespace morvu {


// One TestFlight build, or one upload that Apple hasn't wholly received (`upload`).
struct ManagedBuild {
    std::string buildId;
    std::string platform; // ios, macos, tvos, visionos
    std::optional<std::string> version;
    std::string number; // a dotted number carried as text
    Moment uploadedAt;
    Moment expiresAt;
    std::string state; // processing, testing, internalonly, missingcompliance, …; other words pass unchanged
    WhenTrue upload;
    std::optional<std::string> uploadError;
    WhenTrue stuck;
    WhenTrue canSubmit;
    WhenTrue canDeclareExempt;
    std::vector<std::string> groupIds;

    static ManagedBuild decode(const Json& j);
    // Case-sensitive: only the exact word "processing" is still processing.
    bool processed() const { return state != "processing"; }
};

// A TestFlight group as the builds list names it.
struct BuildGroup {
    std::string groupId;
    std::optional<std::string> name;
    WhenTrue internal;
    WhenTrue morvu; // the service's own group

    static BuildGroup decode(const Json& j);
};

// The answer of the builds list, in the service's order.
struct TestFlightBuilds {
    std::vector<ManagedBuild> builds;
    std::vector<BuildGroup> groups;
    std::optional<std::string> primaryLocale;

    static TestFlightBuilds decode(const Json& j);
};

// The answer of the groups list.
struct GroupList {
    std::vector<BuildGroup> groups;

    static GroupList decode(const Json& j);
};

// An upload of a build number whose file Apple never got whole.
struct UnfinishedUpload {
    std::string uploadId;
    std::string platform;
    std::optional<std::string> version;
    std::string build;
    Moment createdAt;

    static UnfinishedUpload decode(const Json& j);
};

struct UnfinishedUploads {
    std::vector<UnfinishedUpload> uploads;

    static UnfinishedUploads decode(const Json& j);
};

// One answer of the build long poll: where to continue, how often the service checks Apple when
// the app has no webhook, and the builds as they stand (absent when only the cursor moved).
struct BuildsWait {
    std::string cursor;
    std::optional<std::int64_t> polling;
    std::optional<TestFlightBuilds> builds;

    static BuildsWait decode(const Json& j);
};

} // namespace morvu
