#pragma once
// `release prepare` in the library: everything the command settles from its options and the
// repository, the version step, the build and release settings, then the rest of the repository
// (texts, Content Rights, App Review information, assets, What to Test) and the finish. The
// command itself only parses its options into a `Prepare::Wish` and calls `Prepare::run`.
//
// Every change goes through the run's step report: it honours a dry run, may wait for approval
// in the morvu app, says one line and records one step. Nothing is undone when a later step fails.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Assets/AssetScan.h"
#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Listing/RepoListing.h"
#include "MorvuCLI/Listing/StoreListing.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Service/Steps.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/TestFlight/Builds.h"
#include "MorvuCLI/Versions/ReleaseSettings.h"
#include "MorvuCLI/Versions/StoreVersions.h"
#include "MorvuCLI/Versions/VersionBodies.h"

namespace morvu::Prepare {

// What the run has settled by the time the version exists and its build, release settings and
// phased release are in place: the hand-over from the version and build steps to the rest.
struct Settled {
    Client client;
    std::int64_t appId = 0;
    std::string version;  // as typed: "1.2"
    std::string platform; // ios, macos, tvos or visionos
    std::string label;    // "iOS 1.2"
    // The version as App Store Connect listed it in this run, before this run changed its
    // release settings, build or phased release.
    StoreVersion record;
    StoreListing listing; // as last read in this run
    std::optional<RepoListing> repo;
    std::vector<AssetSet> assetSets; // empty with --no-assets or without asset folders
    // The build name the build step attached in this run; none when no build was named or the
    // named one was already the version's.
    std::optional<std::string> attachedBuild;
    // The app's TestFlight builds when the build step fetched them to resolve "latest".
    std::optional<TestFlightBuilds> fetchedBuilds;
    std::filesystem::path root;        // the repository root (git is asked about the password file)
    std::optional<std::string> appText; // --app as typed, repeated in the suggested commands
};

// The texts, Content Rights and App Review information (when the repository has a listing), the
// assets (when there are sets), What to Test of the version's build (when the listing has any),
// then the finish: "✓ <label> already has what the repo says." when nothing was recorded, the
// "Next: " line unless a dry run or JSON output, and the step report.
void rest(const Settled& run, Steps& steps);

// What the command line asks for, as parsed. Options left out are none.
struct Wish {
    std::string version;           // as typed: "1.2"
    std::string platform = "ios";  // ios, macos, tvos or visionos
    std::optional<std::string> build;       // a build number, or latest in any letter case
    std::optional<std::string> releaseType; // manual, afterapproval or scheduled
    std::optional<Moment> earliest;
    std::optional<bool> phased;    // --phased or --no-phased, the last one typed
    bool noAssets = false;
};

// The wish with release.json filled in: each field the command line left out is the file's.
// The file's release type stays as written there.
struct Wanted {
    std::optional<std::string> releaseType;
    std::optional<Moment> earliest;
    std::optional<bool> phased;
    std::optional<std::string> build;

    bool operator==(const Wanted&) const = default;
};
Wanted merged(const Wish& wish, const std::optional<ReleaseSettings>& file);

// Refuses a release type of exactly "scheduled" without an earliest moment, as a usage error
// (exit 2): "A scheduled release needs --earliest, or earliestReleaseDate in release.json."
void requireEarliest(const Wanted& wanted);

// What the version step does with the listing: use the version as it is, refuse it (it exists
// and is past changing), rename the one being prepared on the platform, or make it.
struct VersionStep {
    enum class Act { use, refuse, rename, make };
    Act act = Act::make;
    std::optional<StoreVersion> version; // the one used or refused, or the one renamed
};
VersionStep versionStep(const VersionListing& listing, std::string_view version, std::string_view platform);

// The body that makes the version: the wanted release type and earliest moment (whatever the
// type), and the repository's copyright unless it is empty.
NewVersion newVersion(std::string_view platform, std::string_view version, const Wanted& wanted,
                      const std::optional<RepoListing>& repo);

// Whether a build name asks for the newest processed build: latest in any letter case.
bool isLatest(std::string_view buildName);
// The newest build of exactly this version on the platform that Apple has processed (not
// processing, failed or expired); of builds uploaded at the same moment the first listed.
std::optional<ManagedBuild> latest(const std::vector<ManagedBuild>& builds, std::string_view version,
                                   std::string_view platform);

// The version's release settings that differ from what the repository and the options want.
struct SettingsChange {
    VersionChange change;         // never a new version text
    bool copyright = false;       // the copyright is among the changes
    std::optional<Moment> shown;  // the moment the sentence names, when it names one
    // The build name put into the change; none when none was named or the version has it.
    std::optional<std::string> attachedBuild;

    bool empty() const { return change == VersionChange{}; }
};
// `buildName` is the build as resolved (latest already turned into a number). An earliest moment
// is sent only for a scheduled release and only when it lies 60 seconds or more from the
// version's.
SettingsChange settingsChange(const StoreVersion& record, const Wanted& wanted,
                              const std::optional<std::string>& buildName, const std::optional<RepoListing>& repo);

// What the command settled before the run: the signed-in client, the app, the repository's
// listing as read for this version and platform (none without one) and the repository root.
struct Start {
    Client client;
    std::int64_t appId = 0;
    std::optional<RepoListing> repo;
    std::filesystem::path root;
    std::optional<std::string> appText; // --app as typed
};

// The whole run after the sign-in, the app and the repository's listing: the settled options,
// the asset sets, the store listing, the version step, the build, the release settings and the
// phased release, then `rest`. Every line goes through `output`; changes are dry runs with
// `dryRun`. Throws CLIError; what was changed before a failure stays changed.
void run(const Wish& wish, const Start& start, const Output& output, bool dryRun);

} // namespace morvu::Prepare
