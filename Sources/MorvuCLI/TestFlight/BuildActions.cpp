/*
 * Builds the done lines and request bodies of the one-build TestFlight changes, and chooses the
 * unfinished upload to remove. Each done line opens with "✓ ", a marker that TextStyle::line
 * colours. declared and submitted also append a Next hint built from the build's word and
 * platform. distribution resolves each group name to an ID through GroupName::id, sends the IDs in
 * the body and shows names in the done line. uploadToRemove narrows the candidates and either
 * returns exactly one or throws a CLIError that gives the reason.
 */
#include "MorvuCLI/TestFlight/BuildActions.h"

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/TestFlight/BuildText.h"
#include "MorvuCLI/TestFlight/GroupName.h"
#include "MorvuCLI/TestFlight/TestFlightNext.h"

namespace morvu::BuildActions {

namespace buildActionsDetail {

// A group's name for people: the name of the first group with that ID when it has one, else the ID.
std::string groupShown(const std::string& id, const std::vector<BuildGroup>& groups) {
    // A linear scan: when IDs repeat, the first group wins, and a matching group without a name
    // still shows as its ID.
    for (const auto& group : groups)
        if (group.groupId == id) return group.name ? *group.name : id;
    return id;
}

} // namespace buildActionsDetail

std::string expired(std::string_view name) {
    return "\u2713 Expired " + std::string(name) + ". Testers can't install or open it any more.";
}

std::string declared(std::string_view name, const ManagedBuild& build) {
    return "\u2713 Answered export compliance for " + std::string(name) + ": no encryption to document." +
           Next::hint("\nNext: ", TestFlightText::command("submit", NextFor::buildWord(build), build.platform));
}

std::string submitted(std::string_view name, const ManagedBuild& build) {
    return "\u2713 Submitted " + std::string(name) + " to Beta App Review." +
           Next::hint("\nNext: ", TestFlightText::command("wait", NextFor::buildWord(build), build.platform, "--testable"));
}

Distribution distribution(const std::vector<std::string>& add, const std::vector<std::string>& remove,
                          const std::vector<BuildGroup>& groups, std::string_view name) {
    Json added = Json::array();
    Json removed = Json::array();
    std::vector<std::string> into;
    std::vector<std::string> outOf;
    // Adds are resolved before removes, so a bad name in `add` throws before any name in `remove`
    // is looked at, and no body is returned.
    for (const auto& group : add) {
        auto id = GroupName::id(group, groups);
        into.push_back(buildActionsDetail::groupShown(id, groups));
        added.push_back(std::move(id));
    }
    for (const auto& group : remove) {
        auto id = GroupName::id(group, groups);
        outOf.push_back(buildActionsDetail::groupShown(id, groups));
        removed.push_back(std::move(id));
    }
    // Both keys are always present: an empty list becomes an empty JSON array, not a missing key.
    Body body = Body::object();
    body["add"] = std::move(added);
    body["remove"] = std::move(removed);
    return Distribution{std::move(body), TestFlightText::distributed(name, into, outOf)};
}

std::string whatToTest(std::string_view text) { return std::string(Unicode::trimmed(text, Unicode::isWhiteSpace)); }

const UnfinishedUpload& uploadToRemove(const std::vector<UnfinishedUpload>& uploads, const BuildReference& reference,
                                       const std::optional<std::string>& platform,
                                       const std::optional<std::string>& upload, Clock::Moment now) {
    // These are pointers into `uploads`, so the returned reference is valid only while the
    // caller's vector lives unchanged.
    std::vector<const UnfinishedUpload*> left;
    for (const auto& candidate : uploads) {
        // Each filter applies only when its option is given; with none given, every upload stays a
        // candidate.
        if (reference.version && !BuildReference::sameVersion(candidate.version, reference.version)) continue;
        if (platform && candidate.platform != *platform) continue;
        if (upload && candidate.uploadId != *upload) continue;
        left.push_back(&candidate);
    }
    const std::string named = reference.description();
    if (left.empty()) {
        if (upload)
            throw CLIError(CLIError::Kind::notFound, *upload + " isn't an unfinished upload of " + named + ".");
        throw CLIError(CLIError::Kind::notFound, "No upload of " + named + " is unfinished.");
    }
    // For example, two uploads of 1.2 and no --upload give "2 unfinished uploads of …", with one
    // line per upload showing its ID, version and age.
    if (left.size() > 1) {
        std::string message = std::to_string(left.size()) + " unfinished uploads of " + named + ". Name one with --upload:";
        for (const auto* each : left)
            message += "\n  " + Unicode::onOneLine(each->uploadId) + "  " +
                       Format::version(each->platform, each->version, each->build) + ", begun " +
                       Format::ago(each->createdAt, now);
        throw CLIError(CLIError::Kind::failed, message);
    }
    // A single candidate is still refused when there is no version to name it by.
    if (!left.front()->version)
        throw CLIError(CLIError::Kind::failed, "Apple doesn't say which version upload " +
                                                   Unicode::onOneLine(left.front()->uploadId) +
                                                   " is of, so morvu can't name it to remove.");
    return *left.front();
}

} // namespace morvu::BuildActions
