/*
 * Exercises the release-prepare decisions as plain functions on in-memory records. These decisions
 * are merging command-line wishes with release.json, requiring a moment for scheduled releases,
 * choosing what to do with a store version, picking the latest build, and computing the settings
 * change. The helper builders fill only the fields those functions read. Each test feeds a table
 * of cases and compares either the result or the JSON text produced by Client::encode. Because the
 * expected bodies are exact strings, they also pin the key order the encoders emit.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Release/ReleasePrepare.h"

namespace morvu::ReleasePrepareTests {
namespace {

using namespace std::chrono_literals;
using Act = Prepare::VersionStep::Act;

// Every time value in these tests is an offset from this moment; the expected bodies spell it out
// at 09:00 UTC, so +60s appears as 09:01 and -60s as 08:59.
const Moment nine{std::chrono::seconds(1'793'610'000)};

// State defaults to one that counts as being prepared; the refusal case passes another state
// together with editable false.
StoreVersion version(std::string id, std::string platform, std::string number, bool editable,
                     std::string state = "prepareforsubmission") {
    StoreVersion v;
    v.versionId = std::move(id);
    v.platform = std::move(platform);
    v.version = std::move(number);
    v.state = std::move(state);
    v.editable = WhenTrue{editable};
    return v;
}

VersionListing listing(std::vector<StoreVersion> versions) {
    VersionListing l;
    l.versions = std::move(versions);
    return l;
}

RepoListing repoWithCopyright(std::optional<std::string> copyright) {
    RepoListing repo(MetadataLayout::morvu);
    repo.copyright = std::move(copyright);
    return repo;
}

// Merging works field by field: a field set in the Wish wins, otherwise the file's value is kept,
// and a missing file leaves every field of Wanted unset.
TEST(ReleasePrepareMerge, OptionsWinOverReleaseJsonFieldByField) {
    ReleaseSettings file;
    file.releaseType = "scheduled";
    file.earliestReleaseDate = nine;
    file.phased = true;
    file.build = "latest";

    Prepare::Wish none;
    EXPECT_EQ(Prepare::merged(none, file), (Prepare::Wanted{"scheduled", nine, true, "latest"}));
    EXPECT_EQ(Prepare::merged(none, std::nullopt), Prepare::Wanted{});

    Prepare::Wish typed;
    typed.releaseType = "manual";
    typed.phased = false; // --no-phased beats the file's true
    typed.build = "45";
    EXPECT_EQ(Prepare::merged(typed, file), (Prepare::Wanted{"manual", nine, false, "45"}))
        << "the file's earliest moment stays where the command line gives none";

    // Setting only the earliest moment replaces the file's moment and leaves the file's other
    // fields standing.
    Prepare::Wish earliest;
    earliest.earliest = nine + 1h;
    EXPECT_EQ(Prepare::merged(earliest, file).earliest, nine + 1h);
}

// Only the exact release type "scheduled" with no earliest moment throws, and the error is a usage
// error carrying this message word for word.
TEST(ReleasePrepareMerge, AScheduledReleaseNeedsAnEarliestMoment) {
    const std::string message = "A scheduled release needs --earliest, or earliestReleaseDate in release.json.";
    try {
        Prepare::requireEarliest(Prepare::Wanted{"scheduled", std::nullopt, std::nullopt, std::nullopt});
        ADD_FAILURE() << "accepted a scheduled release without a moment";
    } catch (const CLIError& error) {
        EXPECT_EQ(error.kind(), CLIError::Kind::usage);
        EXPECT_EQ(error.description(), message);
    }
    // Only the exact word asks for a moment; the file's own spelling is taken as written.
    for (const char* type : {"Scheduled", "manual", "afterapproval"})
        EXPECT_NO_THROW(Prepare::requireEarliest(Prepare::Wanted{type, std::nullopt, std::nullopt, std::nullopt})) << type;
    // A scheduled release that has a moment passes, and so does an entirely empty Wanted, whose
    // release type is unset.
    EXPECT_NO_THROW(Prepare::requireEarliest(Prepare::Wanted{"scheduled", nine, std::nullopt, std::nullopt}));
    EXPECT_NO_THROW(Prepare::requireEarliest(Prepare::Wanted{}));
}

// Each case gives the listing, the requested version text and platform, and expects an act
// together with the id of the version it points at. In the rename case, m11 is skipped as macos,
// "a" as not editable, and v11 is taken as the first editable iOS entry ahead of v14. The refuse
// case points at the named v12, even though v13 is editable. Version text is matched as an exact
// string, so "1.2.0" renames v12.
TEST(ReleasePrepareVersionStep, UsesRefusesRenamesOrMakes) {
    struct Case {
        const char* name;
        std::vector<StoreVersion> versions;
        std::string text, platform;
        Act act;
        std::optional<std::string> chosenId;
    };
    const std::vector<Case> cases{
        {"editable and named", {version("v12", "ios", "1.2", true)}, "1.2", "ios", Act::use, "v12"},
        {"named but out, another being prepared",
         {version("v12", "ios", "1.2", false, "readyforsale"), version("v13", "ios", "1.3", true)},
         "1.2", "ios", Act::refuse, "v12"},
        {"the first editable of the platform is renamed",
         {version("m11", "macos", "1.1", true), version("a", "ios", "1.0", false), version("v11", "ios", "1.1", true),
          version("v14", "ios", "1.4", true)},
         "1.2", "ios", Act::rename, "v11"},
        {"1.2.0 is not 1.2", {version("v12", "ios", "1.2", true)}, "1.2.0", "ios", Act::rename, "v12"},
        {"another platform's version is left alone", {version("m11", "macos", "1.1", true)}, "1.2", "ios", Act::make,
         std::nullopt},
        {"nothing at all", {}, "1.2", "ios", Act::make, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto step = Prepare::versionStep(listing(c.versions), c.text, c.platform);
        EXPECT_EQ(step.act, c.act) << c.name;
        // Comparing ids as optionals makes a missing version and a wrong version fail the same
        // check.
        EXPECT_EQ(step.version ? std::optional<std::string>(step.version->versionId) : std::nullopt, c.chosenId) << c.name;
    }
}

TEST(ReleasePrepareVersionStep, TheMakeBodyHoldsOnlyWhatIsWanted) {
    struct Case {
        Prepare::Wanted wanted;
        std::optional<RepoListing> repo;
        std::string body;
    };
    const std::vector<Case> cases{
        {{}, std::nullopt, R"({"platform":"ios","version":"1.2"})"},
        {{}, repoWithCopyright(""), R"({"platform":"ios","version":"1.2"})"},
        {{"manual", std::nullopt, true, "45"}, repoWithCopyright("2026 Quillon Works"),
         R"({"platform":"ios","version":"1.2","releaseType":"manual","copyright":"2026 Quillon Works"})"},
        // The moment goes whatever the release type.
        {{"manual", nine, std::nullopt, std::nullopt}, std::nullopt,
         R"({"platform":"ios","version":"1.2","releaseType":"manual","earliestReleaseDate":"2026-11-02T09:00:00Z"})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Client::encode(Prepare::newVersion("ios", "1.2", c.wanted, c.repo).encode()), c.body);
}

// Expiry is set 90 days after upload; the latest-build cases decide on state, version, platform
// and upload time.
ManagedBuild build(std::string id, std::string number, std::optional<std::string> of, std::string state,
                   Moment uploaded, std::string platform = "ios") {
    ManagedBuild b;
    b.buildId = std::move(id);
    b.number = std::move(number);
    b.version = std::move(of);
    b.state = std::move(state);
    b.uploadedAt = uploaded;
    b.expiresAt = uploaded + 24h * 90;
    b.platform = std::move(platform);
    return b;
}

// A build qualifies only when its version string and platform match exactly and its state is none
// of processing, failed or expired. Among the qualifying builds, the latest upload wins, and a tie
// keeps the first one listed. For example, b46 and b47 both at nine give b46, while b47 one second
// later wins.
TEST(ReleasePrepareLatest, TheNewestProcessedBuildOfExactlyThisVersion) {
    struct Case {
        const char* name;
        std::vector<ManagedBuild> builds;
        std::optional<std::string> chosen;
    };
    const std::vector<Case> cases{
        {"a processing build is passed over",
         {build("b44", "44", "1.2", "testing", nine), build("b45", "45", "1.2", "processing", nine + 1h)}, "b44"},
        {"only failed and expired",
         {build("b44", "44", "1.2", "failed", nine), build("b45", "45", "1.2", "expired", nine + 1h)}, std::nullopt},
        {"1.2.0 and no version are not 1.2",
         {build("b44", "44", "1.2.0", "testing", nine), build("b45", "45", std::nullopt, "testing", nine)}, std::nullopt},
        {"another platform's build", {build("m44", "44", "1.2", "testing", nine, "macos")}, std::nullopt},
        {"the same moment: the first listed",
         {build("b46", "46", "1.2", "internalonly", nine), build("b47", "47", "1.2", "testing", nine)}, "b46"},
        {"the later upload wins",
         {build("b46", "46", "1.2", "missingcompliance", nine), build("b47", "47", "1.2", "rejected", nine + 1s)}, "b47"},
        {"no builds", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto found = Prepare::latest(c.builds, "1.2", "ios");
        EXPECT_EQ(found ? std::optional<std::string>(found->buildId) : std::nullopt, c.chosen) << c.name;
    }
    // The word is matched case-insensitively but without trimming, so a trailing space or an empty
    // string is not "latest".
    for (const char* word : {"latest", "Latest", "LATEST"}) EXPECT_TRUE(Prepare::isLatest(word)) << word;
    for (const char* word : {"45", "latest ", "newest", ""}) EXPECT_FALSE(Prepare::isLatest(word)) << word;
}

// The version as App Store Connect shows it: 1.2, scheduled for 09:00 UTC, build 45, a copyright.
StoreVersion scheduled() {
    // Serves as the baseline record for the settings cases: each of its fields already has a
    // value, so a case shows a change only where it differs from this record.
    StoreVersion v = version("v12", "ios", "1.2", true);
    v.releaseType = "scheduled";
    v.earliestReleaseDate = nine;
    v.build = StoreVersionBuild{"B45", std::string("45")};
    v.copyright = "2026 Quillon Works";
    return v;
}

TEST(ReleasePrepareSettings, OnlyWhatDiffersGoesIntoTheChange) {
    struct Case {
        const char* name;
        StoreVersion record;
        Prepare::Wanted wanted;
        std::optional<std::string> build;
        std::optional<std::string> copyright;
        std::string body;
        std::optional<std::string> attached;
    };
    StoreVersion noNumber = scheduled();
    noNumber.build->number.reset();
    StoreVersion bare = version("v12", "ios", "1.2", true);
    StoreVersion manual = scheduled();
    manual.releaseType = "manual";
    const Prepare::Wanted none{};
    const Prepare::Wanted at = {std::nullopt, nine, std::nullopt, std::nullopt};
    const std::vector<Case> cases{
        {"everything already matches", scheduled(), {"scheduled", nine, std::nullopt, "45"}, "45", "2026 Quillon Works",
         "{}", std::nullopt},
        {"the same build", scheduled(), none, "45", std::nullopt, "{}", std::nullopt},
        {"another build", scheduled(), none, "46", std::nullopt, R"({"build":"46"})", "46"},
        {"an attached build without a number", noNumber, none, "45", std::nullopt, R"({"build":"45"})", "45"},
        {"a version without a release type", bare, {"afterapproval", std::nullopt, std::nullopt, std::nullopt},
         std::nullopt, std::nullopt, R"({"releaseType":"afterapproval"})", std::nullopt},
        {"59 seconds later is the same moment", scheduled(), {std::nullopt, nine + 59s, std::nullopt, std::nullopt},
         std::nullopt, std::nullopt, "{}", std::nullopt},
        {"59 seconds earlier is the same moment", scheduled(), {std::nullopt, nine - 59s, std::nullopt, std::nullopt},
         std::nullopt, std::nullopt, "{}", std::nullopt},
        {"60 seconds later moves it", scheduled(), {std::nullopt, nine + 60s, std::nullopt, std::nullopt}, std::nullopt,
         std::nullopt, R"({"earliestReleaseDate":"2026-11-02T09:01:00Z"})", std::nullopt},
        {"60 seconds earlier moves it", scheduled(), {std::nullopt, nine - 60s, std::nullopt, std::nullopt},
         std::nullopt, std::nullopt, R"({"earliestReleaseDate":"2026-11-02T08:59:00Z"})", std::nullopt},
        {"a date goes only for a scheduled release", scheduled(), {"manual", nine + 1h, std::nullopt, std::nullopt},
         std::nullopt, std::nullopt, R"({"releaseType":"manual"})", std::nullopt},
        {"no date on a version that isn't scheduled", manual, at, std::nullopt, std::nullopt, "{}", std::nullopt},
        {"a version without a date gets one when scheduled", bare, {"scheduled", nine, std::nullopt, std::nullopt},
         std::nullopt, std::nullopt, R"({"releaseType":"scheduled","earliestReleaseDate":"2026-11-02T09:00:00Z"})",
         std::nullopt},
        {"an empty copyright is not sent", scheduled(), none, std::nullopt, "", "{}", std::nullopt},
        {"a version without a copyright gets one", bare, none, std::nullopt, "2026 Quillon Works",
         R"({"copyright":"2026 Quillon Works"})", std::nullopt},
        {"all at once", bare, {"afterapproval", std::nullopt, true, "45"}, "45", "2026 Quillon Works",
         R"({"releaseType":"afterapproval","copyright":"2026 Quillon Works","build":"45"})", "45"},
    };
    for (const auto& c : cases) {
        std::optional<RepoListing> repo;
        if (c.copyright) repo = repoWithCopyright(c.copyright);
        const auto change = Prepare::settingsChange(c.record, c.wanted, c.build, repo);
        EXPECT_EQ(Client::encode(change.change.encode()), c.body) << c.name;
        EXPECT_EQ(change.empty(), c.body == "{}") << c.name;
        EXPECT_EQ(change.attachedBuild, c.attached) << c.name;
        EXPECT_EQ(change.copyright, change.change.copyright.has_value()) << c.name;
        EXPECT_FALSE(change.change.version) << c.name;
    }
}

// The shown moment is the one a summary sentence would name, and it can differ from what the
// change actually sends.
TEST(ReleasePrepareSettings, TheMomentTheSentenceNames) {
    // A moved date names the new moment.
    auto moved = Prepare::settingsChange(scheduled(), {std::nullopt, nine + 1h, std::nullopt, std::nullopt},
                                         std::nullopt, std::nullopt);
    EXPECT_EQ(moved.shown, nine + 1h);
    // Set to scheduled without a new date: the version's own date.
    StoreVersion manual = scheduled();
    manual.releaseType = "manual";
    auto toScheduled = Prepare::settingsChange(manual, {"scheduled", nine + 30s, std::nullopt, std::nullopt},
                                               std::nullopt, std::nullopt);
    // The wanted moment is only 30 seconds past the record's date, which is inside the tolerance,
    // so no date is sent; yet the wanted moment is still the one shown.
    EXPECT_FALSE(toScheduled.change.earliestReleaseDate);
    EXPECT_EQ(toScheduled.shown, nine + 30s) << "the wanted moment, when there is one";
    auto keepsItsDate =
        Prepare::settingsChange(manual, {"scheduled", std::nullopt, std::nullopt, std::nullopt}, std::nullopt, std::nullopt);
    EXPECT_EQ(keepsItsDate.shown, nine);
    // Other release types name no moment.
    auto other = Prepare::settingsChange(scheduled(), {"afterapproval", nine + 1h, std::nullopt, std::nullopt},
                                         std::nullopt, std::nullopt);
    // For a release type other than scheduled, no moment is shown, even when a moment was wanted.
    EXPECT_FALSE(other.shown);
}

} // namespace
} // namespace morvu::ReleasePrepareTests
