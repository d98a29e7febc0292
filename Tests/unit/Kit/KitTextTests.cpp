// What the kit texts share: rows laid out as lines, a flag's status mark, and a day.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Kit/Kit.h"
#include "MorvuCLI/Kit/KitText.h"
#include "support/Decoding.h"
#include "support/Moments.h"
#include "support/UserZone.h"

namespace KitTextTests {

using namespace morvu;
using Lines = std::vector<std::string>;

namespace {

using morvu::test::at;
using morvu::test::read;

// Fixed reference moment: the step moments in the dot cases lie before or after it.
const Moment now = at("2025-03-05T20:00:00Z");

// Reads a flag through the same decoder that service answers use.
FeatureFlag flag(const std::string& json) { return read<FeatureFlag>(json); }

} // namespace

TEST(KitTextTable, DropsTrailingCellsThatShowNothing) {
    // Trailing cells that are empty or hold only style codes are dropped. Columns are padded to
    // their widest visible text and joined by two spaces, so "a" is padded to two, and the empty
    // middle cell to two as well, before "x".
    EXPECT_EQ(MorvuKitText::table({}), Lines{});
    EXPECT_EQ(MorvuKitText::table({{""}}), Lines{""});
    EXPECT_EQ(MorvuKitText::table({{"\x1b[2m\x1b[22m"}}), Lines{""}) << "styles alone show nothing";
    EXPECT_EQ(MorvuKitText::table({{"a", "", ""}, {"bbb", "c"}}), (Lines{"a", "bbb  c"}));
    EXPECT_EQ(MorvuKitText::table({{"a", "", "x"}, {"aa", "bb", "y"}}), (Lines{"a       x", "aa  bb  y"}))
        << "an empty cell between others stays and is padded";
    EXPECT_EQ(MorvuKitText::table({{"a", "\x1b[2m\x1b[22m"}, {"bb", "c"}}), (Lines{"a", "bb  c"}));
}

TEST(KitTextTable, CountsAStyledMarkAsOneCharacter) {
    const TextStyle on{true};
    // Colour codes take no width and the dot counts once, so "● a" is three wide, like "bbb".
    const std::string mark = on.green("\u25CF") + " a";
    EXPECT_EQ(MorvuKitText::table({{mark, "x"}, {"bbb", "y"}}), (Lines{mark + "  x", "bbb  y"}));
}

TEST(KitTextDot, TheFirstRuleThatMatchesGivesTheMark) {
    const TextStyle on{true};
    // Terminal forms of the marks: red, amber and green filled dots, and a dim hollow circle.
    const std::string red = "\x1b[31m\u25CF\x1b[39m", amber = "\x1b[33m\u25CF\x1b[39m", green = "\x1b[32m\u25CF\x1b[39m",
                      dim = "\x1b[2m\u25CB\x1b[22m";
    const std::string done = R"("steps":[{"percent":5,"at":"2025-03-01T00:00:00Z"},{"percent":100,"at":"2025-03-04T00:00:00Z"}])";
    const std::string ahead = R"("steps":[{"percent":5,"at":"2025-03-01T00:00:00Z"},{"percent":100,"at":"2025-03-09T00:00:00Z"}])";
    struct Case {
        const char* what;
        std::string json;
        std::string mark;
    };
    // Off comes first. A stepped rollout is green once it has reached 100%, and amber while a step
    // is ahead, when paused, or with no position. A partial share is amber. Otherwise a served
    // false, or the flag's own default, is dim, and anything else is green. Values compare as
    // JSON, so 1 matches 1.0 but not "1". The TestFlight serving is never looked at.
    for (const auto& c : std::vector<Case>{
             {"off, whatever it serves", R"({"key":"k","type":"bool","off":true,"serve":{"value":true}})", red},
             {"a rollout that reached everyone", R"({"key":"k","type":"bool","serve":{"value":true,)" + done + "}}", green},
             {"a rollout with a step ahead", R"({"key":"k","type":"bool","serve":{"value":true,)" + ahead + "}}", amber},
             {"a paused rollout", R"({"key":"k","type":"bool","serve":{"value":true,"pausedAt":"2025-03-05T00:00:00Z",)" + done + "}}",
              amber},
             {"a step without its moment", R"({"key":"k","type":"bool","serve":{"value":true,"steps":[{"percent":100}]}})", amber},
             {"an empty step list", R"({"key":"k","type":"bool","serve":{"value":true,"steps":[]}})", amber},
             {"half the users", R"({"key":"k","type":"bool","serve":{"value":true,"percent":50}})", amber},
             {"false to everyone", R"({"key":"k","type":"bool","serve":{"value":false,"percent":100}})", dim},
             {"true to everyone", R"({"key":"k","type":"bool","serve":{"value":true}})", green},
             {"its own default", R"({"key":"k","type":"string","serve":{"value":"blue"},"default":"blue"})", dim},
             {"another than its default", R"({"key":"k","type":"string","serve":{"value":"blue"},"default":"red"})", green},
             {"1 and 1.0 read alike", R"({"key":"k","type":"number","serve":{"value":1},"default":1.0})", dim},
             {"text 1 isn't the number 1", R"({"key":"k","type":"number","serve":{"value":1},"default":"1"})", green},
             {"TestFlight plays no part",
              R"({"key":"k","type":"bool","serve":{"value":true},"testFlight":{"value":false,"percent":5}})", green},
         }) {
        EXPECT_EQ(TextStyle::forTerminal(MorvuKitText::dot(flag(c.json), on, now)), c.mark) << c.what;
    }
    // Without styling the marks are bare: a filled dot for off and a hollow one for a false
    // serving.
    EXPECT_EQ(MorvuKitText::dot(flag(R"({"key":"k","type":"bool","off":true,"serve":{"value":true}})"), TextStyle{}, now),
              "\u25CF");
    EXPECT_EQ(MorvuKitText::dot(flag(R"({"key":"k","type":"bool","serve":{"value":false}})"), TextStyle{}, now), "\u25CB");
}

TEST(KitTextDay, TheLocalDayWithTheYearOnlyWhenItDiffers) {
    // Sets the user's zone, so the day is taken in Los Angeles time.
    test::UserZone zone("America/Los_Angeles");
    EXPECT_EQ(MorvuKitText::day(at("2025-03-06T07:00:00Z"), now), "Mar 5") << "still the 5th in Los Angeles";
    // Two years from now, so the year is added.
    EXPECT_EQ(MorvuKitText::day(at("2027-03-05T20:00:00Z"), now), "Mar 5, 2027");
    // In UTC the moment is already 2026, but in Los Angeles it is still 2025, the year of the
    // reference moment, so no year is shown.
    EXPECT_EQ(MorvuKitText::day(at("2026-01-01T05:00:00Z"), at("2025-06-01T12:00:00Z")), "Dec 31")
        << "the year is the local one";
}

} // namespace KitTextTests
