#pragma once
// The release-type words and the request bodies that make and change an App Store version.
#include <optional>
#include <string>
#include <string_view>

#include "MorvuCLI/Core/Json.h"

namespace morvu {

namespace ReleaseType {
// The three words the service knows, in order: manual, afterapproval, scheduled.
inline constexpr std::string_view words[] = {"manual", "afterapproval", "scheduled"};
// The word a user typed, read in any letter case and with any "-" left out ("After-Approval");
// nothing when it is none of the three ("after approval" with a blank is not).
std::optional<std::string> parse(std::string_view text);
} // namespace ReleaseType

// The body that makes a version. Absent optionals are left out, never sent as null.
struct NewVersion {
    std::string platform;
    std::string version; // as typed
    std::optional<std::string> releaseType;
    std::optional<Moment> earliestReleaseDate;
    std::optional<std::string> copyright;

    Body encode() const;
};

// The body that changes a version: only the fields to change.
struct VersionChange {
    std::optional<std::string> version; // renames the version
    std::optional<std::string> releaseType;
    std::optional<Moment> earliestReleaseDate;
    std::optional<std::string> copyright;
    std::optional<std::string> build; // the build ID to attach

    bool operator==(const VersionChange&) const = default;
    Body encode() const;
};

} // namespace morvu
