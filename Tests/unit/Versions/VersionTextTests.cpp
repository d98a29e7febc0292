/*
 * Checks VersionText's version lines, status dots and change sentences against the same expected
 * text as the release-text tests. Styled results are compared only after TextStyle::forTerminal
 * turns them into terminal text, while plain results are compared as returned. A fixed clock keeps
 * dates stable.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Versions/VersionText.h"

namespace morvu::VersionTextTests {
namespace {

using namespace std::chrono_literals;
using Lines = VersionText::Lines;

const TextStyle plain{false};
const TextStyle styled{true};

// Decodes a base iOS 1.2 being prepared, with no flags, and overlays the case's extra keys.
StoreVersion version(Json extra) {
    Json j{{"versionId", "v1"}, {"platform", "ios"}, {"version", "1.2"}, {"state", "prepareforsubmission"},
           {"texts", Json::array()}};
    for (auto it = extra.begin(); it != extra.end(); ++it) j[it.key()] = it.value();
    return decodeValue<StoreVersion>(j);
}

// Fixed now, so Format::moment gives the same wording each run.
Clock::Moment now() { return *IsoDate::parse("2026-03-04T12:00:00Z"); }

// Columns are padded to the widest entry plus two, measured on visible text. A build without a
// number shows "(?)", and a missing note ends the line after the state.
TEST(VersionTextVersions, OneAlignedLinePerVersion) {
    auto lines = VersionText::versions(
        {
            version({{"editable", true}, {"releaseType", "afterapproval"}, {"phased", {{"state", "inactive"}}},
                     {"build", {{"buildId", "b1"}, {"number", "45"}}}}),
            version({{"platform", "macos"}, {"version", "1.1.10"}, {"state", "readyforsale"}, {"live", true},
                     {"build", {{"buildId", "b2"}}}}),
            version({{"platform", "tvos"}, {"version", "2.0"}, {"state", "waitingforreview"}, {"inReview", true},
                     {"releaseType", "manual"}}),
        },
        plain, now());
    EXPECT_EQ(lines, (Lines{
                         "\u25CB iOS    1.2     (45)  being prepared      out once approved, in phases",
                         "\u25CF macOS  1.1.10  (?)   on the App Store",
                         "\u25CF tvOS   2.0           waiting for review  you release it",
                     }));
    EXPECT_EQ(VersionText::versions({}, plain, now()), Lines{});
}

// A complete phased release on a live version drops the note, and an active one replaces the
// release-type wording. The empty build column still adds two spaces of padding.
TEST(VersionTextVersions, NoteFollowsThePhasedReleaseOfALiveVersion) {
    struct Case {
        const char* what;
        Json extra;
        std::string line;
    } cases[] = {
        {"complete, neither editable nor in review",
         {{"state", "readyforsale"}, {"live", true}, {"phased", {{"state", "complete"}}}},
         "\u25CF iOS  1.2    on the App Store"},
        {"under way: the phased state, no release wording",
         {{"state", "readyforsale"}, {"live", true}, {"releaseType", "manual"}, {"phased", {{"state", "active"}}}},
         "\u25CF iOS  1.2    on the App Store  phased release under way"},
        {"no build, no note: the line ends after the state", {{"state", "developerremovedfromsale"}},
         "\u25CB iOS  1.2    removed from sale"},
    };
    for (const auto& c : cases) EXPECT_EQ(VersionText::versions({version(c.extra)}, plain, now()), Lines{c.line}) << c.what;
}

// Approved states share a dot whether or not live, and rejected states take another.
// developerrejected counts as withdrawn and shares the dim dot with versions being prepared or
// replaced. Unknown states fall to the pending dot.
TEST(VersionTextVersions, DotsByDecisionAndState) {
    struct Case {
        const char* state;
        bool live;
        std::string dot;
    } cases[] = {
        {"readyforsale", true, "\x1b[32m\u25CF\x1b[39m"},
        {"pendingdeveloperrelease", false, "\x1b[32m\u25CF\x1b[39m"},
        {"metadatarejected", false, "\x1b[31m\u25CF\x1b[39m"},
        {"developerrejected", false, "\x1b[2m\u25CB\x1b[22m"}, // withdrawn, not rejected
        {"prepareforsubmission", false, "\x1b[2m\u25CB\x1b[22m"},
        {"replacedwithnewversion", false, "\x1b[2m\u25CB\x1b[22m"},
        {"waitingforreview", false, "\x1b[33m\u25CF\x1b[39m"},
        {"somethingnew", false, "\x1b[33m\u25CF\x1b[39m"},
    };
    for (const auto& c : cases) {
        auto v = version({{"state", c.state}, {"live", c.live}});
        // The styled dot is compared after forTerminal. The plain dot must match it with escapes
        // stripped.
        EXPECT_EQ(TextStyle::forTerminal(VersionText::dot(v, styled)), c.dot) << c.state;
        EXPECT_EQ(VersionText::dot(v, plain), TextStyle::plain(c.dot)) << c.state;
    }
}

// After forTerminal, only the dot, build and note carry dim escapes, and the spacing equals the
// plain layout.
TEST(VersionTextVersions, StyledCellsDimTheBuildAndNote) {
    auto lines = VersionText::versions(
        {version({{"editable", true}, {"releaseType", "manual"}, {"build", {{"buildId", "b"}, {"number", "7"}}}})},
        styled, now());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(TextStyle::forTerminal(lines[0]), "\x1b[2m\u25CB\x1b[22m iOS  1.2  \x1b[2m(7)\x1b[22m  being prepared  \x1b[2myou release it\x1b[22m");
}

TEST(VersionTextChange, SentencesForEachCombination) {
    const auto at = now() + 2h;
    // Uses the same formatter as the code under test, so the relative wording is not hard-coded.
    const std::string later = "go out " + Format::moment(at, now());
    struct Case {
        const char* version;
        std::optional<std::string> build;
        std::optional<std::string> type;
        std::optional<Clock::Moment> earliest;
        bool copyright;
        bool done;
        std::string sentence;
    } cases[] = {
        {"1.2", "45", "afterapproval", std::nullopt, true, true,
         "Attached build 45 to 1.2, set it to go out once approved and set its copyright"},
        {"1.2", "45", "afterapproval", std::nullopt, true, false,
         "attach build 45 to 1.2, set it to go out once approved and set its copyright"},
        {"1.2", std::nullopt, std::nullopt, std::nullopt, true, false, "set 1.2's copyright"},
        {"Las", std::nullopt, std::nullopt, std::nullopt, true, false, "set Las' copyright"},
        {"1.2", std::nullopt, std::nullopt, std::nullopt, false, true, ""},
        {"1.2", std::nullopt, "scheduled", std::nullopt, false, false, "set 1.2 to go out on its day"},
        {"1.2", std::nullopt, "scheduled", at, false, false, "set 1.2 to " + later},
        {"1.2", std::nullopt, "manual", at, false, true, "Set 1.2 to wait for you to release it"},
        {"1.2", std::nullopt, std::nullopt, at, false, true, "Moved 1.2's release to " + Format::moment(at, now())},
        {"1.2", "9", std::nullopt, at, true, false,
         "attach build 9 to 1.2, move its release to " + Format::moment(at, now()) + " and set its copyright"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VersionText::versionChange(c.version, c.build, c.type, c.earliest, c.copyright, c.done, now()), c.sentence)
            << c.sentence;
}

} // namespace
} // namespace morvu::VersionTextTests
