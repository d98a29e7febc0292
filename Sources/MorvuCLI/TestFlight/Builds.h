#pragma once
// TestFlight builds as the service manages them, the unfinished uploads of a build number and one
// answer of the build long poll. All are only read; where a command prints one as JSON it prints
// the service's own body.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Fields.h"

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

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"buildId", &ManagedBuild::buildId},
            Field{"platform", &ManagedBuild::platform},
            Field{"version", &ManagedBuild::version},
            Field{"number", &ManagedBuild::number},
            Field{"uploadedAt", &ManagedBuild::uploadedAt},
            Field{"expiresAt", &ManagedBuild::expiresAt},
            Field{"state", &ManagedBuild::state},
            Field{"upload", &ManagedBuild::upload},
            Field{"uploadError", &ManagedBuild::uploadError},
            Field{"stuck", &ManagedBuild::stuck},
            Field{"canSubmit", &ManagedBuild::canSubmit},
            Field{"canDeclareExempt", &ManagedBuild::canDeclareExempt},
            Field{"groupIds", &ManagedBuild::groupIds},
        };
    }
    // Case-sensitive: only the exact word "processing" is still processing.
    bool processed() const { return state != "processing"; }
};

// A TestFlight group as the builds list names it.
struct BuildGroup {
    std::string groupId;
    std::optional<std::string> name;
    WhenTrue internal;
    WhenTrue morvu; // the service's own group

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"groupId", &BuildGroup::groupId},
            Field{"name", &BuildGroup::name},
            Field{"internal", &BuildGroup::internal},
            Field{"morvu", &BuildGroup::morvu},
        };
    }
};

// The answer of the builds list, in the service's order.
struct TestFlightBuilds {
    std::vector<ManagedBuild> builds;
    std::vector<BuildGroup> groups;
    std::optional<std::string> primaryLocale;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"builds", &TestFlightBuilds::builds},
            Field{"groups", &TestFlightBuilds::groups},
            Field{"primaryLocale", &TestFlightBuilds::primaryLocale},
        };
    }
};

// The answer of the groups list.
struct GroupList {
    std::vector<BuildGroup> groups;

    static constexpr auto wireFields() { return std::tuple{Field{"groups", &GroupList::groups}}; }
};

// An upload of a build number whose file Apple never got whole.
struct UnfinishedUpload {
    std::string uploadId;
    std::string platform;
    std::optional<std::string> version;
    std::string build;
    Moment createdAt;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"uploadId", &UnfinishedUpload::uploadId},
            Field{"platform", &UnfinishedUpload::platform},
            Field{"version", &UnfinishedUpload::version},
            Field{"build", &UnfinishedUpload::build},
            Field{"createdAt", &UnfinishedUpload::createdAt},
        };
    }
};

struct UnfinishedUploads {
    std::vector<UnfinishedUpload> uploads;

    static constexpr auto wireFields() { return std::tuple{Field{"uploads", &UnfinishedUploads::uploads}}; }
};

// One answer of the build long poll: where to continue, how often the service checks Apple when
// the app has no webhook, and the builds as they stand (absent when only the cursor moved).
struct BuildsWait {
    std::string cursor;
    std::optional<std::int64_t> polling;
    std::optional<TestFlightBuilds> builds;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"cursor", &BuildsWait::cursor},
            Field{"polling", &BuildsWait::polling},
            Field{"builds", &BuildsWait::builds},
        };
    }
};

} // namespace morvu
