#pragma once
// A TestFlight build as a user names it on the command line: by its number (45), by its version
// and number ("1.2 (45)", "1.2/45", "1.2 45") or by Apple's ID of the build.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/TestFlight/Builds.h"

namespace morvu {

struct BuildReference {
    std::optional<std::string> version;
    std::optional<std::string> number;
    std::optional<std::string> id;

    BuildReference() = default;
    // Reads any text: two dotted numbers give the version and the number, one gives the number,
    // anything else is Apple's ID. Never fails.
    explicit BuildReference(std::string_view text);

    // The one build of the list this names, on the platform when one is given. Throws notFound
    // when none is, and failed when several are.
    const ManagedBuild& find(const std::vector<ManagedBuild>& builds, const std::optional<std::string>& platform) const;

    // Whether two versions are one, by their numeric parts: 1.2 is 1.2.0 and 1.02, not 1.20.
    // A missing version is no version at all.
    static bool sameVersion(const std::optional<std::string>& a, const std::optional<std::string>& b);

    // The build number after the greatest of `numbers` by numeric parts, its last part raised by
    // one: 46 after 45 and 9, 1.0.8 after 1.0.7; 1 after none. Throws failed when the last part
    // can't be raised without leaving the numbers a build number can hold.
    static std::string next(const std::vector<std::string>& numbers);

    // "1.2 (45)", "45", or the ID.
    std::string description() const;

    // Whether the text is one or more runs of numeric characters joined by single dots.
    static bool isNumber(std::string_view text);

    bool operator==(const BuildReference&) const = default;
};

} // namespace morvu
