// The flag keys the code reads against the flags the service holds, and the report for people.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Kit/FlagCheck.h"
#include "MorvuCLI/Kit/FlagCheckText.h"
#include "MorvuCLI/Kit/Kit.h"
#include "support/Decoding.h"

namespace FlagCheckTests {

using namespace morvu;
using Lines = std::vector<std::string>;

namespace {

using morvu::test::read;

// Builds a service answer in which each given key is a bool flag served true, with duplicates
// kept, and decodes it as the service's FlagList.
FlagList service(const std::vector<std::string>& keys) {
    Json flags = Json::array();
    for (const auto& key : keys) flags.push_back(Json{{"key", key}, {"type", "bool"}, {"serve", {{"value", true}}}});
    return read<FlagList>(Json{{"flags", flags}}.dump());
}

// The shared tail of every Next line that suggests creating flags.
const std::string later = ", with --type for text, a number or JSON.";

} // namespace

TEST(FlagCheck, MissingReadsAndUnreadKeys) {
    const std::vector<FlagRead> reads{{"a", "App/A.swift", 3}, {"c", "App/C.swift", 7}};
    // The service lists b twice and a once, so it holds 2 distinct flags. Key c is read but
    // absent, so it is missing; key b is held but never read, so it is unread and listed once.
    const auto check = FlagCheck::of(reads, service({"b", "a", "b"}));
    EXPECT_EQ(check.reads, 2);
    EXPECT_EQ(check.flags, 2) << "a key listed twice counts once";
    EXPECT_EQ(check.missing, (std::vector<FlagRead>{{"c", "App/C.swift", 7}}));
    EXPECT_EQ(check.unread, (std::vector<std::string>{"b"}));
    // The JSON report carries reads, missing and unread, but not the flag count.
    EXPECT_EQ(check.report(), Json::parse(R"({"reads":2,"missing":[{"key":"c","file":"App/C.swift","line":7}],"unread":["b"]})"));
    EXPECT_EQ(check.table().header, (std::vector<std::string>{"Key", "State", "File", "Line"}));
    // Missing rows come first, with their file and their line as text, followed by unread rows
    // whose file and line are empty.
    EXPECT_EQ(check.table().rows,
              (std::vector<std::vector<std::string>>{{"c", "missing", "App/C.swift", "7"}, {"b", "unread", "", ""}}));
}

TEST(FlagCheck, KeysDifferingInCaseAreDifferentFlags) {
    // Keys compare exactly, so Beta read against beta held is both missing and unread.
    const auto check = FlagCheck::of({{"Beta", "A.swift", 1}}, service({"beta"}));
    EXPECT_EQ(check.missing.size(), 1u);
    EXPECT_EQ(check.unread, (std::vector<std::string>{"beta"}));
}

TEST(FlagCheck, AnEmptyReportStillHasEveryMember) {
    // All three members appear even when nothing was read or held, empty arrays included.
    EXPECT_EQ(JsonText::pretty(FlagCheck::of({}, service({})).report()),
              "{\n  \"missing\": [],\n  \"reads\": 0,\n  \"unread\": []\n}");
}

TEST(FlagCheckText, SummaryFindingsAndClosingLine) {
    const TextStyle off;
    struct Case {
        const char* what;
        std::int64_t reads, flags;
        std::vector<FlagRead> missing;
        std::vector<std::string> unread;
        Lines lines;
    };
    // With no reads, the summary names the root instead of giving counts, and a blank line follows
    // only when findings do. A single missing key is named in the Next line, single-quoted when it
    // holds a space; two or more missing give <key> for each. Unread keys alone never add a Next
    // line. Control characters from source or service are dropped from what is shown, while the
    // Next line keeps them in $'...' quoting with octal escapes.
    for (const auto& c : std::vector<Case>{
             {"no reads against flags", 0, 2, {}, {"a", "b"},
              {"The code under /repo reads no flags through MorvuFlags.", "",
               "\u00B7 a is in morvu but never read in this code.", "\u00B7 b is in morvu but never read in this code."}},
             {"no reads, no flags", 0, 0, {}, {}, {"The code under /repo reads no flags through MorvuFlags."}},
             {"one missing, one unread", 2, 2, {{"c", "App/C.swift", 7}}, {"b"},
              {"The code reads 2 flags; morvu has 2.", "", "\u2717 c is read in App/C.swift:7 but isn't in morvu.",
               "\u00B7 b is in morvu but never read in this code.", "Next: morvu kit flags create c" + later}},
             {"everything present", 1, 3, {}, {},
              {"The code reads 1 flag; morvu has 3.", "", "\u2713 Every flag the code reads is in morvu."}},
             {"grouped counts", 1200, 1234, {}, {},
              {"The code reads 1,200 flags; morvu has 1,234.", "", "\u2713 Every flag the code reads is in morvu."}},
             {"a key the shell must have quoted", 1, 0, {{"new flag", "A.swift", 2}}, {},
              {"The code reads 1 flag; morvu has 0.", "", "\u2717 new flag is read in A.swift:2 but isn't in morvu.",
               "Next: morvu kit flags create 'new flag'" + later}},
             {"two missing", 2, 0, {{"a", "A.swift", 1}, {"b", "B.swift", 9}}, {},
              {"The code reads 2 flags; morvu has 0.", "", "\u2717 a is read in A.swift:1 but isn't in morvu.",
               "\u2717 b is read in B.swift:9 but isn't in morvu.",
               "Next: morvu kit flags create <key> for each" + later}},
             {"controls from source and service", 1, 1, {{"x\x1b]0;t\x07y", "d\x1b/F.swift", 4}}, {"u\x1b[2Jv"},
              {"The code reads 1 flag; morvu has 1.", "", "\u2717 x]0;ty is read in d/F.swift:4 but isn't in morvu.",
               "\u00B7 u[2Jv is in morvu but never read in this code.",
               "Next: morvu kit flags create $'x\\033]0;t\\007y'" + later}},
         }) {
        EXPECT_EQ(MorvuKitText::flagsCheck(c.reads, c.flags, c.missing, c.unread, "/repo", off), c.lines) << c.what;
    }
}

TEST(FlagCheckText, StylesTheFindingsButNeverTheSummary) {
    std::vector<std::string> lines =
        MorvuKitText::flagsCheck(1, 1, {{"c", "C.swift", 1}}, {"b"}, "/repo", TextStyle{true});
    for (auto& line : lines) line = TextStyle::forTerminal(line);
    EXPECT_EQ(lines[0], "The code reads 1 flag; morvu has 1.");
    // The red escape takes 5 bytes, the cross 3 bytes of UTF-8 and the reset 5 more, 13 in all.
    // Index 4 is the Next line, after the summary, the blank line, the missing line and the unread
    // line.
    EXPECT_EQ(lines[2].substr(0, 13), "\x1b[31m\u2717\x1b[39m");
    EXPECT_EQ(lines[4].substr(0, 4), "\x1b[2m") << "the Next line is dimmed whole";
}

TEST(FlagCheckText, FlagsToMake) {
    // A count of one takes the singular, and larger counts are grouped with commas.
    EXPECT_EQ(MorvuKitText::flagsToMake(1), "\u2717 1 flag to make.");
    EXPECT_EQ(MorvuKitText::flagsToMake(2), "\u2717 2 flags to make.");
    EXPECT_EQ(MorvuKitText::flagsToMake(1200), "\u2717 1,200 flags to make.");
}

} // namespace FlagCheckTests
