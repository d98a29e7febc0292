#pragma once
// The words and bodies of the changes to one TestFlight build: expiring it, answering its export
// compliance, submitting it to Beta App Review, putting it into groups or taking it out, setting
// its What to Test, and choosing the unfinished upload of a build number to remove.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/TestFlight/BuildReference.h"
#include "MorvuCLI/TestFlight/Builds.h"

namespace morvu::BuildActions {

// The done lines of the three one-build changes; `name` is the build's name for people.
std::string expired(std::string_view name);
std::string declared(std::string_view name, const ManagedBuild& build);
std::string submitted(std::string_view name, const ManagedBuild& build);

// A change of the groups a build is in: the body sent and the done line.
struct Distribution {
    Body body;
    std::string done;
};
// Turns every name to put the build in, then every name to take it out of, into a group's ID
// (GroupName::id; the first that names no group throws). The done line names each group by its
// name where it has one, else by its ID.
Distribution distribution(const std::vector<std::string>& add, const std::vector<std::string>& remove,
                          const std::vector<BuildGroup>& groups, std::string_view name);

// What to Test as sent: white space and line breaks removed at both ends only.
std::string whatToTest(std::string_view text);

// The one unfinished upload to remove among a build number's: those of the reference's version
// (by numeric parts) and of the platform when one is given, then the one `upload` names when
// given. No upload left, several left, or one whose version Apple doesn't give: a CLIError with
// the reason, and nothing is sent.
const UnfinishedUpload& uploadToRemove(const std::vector<UnfinishedUpload>& uploads, const BuildReference& reference,
                                       const std::optional<std::string>& platform,
                                       const std::optional<std::string>& upload, Clock::Moment now);

} // namespace morvu::BuildActions
