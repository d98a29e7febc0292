/*
 * Tests BuildReference: how typed text splits into a version, a number or an ID, how it describes
 * itself, how versions compare by numeric pieces, how the next build number is counted, and how
 * `find` picks one build or throws a CLIError. It also tests `newest` from BuildLookup. The
 * `build` helper makes builds that differ only by id, platform, version, number and upload hour,
 * and `failure` turns the error that `find` throws into a value the tests can inspect.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/TestFlight/BuildLookup.h"
#include "MorvuCLI/TestFlight/BuildReference.h"

namespace morvu::BuildReferenceTests {

namespace {

using Kind = CLIError::Kind;
using std::nullopt;

// uploadedAt is 20000 days after Clock's zero moment plus `uploadedHour`, so builds can be ordered
// by the hour alone. The expiry follows 90 days later.
ManagedBuild build(std::string id, std::string platform, std::optional<std::string> version, std::string number,
                   int uploadedHour = 9) {
    ManagedBuild b;
    b.buildId = std::move(id);
    b.platform = std::move(platform);
    b.version = std::move(version);
    b.number = std::move(number);
    b.uploadedAt = Clock::Moment(std::chrono::hours(24 * 20000 + uploadedHour));
    b.expiresAt = b.uploadedAt + std::chrono::hours(24 * 90);
    // Any state other than processing makes the build count as processed.
    b.state = "testing";
    return b;
}

// The error `find` throws, or nothing.
std::optional<CLIError> failure(const BuildReference& reference, const std::vector<ManagedBuild>& builds,
                                const std::optional<std::string>& platform) {
    // The result of a successful `find` is discarded; only whether it throws, and what, matters
    // here.
    try {
        reference.find(builds, platform);
    } catch (const CLIError& e) {
        return e;
    }
    return nullopt;
}

} // namespace

// A version and a number may be joined by brackets, a slash or a blank. A single numeric piece is
// a number, and anything else is taken as an ID in its trimmed form.
TEST(BuildReference, ReadsNumbersVersionsAndIds) {
    struct Case {
        std::string text;
        std::optional<std::string> version, number, id;
    };
    // In "1.2 3.4" the second piece may hold dots, so it reads as the number 3.4, with 1.2 as the
    // version.
    const std::vector<Case> cases = {
        {"1.2 (45)", "1.2", "45", nullopt},
        {"  \t1.2 (45) \t", "1.2", "45", nullopt},
        {"1.2(45)", "1.2", "45", nullopt},
        {"1.2/45", "1.2", "45", nullopt},
        {"1.2 45", "1.2", "45", nullopt},
        {"1.2 3.4", "1.2", "3.4", nullopt},
        {"45", nullopt, "45", nullopt},
        {"1.2.3", nullopt, "1.2.3", nullopt},
        // Numeric characters beyond ASCII digits count, as the platform's Character does.
        {"\u0661\u0662", nullopt, "\u0661\u0662", nullopt},
        {"\u00BD", nullopt, "\u00BD", nullopt},
        // The single-piece test reads the trimmed text, brackets included.
        {"(45)", nullopt, nullopt, "(45)"},
        {"1.2 3 4", nullopt, nullopt, "1.2 3 4"},
        {"1.2 (45) (46)", nullopt, nullopt, "1.2 (45) (46)"},
        {"1.", nullopt, nullopt, "1."},
        {".5", nullopt, nullopt, ".5"},
        {"1..2", nullopt, nullopt, "1..2"},
        {"1.2b", nullopt, nullopt, "1.2b"},
        {"", nullopt, nullopt, ""},
        {"a1b2-c3", nullopt, nullopt, "a1b2-c3"},
        // Only blanks are trimmed; a line break stays and makes it an ID.
        {"45\n", nullopt, nullopt, "45\n"},
    };
    for (const auto& c : cases) {
        const BuildReference reference(c.text);
        EXPECT_EQ(reference.version, c.version) << c.text;
        EXPECT_EQ(reference.number, c.number) << c.text;
        EXPECT_EQ(reference.id, c.id) << c.text;
    }
}

// The description always writes "version (number)", whatever separator was typed. It gives the
// number alone when there is no version, an ID as it stands, and empty brackets when only a
// version is set.
TEST(BuildReference, DescribesItselfAsTyped) {
    EXPECT_EQ(BuildReference("1.2/45").description(), "1.2 (45)");
    EXPECT_EQ(BuildReference(" 45 ").description(), "45");
    EXPECT_EQ(BuildReference("(45)").description(), "(45)");
    BuildReference versionOnly;
    versionOnly.version = "1.2";
    EXPECT_EQ(versionOnly.description(), "1.2 ()");
}

// Trailing zero pieces, leading zeros, empty pieces and a leading plus are ignored. "1.2-beta"
// matches "1.2-rc" because both second pieces fail to read and count as -1. A missing version
// never matches, not even another missing one.
TEST(BuildReference, ComparesVersionsByNumericParts) {
    struct Case {
        std::optional<std::string> a, b;
        bool same;
    };
    const std::vector<Case> cases = {
        {"1.2", "1.2.0", true},   {"1.2", "1.2.0.0", true}, {"1.0", "1", true},      {"0.0", "0", true},
        {"1.02", "1.2", true},    {"1..2", "1.2", true},    {"1.2", "1.20", false},  {"1.2-beta", "1.2-rc", true},
        {"+1.2", "1.2", true},    {"1.2", "1.3", false},    {nullopt, "1.2", false}, {nullopt, nullopt, false},
        // Past 64 bits a piece doesn't read and counts as -1, like any other piece that doesn't.
        {"1.99999999999999999999", "1.x", true},
    };
    // For example, "1.2" against "1.20" compares 2 with 20, so they differ.
    for (const auto& c : cases)
        EXPECT_EQ(BuildReference::sameVersion(c.a, c.b), c.same) << c.a.value_or("none") << " / " << c.b.value_or("none");
}

// `next` takes the greatest number by piece-wise comparison and adds one to its last piece. With
// 1.2 and 1.10, 10 beats 2, so the result is 1.11. Unreadable pieces become 0 ("1.x.3" gives
// 1.0.4), leading zeros drop, and with nothing to count from the result is 1. The last case
// reaches the 64-bit maximum exactly.
TEST(BuildReference, CountsOnFromTheGreatestNumber) {
    struct Case {
        std::vector<std::string> numbers;
        std::string next;
    };
    const std::vector<Case> cases = {
        {{}, "1"},
        {{"45"}, "46"},
        {{"1.0.7"}, "1.0.8"},
        {{"9", "10"}, "11"},
        {{"1.2", "1.10"}, "1.11"},
        {{"45", "1.0.7"}, "46"},
        {{"1.0.7", "45"}, "46"},
        {{"007"}, "8"},
        {{"1.x.3"}, "1.0.4"},
        {{"abc"}, "1"},
        // A list that is a proper prefix of another is the smaller.
        {{"1.2.0", "1.2"}, "1.2.1"},
        {{"1.2", "1.2.0"}, "1.2.1"},
        // Nothing to count on from: empty numbers and dots alone.
        {{"", "..."}, "1"},
        {{"9223372036854775806"}, "9223372036854775807"},
    };
    for (const auto& c : cases) EXPECT_EQ(BuildReference::next(c.numbers), c.next) << testing::PrintToString(c.numbers);
}

// 45.9223372036854775807 is the greatest of the three, and its last piece is already the 64-bit
// maximum. Adding one would overflow, so `next` throws a failed error that names the number.
TEST(BuildReference, RefusesToCountPastTheLargestNumber) {
    try {
        BuildReference::next({"44", "45.9223372036854775807", "45.1"});
        FAIL() << "no error";
    } catch (const CLIError& e) {
        EXPECT_EQ(e.kind(), Kind::failed);
        EXPECT_NE(e.description().find("9223372036854775807"), std::string::npos) << e.description();
    }
}

// The platform separates the two builds numbered 45. "1.2 (45)" matches b1 because 1.2 equals
// 1.2.0. "(45)" reads as an ID, so it finds the build whose ID it is.
TEST(BuildReference, FindsTheOneBuildItNames) {
    const std::vector<ManagedBuild> builds = {
        build("b1", "ios", "1.2.0", "45"),
        build("b2", "macos", "1.2", "45"),
        build("b3", "ios", std::nullopt, "46"),
        build("(45)", "tvos", "1.0", "7"),
    };
    EXPECT_EQ(BuildReference("45").find(builds, "macos").buildId, "b2");
    EXPECT_EQ(BuildReference("1.2 (45)").find(builds, "ios").buildId, "b1");
    EXPECT_EQ(BuildReference("b3").find(builds, nullopt).buildId, "b3");
    EXPECT_EQ(BuildReference("(45)").find(builds, nullopt).buildId, "(45)");

    // Two builds numbered 45 and no platform: a failed error that suggests naming the version or
    // the platform.
    auto several = failure(BuildReference("45"), builds, nullopt);
    ASSERT_TRUE(several);
    EXPECT_EQ(several->kind(), Kind::failed);
    EXPECT_EQ(several->description(), "Several builds are 45: name its version too (\"1.2 (45)\"), or --platform.");

    // A build without a version never matches a version; the number is compared as text.
    auto none = failure(BuildReference("1.0 (46)"), builds, nullopt);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->kind(), Kind::notFound);
    EXPECT_EQ(none->description(), "No build 1.0 (46) among the app's newest 4. morvu builds lists them.");
    // "045" is compared as text, so it does not match 45.
    EXPECT_TRUE(failure(BuildReference("045"), builds, nullopt));
    // The ID exists, but the platform filter excludes that build.
    EXPECT_TRUE(failure(BuildReference("b1"), builds, "macos"));

    // With no builds to search, the message counts 0.
    auto empty = failure(BuildReference("45"), {}, nullopt);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->description(), "No build 45 among the app's newest 0. morvu builds lists them.");
}

// The message counts all 30 builds searched, not only the 15 on the requested platform.
TEST(BuildReference, CountsEveryEntrySearchedWhenNoneMatches) {
    std::vector<ManagedBuild> builds;
    for (int i = 0; i < 30; ++i) builds.push_back(build("b" + std::to_string(i), i % 2 ? "ios" : "macos", "1.0", std::to_string(i)));
    auto none = failure(BuildReference("99"), builds, "ios");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->description(), "No build 99 among the app's newest 30. morvu builds lists them.");
}

// The newest build is the latest by uploadedAt. On a tie the earlier one in the list wins, so with
// both at hour 11 and no platform, mac-11 wins. An unknown platform or an empty list gives
// nothing.
TEST(BuildLookup, NewestIsTheLastUploadedFirstAmongEquals) {
    const std::vector<ManagedBuild> builds = {
        build("ios-10", "ios", "1.0", "1", 10),
        build("mac-11", "macos", "1.0", "2", 11),
        build("ios-11", "ios", "1.0", "3", 11),
    };
    EXPECT_EQ(newest(builds, "ios")->buildId, "ios-11");
    EXPECT_EQ(newest(builds, nullopt)->buildId, "mac-11");
    EXPECT_FALSE(newest(builds, "tvos"));
    EXPECT_FALSE(newest({}, nullopt));

    // A build still uploading and processing is still the newest when it is the latest.
    auto withUpload = builds;
    withUpload.push_back(build("upload", "ios", std::nullopt, "4", 12));
    withUpload.back().upload = true;
    withUpload.back().state = "processing";
    EXPECT_EQ(newest(withUpload, "ios")->buildId, "upload");
}

} // namespace morvu::BuildReferenceTests
