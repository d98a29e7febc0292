/*
 * Checks the TestFlight build helpers that need no network: the "done" lines and their "Next:"
 * hints, the JSON body and message of a group change, the trimming of "what to test" notes, the
 * choice of which unfinished upload to remove, and the rows of the build listing. Every upload is
 * built against the fixed moment `now`, so the age each message shows stays the same from run to
 * run. `refusal` turns the CLIError that `uploadToRemove` throws into a value the tests can
 * inspect.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/TestFlight/BuildActions.h"
#include "MorvuCLI/TestFlight/BuildListing.h"
#include "support/Decoding.h"

namespace morvu::BuildActionsTests {

namespace {

using namespace std::chrono_literals;
using Kind = CLIError::Kind;
using std::nullopt;

// A fixed clock reading, so an upload begun at `now - 3h` always shows as "begun 3 hours ago" in
// the refusal messages below.
const Clock::Moment now = *IsoDate::parse("2026-03-10T12:00:00Z");

// Builds a group with an optional name; an unnamed group is how the distribution test shows that a
// group without a name is reported by its ID.
BuildGroup group(std::string id, std::optional<std::string> name) {
    BuildGroup g;
    g.groupId = std::move(id);
    g.name = std::move(name);
    return g;
}

// Every upload begins three hours before `now`, so only the ID, platform, version and build number
// differ between cases.
UnfinishedUpload upload(std::string id, std::string platform, std::optional<std::string> version, std::string build) {
    return UnfinishedUpload{std::move(id), std::move(platform), std::move(version), std::move(build), now - 3h};
}

// Returns the error thrown for a build that should match no single upload; when none is thrown it
// records a failure and returns a placeholder, so the caller's checks still run and fail on its
// empty description.
CLIError refusal(const std::vector<UnfinishedUpload>& uploads, const std::string& named,
                 const std::optional<std::string>& platform, const std::optional<std::string>& id) {
    try {
        BuildActions::uploadToRemove(uploads, BuildReference(named), platform, id, now);
    } catch (const CLIError& e) {
        return e;
    }
    // ADD_FAILURE, not FAIL: FAIL returns from the function, and this function has to return a
    // value.
    ADD_FAILURE() << named << " chose an upload";
    return CLIError(Kind::failed, "");
}

} // namespace

// The hint names the platform only when it isn't iOS: build 45 on iOS gives "submit 45", and the
// same number on macOS gives "submit 45 --platform macos".
TEST(BuildActions, DoneLinesSuggestTheNextStep) {
    ManagedBuild mac;
    mac.number = "45";
    mac.platform = "macos";
    ManagedBuild vision;
    vision.number = "7";
    vision.platform = "visionos";
    ManagedBuild phone;
    phone.number = "45";
    phone.platform = "ios";
    EXPECT_EQ(BuildActions::expired("iOS 1.2 (45)"),
              "\u2713 Expired iOS 1.2 (45). Testers can't install or open it any more.");
    EXPECT_EQ(BuildActions::declared("iOS 1.2 (45)", phone),
              "\u2713 Answered export compliance for iOS 1.2 (45): no encryption to document.\n"
              "Next: morvu builds submit 45");
    EXPECT_EQ(BuildActions::declared("macOS (45)", mac),
              "\u2713 Answered export compliance for macOS (45): no encryption to document.\n"
              "Next: morvu builds submit 45 --platform macos");
    EXPECT_EQ(BuildActions::submitted("visionOS 1.0 (7)", vision),
              "\u2713 Submitted visionOS 1.0 (7) to Beta App Review.\n"
              "Next: morvu builds wait 7 --platform visionos --testable");
}

// Groups are found by name in any case ("beta crew" finds g1) or by ID ("g2"); the body carries
// only IDs, and the message carries the names.
TEST(BuildActions, DistributionSendsIdsAndSaysNames) {
    const std::vector<BuildGroup> groups = {group("g1", "Beta Crew"), group("g2", "QA"), group("g3", std::nullopt)};
    auto added = BuildActions::distribution({"beta crew"}, {}, groups, "iOS 1.2 (45)");
    EXPECT_EQ(JsonText::body(added.body), R"({"add":["g1"],"remove":[]})");
    EXPECT_EQ(added.done, "\u2713 Put iOS 1.2 (45) in \"Beta Crew\".");

    auto removed = BuildActions::distribution({}, {"g2"}, groups, "iOS 1.2 (45)");
    EXPECT_EQ(JsonText::body(removed.body), R"({"add":[],"remove":["g2"]})");
    EXPECT_EQ(removed.done, "\u2713 Took iOS 1.2 (45) out of \"QA\".");

    // Twice is sent twice; in and out at once is sent on both sides; an unnamed group shows its ID.
    auto both = BuildActions::distribution({"QA", "qa", "g3"}, {"qa"}, groups, "iOS 1.2 (45)");
    // "QA" and "qa" both resolve to g2 and are kept twice, "g3" is matched by its ID, and "qa" is
    // removed in the same body.
    EXPECT_EQ(JsonText::body(both.body), R"({"add":["g2","g2","g3"],"remove":["g2"]})");
    EXPECT_EQ(both.done, "\u2713 Put iOS 1.2 (45) in \"QA\", \"QA\" and \"g3\" and took it out of \"QA\".");

    // Adds are checked before removes; the first name that names nothing ends it.
    try {
        BuildActions::distribution({"QA", "Beta"}, {"Nope"}, groups, "iOS 1.2 (45)");
        FAIL() << "no error";
    } catch (const CLIError& e) {
        EXPECT_EQ(e.kind(), Kind::notFound);
        // The list of the app's groups names only the named ones, so g3, which has no name, isn't
        // offered.
        EXPECT_EQ(e.description(), "No group \"Beta\". The app's groups: \"Beta Crew\", \"QA\".");
    }
}

// Whitespace is cut only at the two ends; the blank line between the paragraphs stays, and U+2028
// counts as whitespace, so the second input becomes empty.
TEST(BuildActions, WhatToTestIsTrimmedAtTheEndsOnly) {
    EXPECT_EQ(BuildActions::whatToTest("\n\n  Try the new sign-in.\n\nAnd the map.  \n"),
              "Try the new sign-in.\n\nAnd the map.");
    EXPECT_EQ(BuildActions::whatToTest(" \n\t\u2028 "), "");
    EXPECT_EQ(BuildActions::whatToTest("as is"), "as is");
}

TEST(BuildActions, ChoosesTheOneUnfinishedUpload) {
    const std::vector<UnfinishedUpload> one = {upload("u1", "ios", "1.2", "45")};
    EXPECT_EQ(BuildActions::uploadToRemove(one, BuildReference("45"), nullopt, nullopt, now).uploadId, "u1");
    // "1.2.0 (45)" still picks the upload of version 1.2, while "1.3 (45)" finds none and is
    // reported as notFound.
    EXPECT_EQ(BuildActions::uploadToRemove(one, BuildReference("1.2.0 (45)"), nullopt, nullopt, now).uploadId, "u1");
    EXPECT_EQ(refusal(one, "1.3 (45)", nullopt, nullopt).description(), "No upload of 1.3 (45) is unfinished.");
    EXPECT_EQ(refusal(one, "1.3 (45)", nullopt, nullopt).kind(), Kind::notFound);

    // Two uploads share build number 45 on different platforms; either --platform or --upload
    // narrows them down to one.
    const std::vector<UnfinishedUpload> two = {upload("u1", "ios", "1.2", "45"), upload("u2", "macos", std::nullopt, "45")};
    EXPECT_EQ(BuildActions::uploadToRemove(two, BuildReference("45"), "ios", nullopt, now).uploadId, "u1");
    EXPECT_EQ(BuildActions::uploadToRemove(two, BuildReference("45"), nullopt, "u1", now).uploadId, "u1");

    // More than one match is `failed`, not `notFound`, and the message lists each candidate with
    // its ID, its name and its age.
    auto several = refusal(two, "45", nullopt, nullopt);
    EXPECT_EQ(several.kind(), Kind::failed);
    EXPECT_EQ(several.description(), "2 unfinished uploads of 45. Name one with --upload:\n"
                                     "  u1  iOS 1.2 (45), begun 3 hours ago\n"
                                     "  u2  macOS (45), begun 3 hours ago");

    // --upload names an upload of another platform than --platform: not a candidate.
    auto elsewhere = refusal(two, "45", "ios", "u2");
    EXPECT_EQ(elsewhere.kind(), Kind::notFound);
    EXPECT_EQ(elsewhere.description(), "u2 isn't an unfinished upload of 45.");

    // The only macOS upload has no version, so it is found but can't be named, and the call stops
    // with `failed`.
    auto noVersion = refusal(two, "45", "macos", nullopt);
    EXPECT_EQ(noVersion.kind(), Kind::failed);
    EXPECT_EQ(noVersion.description(),
              "Apple doesn't say which version upload u2 is of, so morvu can't name it to remove.");
}

// Times are converted to UTC (09:00+02:00 becomes 07:00Z). Group IDs become names in the listing's
// order: the unknown "gone" is dropped, the unnamed g3 shows its ID, and the repeated g1 takes its
// first name, "Beta", not "Later". A missing version stays an empty cell.
TEST(BuildListing, RowsHoldTheServiceWords) {
    const auto list = test::read<TestFlightBuilds>(R"({
        "builds": [
            {"buildId": "b1", "platform": "ios", "version": "1.2", "number": "45", "state": "internalonly",
             "uploadedAt": "2026-03-01T09:00:00+02:00", "expiresAt": "2026-05-30T09:00:00Z",
             "groupIds": ["g1", "gone", "g2", "g3"]},
            {"buildId": "b2", "platform": "macos", "number": "7", "state": "testing",
             "uploadedAt": "2026-03-01T09:00:00Z", "expiresAt": "2026-05-30T09:00:00Z", "groupIds": []}
        ],
        "groups": [{"groupId": "g1", "name": "Beta"}, {"groupId": "g2", "name": "QA"}, {"groupId": "g1", "name": "Later"},
                   {"groupId": "g3"}]
    })");
    const auto all = BuildListing::rows(list, nullopt);
    EXPECT_EQ(all.header, (std::vector<std::string>{"Platform", "Version", "Build", "State", "Uploaded", "Expires",
                                                    "Groups", "Build ID"}));
    ASSERT_EQ(all.rows.size(), 2u);
    EXPECT_EQ(all.rows[0], (std::vector<std::string>{"ios", "1.2", "45", "internalonly", "2026-03-01T07:00:00Z",
                                                     "2026-05-30T09:00:00Z", "Beta, QA, g3", "b1"}));
    EXPECT_EQ(all.rows[1], (std::vector<std::string>{"macos", "", "7", "testing", "2026-03-01T09:00:00Z",
                                                     "2026-05-30T09:00:00Z", "", "b2"}));
    // The platform filter keeps only that platform's rows, and a platform with no builds gives no
    // rows.
    EXPECT_EQ(BuildListing::rows(list, "macos").rows.size(), 1u);
    EXPECT_TRUE(BuildListing::rows(list, "tvos").rows.empty());
}

} // namespace morvu::BuildActionsTests
