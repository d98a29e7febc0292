// `release prepare` up to the hand-over to the rest of the repository: the options merged with
// release.json, the asset sets, the store listing, the version step (use, refuse, rename or
// make), then the build, the version's release settings and its phased release, each sent only
// where it differs from what App Store Connect shows.
#include "MorvuCLI/Release/ReleasePrepare.h"

#include <chrono>
#include <utility>

#include "MorvuCLI/Assets/AssetKinds.h"
#include "MorvuCLI/Assets/PushSelection.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Listing/StoreListing.h"
#include "MorvuCLI/TestFlight/BuildLookup.h"
#include "MorvuCLI/Versions/VersionsRead.h"
#include "MorvuCLI/Versions/VersionText.h"
#include "MorvuCLI/Versions/VersionsPaths.h"

namespace morvu::Prepare {

namespace prepareDetail {

// Used both for a listed version that is no longer editable and for one that is made or renamed
// but comes back not editable.
CLIError pastChanging(std::string_view label, const StoreVersion& version) {
    return CLIError(CLIError::Kind::failed,
                    std::string(label) + " is " + Format::storeState(version.state) + ", past changing.");
}

std::optional<std::string> repoCopyright(const std::optional<RepoListing>& repo) {
    if (!repo || !repo->copyright || repo->copyright->empty()) return std::nullopt;
    return repo->copyright;
}

// Renames the version being prepared, or makes the version; either way one change.
void renameOrMake(const VersionStep& step, const Wish& wish, const Wanted& wanted, const Start& start,
                  std::string_view label, Steps& steps) {
    const Client& client = start.client;
    // A rename is a PATCH of the prepared version's record carrying only the new version string.
    if (step.act == VersionStep::Act::rename) {
        const StoreVersion& prepared = *step.version;
        const std::string old = Format::version(wish.platform, prepared.version, std::nullopt);
        VersionChange rename;
        rename.version = wish.version;
        steps.change(client, "PATCH", VersionsPaths::version(start.appId, prepared.versionId), rename.encode(),
                     "Renamed " + old + ", which was being prepared, to " + wish.version +
                         ": Apple allows one version being prepared at a time",
                     "rename " + old + ", the version being prepared, to " + wish.version, {});
        return;
    }
    // The release timing is added to the done sentence only when goesOut has something to say.
    const std::string goes = Format::goesOut(wanted.releaseType, wanted.earliest, Clock::now());
    std::string done = "Made " + std::string(label);
    if (!goes.empty()) done += ", " + goes;
    steps.change(client, "POST", VersionsPaths::versions(start.appId),
                 newVersion(wish.platform, wish.version, wanted, start.repo).encode(), done,
                 "make " + std::string(label), {});
}

} // namespace prepareDetail

// Each field takes the command-line value when given, else release.json's, else stays empty. For
// example, phased unset on the command line with phased true in the file gives true.
Wanted merged(const Wish& wish, const std::optional<ReleaseSettings>& file) {
    const ReleaseSettings settings = file.value_or(ReleaseSettings{});
    Wanted wanted;
    wanted.releaseType = wish.releaseType ? wish.releaseType : settings.releaseType;
    wanted.earliest = wish.earliest ? wish.earliest : settings.earliestReleaseDate;
    wanted.phased = wish.phased ? wish.phased : settings.phased;
    wanted.build = wish.build ? wish.build : settings.build;
    return wanted;
}

// Checked on the merged values, before anything is read or sent.
void requireEarliest(const Wanted& wanted) {
    if (wanted.releaseType == "scheduled" && !wanted.earliest)
        throw CLIError(CLIError::Kind::usage,
                       "A scheduled release needs --earliest, or earliestReleaseDate in release.json.");
}

VersionStep versionStep(const VersionListing& listing, std::string_view version, std::string_view platform) {
    if (auto found = listing.version(version, platform))
        return {found->editable ? VersionStep::Act::use : VersionStep::Act::refuse, std::move(found)};
    if (auto prepared = listing.editable(platform)) return {VersionStep::Act::rename, std::move(prepared)};
    return {VersionStep::Act::make, std::nullopt};
}

NewVersion newVersion(std::string_view platform, std::string_view version, const Wanted& wanted,
                      const std::optional<RepoListing>& repo) {
    return NewVersion{std::string(platform), std::string(version), wanted.releaseType, wanted.earliest,
                      prepareDetail::repoCopyright(repo)};
}

// ASCII case is ignored, so "Latest" and "LATEST" also ask for the newest build.
bool isLatest(std::string_view buildName) {
    return Unicode::asciiLowered(buildName) == "latest";
}

std::optional<ManagedBuild> latest(const std::vector<ManagedBuild>& builds, std::string_view version,
                                   std::string_view platform) {
    // Only builds of this version that are not processing, failed or expired are kept; newest()
    // then picks among them for the platform.
    std::vector<ManagedBuild> kept;
    for (const auto& build : builds)
        if (build.version == version && build.state != "processing" && build.state != "failed" &&
            build.state != "expired")
            kept.push_back(build);
    return newest(kept, std::string(platform));
}

SettingsChange settingsChange(const StoreVersion& record, const Wanted& wanted,
                              const std::optional<std::string>& buildName, const std::optional<RepoListing>& repo) {
    SettingsChange out;
    if (buildName) {
        // A build already attached under that number is not sent again, and attachedBuild stays
        // empty.
        const bool attached = record.build && record.build->number == *buildName;
        if (!attached) {
            out.change.build = buildName;
            out.attachedBuild = buildName;
        }
    }
    // The release type is sent only when it differs from the record's.
    if (wanted.releaseType && record.releaseType != wanted.releaseType) out.change.releaseType = wanted.releaseType;
    if (wanted.earliest) {
        // The wanted type decides when given, else the record's. A date is sent only for a
        // scheduled release.
        const auto& deciding = wanted.releaseType ? wanted.releaseType : record.releaseType;
        if (deciding == "scheduled") {
            // A version without a date is as far as can be from any; otherwise the two must lie
            // a minute or more apart, either way.
            bool moved = true;
            if (record.earliestReleaseDate) {
                // For example, a record at 10:00:00 and a wish of 10:00:30 are 30 seconds apart,
                // so nothing is sent; a wish of 10:01:00 is sent.
                const Moment was = *record.earliestReleaseDate, now = *wanted.earliest;
                moved = (now > was ? now - was : was - now) >= std::chrono::seconds(60);
            }
            if (moved) out.change.earliestReleaseDate = wanted.earliest;
        }
    }
    if (auto copyright = prepareDetail::repoCopyright(repo); copyright && *copyright != record.copyright.value_or("")) {
        out.change.copyright = copyright;
        out.copyright = true;
    }
    // shown is the date the sentence names: the new date when one is sent, or, when only the type
    // switches to scheduled, the wanted date or else the record's.
    if (out.change.earliestReleaseDate)
        out.shown = out.change.earliestReleaseDate;
    else if (out.change.releaseType == "scheduled")
        out.shown = wanted.earliest ? wanted.earliest : record.earliestReleaseDate;
    return out;
}

void run(const Wish& wish, const Start& start, const Output& output, bool dryRun) {
    const Client& client = start.client;
    const std::string label = Format::version(wish.platform, wish.version, std::nullopt);
    const Wanted wanted = merged(wish, start.repo ? start.repo->release : std::nullopt);
    requireEarliest(wanted);

    // Read and measured before anything is sent, so a file Apple would refuse stops the run
    // before the version is touched.
    PushSelection assets;
    // With noAssets, assets stays empty and rest() pushes none.
    if (!wish.noAssets) {
        assets = PushSelection::of(client, start.appId, start.root, wish.platform,
                                   std::vector<AssetKind>(std::begin(AssetKinds::all), std::end(AssetKinds::all)),
                                   {}, {});
        for (const auto& note : assets.notes) output.say("\u00B7 " + note);
    }

    Steps steps(output, dryRun);
    // The listing gives the version step its versions; after a rename or make it is read again.
    StoreListing listing = storeListing(client, start.appId).value;

    const VersionStep step = versionStep(listing, wish.version, wish.platform);
    StoreVersion record;
    switch (step.act) {
    case VersionStep::Act::use:
        record = *step.version;
        break;
    case VersionStep::Act::refuse:
        throw prepareDetail::pastChanging(label, *step.version);
    case VersionStep::Act::rename:
    case VersionStep::Act::make: {
        prepareDetail::renameOrMake(step, wish, wanted, start, label, steps);
        // In a dry run nothing was made, so there is no record to compare the rest with.
        if (dryRun) {
            output.say("The rest is checked once " + label +
                       " exists: morvu metadata validate checks the repo's listing now.");
            steps.finish();
            return;
        }
        // Read again so record carries the made or renamed version's ID and settings.
        listing = storeListing(client, start.appId).value;
        auto found = listing.version(wish.version, wish.platform);
        if (!found)
            throw CLIError(CLIError::Kind::unavailable,
                           label + " is made, but App Store Connect doesn't list it yet. Run it again in a minute.");
        if (!found->editable) throw prepareDetail::pastChanging(label, *found);
        record = std::move(*found);
        break;
    }
    }

    // The build: latest is the newest build of this version Apple has processed on the platform.
    std::optional<std::string> buildName;
    std::optional<TestFlightBuilds> fetched;
    if (wanted.build) {
        if (isLatest(*wanted.build)) {
            // The fetched list goes on to rest(), so testBuild needn't read the builds again.
            TestFlightBuilds answer = builds(client, start.appId).value;
            auto newestBuild = latest(answer.builds, wish.version, wish.platform);
            if (!newestBuild)
                throw CLIError(CLIError::Kind::notFound,
                               "No build of " + label + " Apple has processed yet: morvu builds lists them.");
            buildName = newestBuild->number;
            fetched = std::move(answer);
        } else {
            buildName = wanted.build;
        }
    }

    // Only differing fields are set, so a run that matches App Store Connect sends no PATCH.
    const SettingsChange settings = settingsChange(record, wanted, buildName, start.repo);
    if (!settings.empty()) {
        const Moment now = Clock::now();
        // Both sentences share one now, so the done and dry-run wording describe the same moment.
        auto sentence = [&](bool done) {
            return VersionText::versionChange(label, settings.attachedBuild, settings.change.releaseType, settings.shown,
                                              settings.copyright, done, now);
        };
        steps.change(client, "PATCH", VersionsPaths::version(start.appId, record.versionId), settings.change.encode(),
                     sentence(true), sentence(false), {});
    }

    // The version goes out in phases exactly when it has a phased release, whatever its state.
    if (wanted.phased && *wanted.phased != record.phased.has_value()) {
        // Turning phases on sends state "inactive"; turning them off sends a null state.
        const bool phased = *wanted.phased;
        steps.change(client, "PUT", VersionsPaths::phased(start.appId, record.versionId),
                     Body{{"state", phased ? Json("inactive") : Json(nullptr)}},
                     label + (phased ? " releases in phases" : " releases to everyone at once"),
                     "release " + label + (phased ? " in phases" : " to everyone at once"), {});
    }

    // Everything the second half needs, including the possibly refreshed listing and the build
    // list fetched for latest.
    Settled settled{client,
                    start.appId,
                    wish.version,
                    wish.platform,
                    label,
                    std::move(record),
                    std::move(listing),
                    start.repo,
                    std::move(assets.sets),
                    settings.attachedBuild,
                    std::move(fetched),
                    start.root,
                    start.appText};
    // rest() pushes the listing, assets and What to Test, then finishes the steps.
    rest(settled, steps);
}

} // namespace morvu::Prepare
