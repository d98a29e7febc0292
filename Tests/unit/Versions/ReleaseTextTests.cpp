/*
 * Exercises the text helpers that render store versions: column tables, indented sections, one
 * aligned line per version with a status dot, sentences for a planned or finished version change,
 * possessives and language lists, category and event confirmations, and the summary after pulling
 * assets. A fixed clock is passed as now so relative dates come out the same on every run. Many
 * checks run with both a plain and a styled TextStyle, to show that styling adds escape sequences
 * without changing wording or alignment.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Versions/ReleaseText.h"

namespace morvu::ReleaseTextTests {
namespace {

using namespace std::chrono_literals;
using Lines = ReleaseText::Lines;

// With styling off, every helper must return bare text.
const TextStyle plain{false};
// With styling on, the same helpers wrap parts of their output in escape sequences, such as the
// bold pair that styled.bold produces.
const TextStyle styled{true};

// Decodes an iOS 1.2 in prepareforsubmission from only the required keys, with no flags set. Each
// entry of extra then overwrites or adds a key, so a case states only what differs from that base.
StoreVersion version(Json extra) {
    Json j{{"versionId", "v1"}, {"platform", "ios"}, {"version", "1.2"}, {"state", "prepareforsubmission"},
           {"texts", Json::array()}};
    for (auto it = extra.begin(); it != extra.end(); ++it) j[it.key()] = it.value();
    return decodeValue<StoreVersion>(j);
}

// Fixed reference moment passed as now, so Format::moment and any relative wording stay stable
// between runs.
Clock::Moment now() { return *IsoDate::parse("2026-03-04T12:00:00Z"); }

// Empty cells still pad their column when a later cell in the row has text, and are dropped when
// they are last. Column widths here are 4 and 1, each plus two spaces, so row one is "a" plus 5
// spaces, then 3 spaces for the blank column, then "c". Row two stops after "x". A row of only
// empty cells becomes an empty line, and no rows give no lines.
TEST(ReleaseTextTable, DropsEmptyCellsAtTheEndOfARowOnly) {
    EXPECT_EQ(ReleaseText::table({}), Lines{});
    EXPECT_EQ(ReleaseText::table({{"a", "", "c", ""}, {"long", "x", "", ""}, {"", ""}}),
              (Lines{"a        c", "long  x", ""}));
}

// Width counts only the visible characters. The bold "ab" pads as two characters to the width of
// "abcd" plus two, so four spaces follow the closing escape.
TEST(ReleaseTextTable, MeasuresColumnsWithoutStyles) {
    EXPECT_EQ(ReleaseText::table({{styled.bold("ab"), "x"}, {"abcd", "y"}}),
              (Lines{"\x1b[1mab\x1b[22m    x", "abcd  y"}));
}

// A section puts the title on its own line and indents each non-empty row by two spaces. Blank
// rows stay blank, and with no rows only the title remains, bolded when styled. rows() is a table
// with the same two-space indent.
TEST(ReleaseTextTable, SectionsAndIndentedRows) {
    EXPECT_EQ(ReleaseText::section("Title", {"one", "", "two"}, plain), (Lines{"Title", "  one", "", "  two"}));
    EXPECT_EQ(ReleaseText::section("Title", {}, styled), Lines{"\x1b[1mTitle\x1b[22m"});
    EXPECT_EQ(ReleaseText::rows({{"a", "b"}, {"ccc", "d"}}), (Lines{"  a    b", "  ccc  d"}));
}

// Each line holds a dot, the platform word (iOS, macOS, tvOS), the version, the build number in
// parentheses, the state phrase and a release note, each column padded to its widest entry plus
// two. A build without a number shows "(?)" and no build leaves the cell empty. The note combines
// the release type with a phased release, e.g. afterapproval plus a phase gives "out once
// approved, in phases". No note ends the line after the state.
TEST(ReleaseTextVersions, OneAlignedLinePerVersion) {
    auto lines = ReleaseText::versions(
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
    // No versions give no lines at all, not even a header.
    EXPECT_EQ(ReleaseText::versions({}, plain, now()), Lines{});
}

// For a live version the phased state decides the note. "complete" drops the note entirely, and
// "active" replaces the release-type wording. An empty build column still costs its two spaces of
// padding: "1.2" plus two, then zero width plus two, gives the four spaces before the state.
TEST(ReleaseTextVersions, NoteFollowsThePhasedReleaseOfALiveVersion) {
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
    // Each case renders one version alone, so the column widths come from that version only.
    for (const auto& c : cases) EXPECT_EQ(ReleaseText::versions({version(c.extra)}, plain, now()), Lines{c.line}) << c.what;
}

// Approved states share one dot whether live or not, and rejected states get another.
// developerrejected counts as withdrawn and shares the dim dot with versions being prepared or
// replaced. Other states, including an unknown word, get the pending dot.
TEST(ReleaseTextVersions, DotsByDecisionAndState) {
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
        EXPECT_EQ(ReleaseText::dot(v, styled), c.dot) << c.state;
        // The plain dot must equal the styled one with its escapes stripped, so both modes pick
        // the same character.
        EXPECT_EQ(ReleaseText::dot(v, plain), TextStyle::plain(c.dot)) << c.state;
    }
}

// Only the dot, the build cell and the note are dimmed. Padding is measured on the unstyled text,
// so the spacing matches the plain layout.
TEST(ReleaseTextVersions, StyledCellsDimTheBuildAndNote) {
    auto lines = ReleaseText::versions(
        {version({{"editable", true}, {"releaseType", "manual"}, {"build", {{"buildId", "b"}, {"number", "7"}}}})},
        styled, now());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "\x1b[2m\u25CB\x1b[22m iOS  1.2  \x1b[2m(7)\x1b[22m  being prepared  \x1b[2myou release it\x1b[22m");
}

TEST(ReleaseTextChange, SentencesForEachCombination) {
    const auto at = now() + 2h;
    // Built with the same formatter the code under test calls, so the cases do not hard-code
    // relative date wording.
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
        EXPECT_EQ(ReleaseText::versionChange(c.version, c.build, c.type, c.earliest, c.copyright, c.done, now()), c.sentence)
            << c.sentence;
}

// possessive adds a bare apostrophe after a lowercase s, e.g. "Lens'", and "'s" otherwise,
// including after an uppercase S. Four language codes are spelled out with commas and "and", five
// collapse to a count, and none give an empty string. ofLanguages chooses by count, so a single
// code ending in s still takes "'s".
TEST(ReleaseTextWords, PossessivesAndLanguages) {
    EXPECT_EQ(ReleaseText::possessive("Lumen"), "Lumen's");
    EXPECT_EQ(ReleaseText::possessive("Lens"), "Lens'");
    EXPECT_EQ(ReleaseText::possessive("BOSS"), "BOSS's");

    const std::vector<std::string> four{"en-US", "de-DE", "fr-FR", "ja"};
    const std::vector<std::string> five{"en-US", "de-DE", "fr-FR", "ja", "ko"};
    EXPECT_EQ(ReleaseText::languages(four), "en-US, de-DE, fr-FR and ja");
    EXPECT_EQ(ReleaseText::languages(five), "5 languages");
    EXPECT_EQ(ReleaseText::languages({}), "");
    EXPECT_EQ(ReleaseText::ofLanguages({"es-ES"}), "es-ES's");
    EXPECT_EQ(ReleaseText::ofLanguages({"ms"}), "ms's") << "by count, not by the last letter";
    EXPECT_EQ(ReleaseText::ofLanguages(five), "5 languages'");
}

// Subcategories follow their category in parentheses. A secondary of "None" or "NONE" reads as
// taking the secondary off. With no primary only the secondary clause remains, worded as "the
// secondary category".
TEST(ReleaseTextWords, CategoriesSet) {
    using Subs = std::vector<std::string>;
    struct Case {
        std::optional<std::string> primary;
        Subs subs;
        std::optional<std::string> secondary;
        Subs secondarySubs;
        std::string line;
    } cases[] = {
        {"GAMES", {"PUZZLE", "BOARD"}, "None", {}, "\u2713 Set the primary category to GAMES (PUZZLE, BOARD) and took the secondary off."},
        {"GAMES", {}, "UTILITIES", {}, "\u2713 Set the primary category to GAMES and the secondary to UTILITIES."},
        {std::nullopt, {}, "NONE", {}, "\u2713 Took the secondary category off."},
        {std::nullopt, {}, "GAMES", {"CARD"}, "\u2713 Set the secondary category to GAMES (CARD)."},
    };
    for (const auto& c : cases) EXPECT_EQ(ReleaseText::categoriesSet(c.primary, c.subs, c.secondary, c.secondarySubs), c.line);
}

// The first field follows the event's possessive and the rest follow "its", each as "<field> to
// <value>", joined with commas and a final "and".
TEST(ReleaseTextWords, EventChange) {
    EXPECT_EQ(ReleaseText::eventChange("Spring Sale", {{"badge", "challenge"}}), "\u2713 Set Spring Sale's badge to challenge.");
    EXPECT_EQ(ReleaseText::eventChange("Games", {{"badge", "premiere"}, {"priority", "high"}, {"purpose", "appropriate"}}),
              "\u2713 Set Games' badge to premiere, its priority to high and its purpose to appropriate.");
}

// The head counts the displays written, singular for one, and adds the unchanged count in
// parentheses only when it is non-zero. One indented row per display follows. For a single asset
// kind the last line names its pulled.json path, e.g. search-results for searchResults. For
// several kinds it names each kind's folder, and screenshots comes before header even though
// header was passed first.
TEST(ReleaseTextPulled, HeadRowsAndWhatToCommit) {
    EXPECT_EQ(ReleaseText::pulled({{"en-US", "iPhone 6.9\""}}, "1.2", 0, {AssetKind::previews}, plain),
              (Lines{"\u2713 Wrote 1 display of 1.2:", "  en-US  iPhone 6.9\"",
                     "Commit metadata/previews/pulled.json with them."}));
    EXPECT_EQ(ReleaseText::pulled({}, "1.2", 3, {AssetKind::searchResults}, plain),
              (Lines{"\u2713 Wrote 0 displays of 1.2 (3 unchanged):", "Commit metadata/search-results/pulled.json with them."}));
    auto lines = ReleaseText::pulled({{"a"}, {"b"}}, "1.2", 2, {AssetKind::header, AssetKind::screenshots}, styled);
    // Styled, the tick and the unchanged count take their own escapes, while the colon stays
    // outside them.
    EXPECT_EQ(lines.front(), "\x1b[32m\u2713\x1b[39m Wrote 2 displays of 1.2 \x1b[2m(2 unchanged)\x1b[22m:");
    EXPECT_EQ(lines.back(), "\x1b[2mCommit the pulled.json in metadata/screenshots/ and header/.\x1b[22m");
}

} // namespace
} // namespace morvu::ReleaseTextTests
