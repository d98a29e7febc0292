/*
 * Turns a store version, its attached TestFlight build, the Content Rights answer and the App
 * Review information into findings for the release check. Each function returns its own list for
 * the caller to gather. version() stops where later checks would mean nothing: with no version the
 * list ends at once, and with no attached build it ends before any build state is judged.
 * Suggested commands reach a sentence only through Next::hint, so a name that can't be pasted
 * drops the command but keeps the sentence.
 */
#include "MorvuCLI/Release/VersionRules.h"

#include <chrono>

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Format/Words.h"
#include "MorvuCLI/TestFlight/TestFlightNext.h"

namespace morvu::ReleaseCheck {
namespace versionrules_detail {

// Findings from these rules never name a language, so the third member is always empty.
Finding found(Finding::Level level, std::string rule, std::string message) {
    return Finding{level, std::move(rule), std::nullopt, std::move(message)};
}

// An absent text and an empty one both count as missing.
bool isEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }

// The notes limit is compared with Unicode::graphemeCount, so it counts characters as a reader
// sees them, not bytes.
constexpr std::size_t notesLimit = 4000;

} // namespace versionrules_detail

using namespace versionrules_detail;

std::vector<Finding> version(const std::optional<StoreVersion>& version, std::string_view name,
                             std::string_view platform, const std::optional<ManagedBuild>& build, Moment now) {
    std::vector<Finding> out;
    const std::string label = Format::version(platform, std::string(name), std::nullopt);
    // The version name goes into commands to paste as one shell word (Next::words); a command
    // that can't be pasted is left out of the sentence (Next::hint).
    if (!version) {
        out.push_back(found(Finding::Level::error, "version",
                            "App Store Connect has no " + label + " yet" +
                                Next::hint(": morvu ", Next::words("release prepare", {name}), " makes it") + "."));
        return out;
    }
    // Worked out once, because both the in-review note and the past-changing error quote it.
    const std::string state = Format::storeState(version->state);
    // Only the first of these three applies: a live version gets only the live error, even when it
    // is also not editable, and a version in review gets only a note.
    if (version->live)
        out.push_back(found(Finding::Level::error, "version", label + " is on the App Store already."));
    else if (version->inReview)
        out.push_back(found(Finding::Level::note, "version", "App Review has " + label + " already (" + state + ")."));
    else if (!version->editable)
        out.push_back(found(Finding::Level::error, "version", label + " is " + state + ", past changing."));

    // Judged apart from the state findings above, so a live or in-review version can also get this
    // warning. It fires only for a release type of exactly "scheduled" whose date lies strictly
    // before now.
    if (version->releaseType == "scheduled" && version->earliestReleaseDate && *version->earliestReleaseDate < now)
        out.push_back(found(Finding::Level::warning, "version",
                            label + "'s scheduled release, " + Format::moment(*version->earliestReleaseDate, now) +
                                ", has passed: it goes out once approved."));

    // Without an attached build no build state can be judged, so the list ends here.
    if (!version->build) {
        out.push_back(found(Finding::Level::error, "build",
                            label + " has no build" +
                                Next::hint(": morvu ", Next::words("release prepare", {name}, "--build <number>"),
                                           " attaches one") +
                                "."));
        return out;
    }
    // A build is attached, but the service didn't list it, so there is nothing more to check.
    if (!build) return out;

    const std::string buildLabel = Format::version(platform, std::string(name), build->number);
    if (build->state == "processing") {
        out.push_back(found(Finding::Level::error, "build", "Apple is still processing " + buildLabel + "."));
    } else if (build->state == "failed") {
        out.push_back(found(Finding::Level::error, "build", "Apple couldn't process " + buildLabel + "."));
    } else if (build->state == "missingcompliance") {
        // The command prefers the version's own build number and falls back to the listed build's.
        // If that number can't be pasted as one word, NextFor::buildWord supplies the word
        // instead.
        std::string number = version->build->number ? *version->build->number : build->number;
        if (!Next::canName(number)) number = NextFor::buildWord(*build);
        out.push_back(found(Finding::Level::error, "build",
                            buildLabel + "'s export compliance isn't answered" +
                                Next::hint(": morvu ", Next::words("builds compliance", {number})) + "."));
    } else if (build->state == "expired" || build->expiresAt <= now) {
        out.push_back(found(Finding::Level::error, "build", buildLabel + " has expired: attach a newer build."));
    } else {
        // Whole days, cut down: 6 days 23 hours left gives 601200 / 86400 = 6 and warns, while
        // exactly 7 days gives 7 and doesn't.
        auto daysLeft = std::chrono::duration_cast<std::chrono::seconds>(build->expiresAt - now).count() / 86400;
        if (daysLeft <= 6)
            out.push_back(found(Finding::Level::warning, "build",
                                buildLabel + " expires in TestFlight " + Format::ago(build->expiresAt, now) +
                                    ", maybe before App Review gets to it."));
    }
    return out;
}

std::vector<Finding> contentRights(const std::optional<std::string>& apple, const std::optional<ContentRights>& repo) {
    if (!repo) {
        // The repository has no answer but App Store Connect has one, so there is nothing to say.
        if (apple) return {};
        return {found(Finding::Level::error, "contentrights",
                      "Content Rights isn't answered, and App Review requires it: whether the app uses content of "
                      "others is yours to say, with morvu metadata content-rights set --third-party-content yes or no.")};
    }
    // No finding when Apple's word equals the repository's raw value. Any other case, Apple
    // unanswered included, gets a note that pushing the listing answers it.
    if (apple && *apple == repo->rawValue()) return {};
    return {found(Finding::Level::note, "contentrights",
                  "Content Rights is answered from metadata/app.json as the listing's pushed.")};
}

std::vector<Finding> review(const ReviewInfo& info, bool password) {
    std::vector<Finding> out;
    std::vector<std::string> missing;
    // All the missing contact parts go into one error, named in this order: first name, last name,
    // phone, email.
    if (isEmpty(info.contactFirstName)) missing.push_back("first name");
    if (isEmpty(info.contactLastName)) missing.push_back("last name");
    if (isEmpty(info.contactPhone)) missing.push_back("phone");
    if (isEmpty(info.contactEmail)) missing.push_back("email");
    if (!missing.empty())
        out.push_back(found(Finding::Level::error, "review", "App Review's contact has no " + Format::list(missing, false) + "."));

    // An unset demoAccountRequired counts as not required.
    if (info.demoAccountRequired.value_or(false)) {
        if (isEmpty(info.demoAccountName))
            out.push_back(found(Finding::Level::error, "review", "App Review needs a demo account, and has no name for it."));
        // Only a note, and it can come alongside the missing-name error above.
        if (!password)
            out.push_back(found(Finding::Level::note, "review",
                                "App Review needs a demo account: Apple never gives its password back, so set "
                                "MORVU_REVIEW_DEMO_PASSWORD, or demoAccountPassword in metadata/review.json, to send it."));
    }

    if (info.notes) {
        std::size_t length = Unicode::graphemeCount(*info.notes);
        if (length > notesLimit)
            out.push_back(found(Finding::Level::error, "limit",
                                "App Review's notes are " + std::to_string(length) + " characters, 4000 at most."));
    }
    return out;
}

} // namespace morvu::ReleaseCheck
