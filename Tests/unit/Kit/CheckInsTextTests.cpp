// The SDK's check-ins for people.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Kit/CheckInsText.h"
#include "MorvuCLI/Kit/Kit.h"
#include "support/Decoding.h"
#include "support/Moments.h"
#include "support/UserZone.h"

namespace CheckInsTextTests {

using namespace morvu;
using Lines = std::vector<std::string>;

namespace {

using morvu::test::at;
using morvu::test::read;

// Checks how MorvuKitText renders an app's check-ins, read from JSON into MorvuKitState, as five
// product rows: Updates, Experiments, Analytics, Purchases, Flags. Each row is a circle, a padded
// product name, the time since the last check-in measured against the fixed `now`, and a note.
// MorvuKitText::policies builds the Updates note from each platform's latest and minimum versions.
// With TextStyle{true}, the marks are turned into escape sequences by `terminal`.
const Moment now = at("2025-03-05T20:00:00Z");

// What the terminal gets of rendered lines: the marks of our styles as their escape sequences.
std::vector<std::string> terminal(std::vector<std::string> lines) {
    for (auto& line : lines) line = TextStyle::forTerminal(line);
    return lines;
}

// Wraps the app's JSON as the "app" member of a state and reads the whole state, so the app is
// decoded as it is inside MorvuKitState.
MorvuKitApp app(const std::string& json) { return read<MorvuKitState>(R"({"app":)" + json + "}").app; }

std::vector<UpdatePlatform> platforms(const std::string& json) { return app(R"({"experiments":[],"platforms":)" + json + "}").platforms; }

} // namespace

TEST(CheckInsText, AnAppThatNeverCheckedInStillGetsEveryProduct) {
    EXPECT_EQ(MorvuKitText::products(app(R"({"platforms":[],"experiments":[]})"), TextStyle{}, now),
              (Lines{"\u25CB Updates      never checked in",
                     "\u25CB Experiments  never checked in",
                     "\u25CB Analytics    never checked in",
                     "\u25CB Purchases    never checked in",
                     "\u25CB Flags        never checked in"}));
    const auto styled = terminal(MorvuKitText::products(app(R"({"platforms":[],"experiments":[]})"), TextStyle{true}, now));
    // A product that never checked in gets a hollow circle, dimmed with 2m and reset with 22m.
    EXPECT_EQ(styled[0], "\x1b[2m\u25CB\x1b[22m Updates      never checked in");
}

TEST(CheckInsText, CheckInsWithWhatEachReported) {
    // Fixes the user's time zone so that day words like "yesterday" and "last week" fall on the
    // same calendar days on any machine.
    test::UserZone zone("America/Los_Angeles");
    const auto lines = MorvuKitText::products(app(R"({
        "updatesCheckedAt":"2025-03-05T19:55:00Z", "experimentsCheckedAt":"2025-03-04T20:00:00Z",
        "analyticsCheckedAt":"2025-03-05T17:00:00Z", "flagsCheckedAt":"2025-02-20T20:00:00Z",
        "analyticsLevels":["basic","screens"], "expandedAnalytics":true, "realTimeAnalytics":null,
        "platforms":[{"platform":"iphone","latest":{"version":"2.1","releasedAt":"2025-03-01T00:00:00Z"},"minimumVersion":"2.0"}],
        "experiments":[{}, "x", null]})"),
                                              TextStyle{}, now);
    // Worked times: 19:55Z is 5 minutes before `now`. The Experiments count is the array's length,
    // 3, whatever its entries hold. A null realTimeAnalytics leaves real-time out of the note.
    EXPECT_EQ(lines, (Lines{"\u25CF Updates      checked in 5 minutes ago  iPhone latest 2.1, minimum 2.0",
                            "\u25CF Experiments  checked in yesterday      3 running",
                            "\u25CF Analytics    checked in 3 hours ago    basic and screens, expanded on",
                            "\u25CB Purchases    never checked in",
                            "\u25CF Flags        checked in last week"}));
    const auto styled = terminal(MorvuKitText::products(
        app(R"({"flagsCheckedAt":"2025-03-05T19:00:00Z","platforms":[],"experiments":[]})"), TextStyle{true}, now));
    // A product that checked in gets a green circle, set with 32m and reset with 39m.
    EXPECT_EQ(styled[4], "\x1b[32m\u25CF\x1b[39m Flags        checked in 1 hour ago");
}

TEST(CheckInsText, TheAnalyticsNoteAndTheRunningCount) {
    struct Case {
        std::string json;
        std::string note;
    };
    // Analytics checked in one minute before `now`, so only the note differs between cases. An
    // empty note adds no two-space gap.
    const std::string base = R"("analyticsCheckedAt":"2025-03-05T19:59:00Z","platforms":[])";
    for (const auto& c : std::vector<Case>{
             {R"("experiments":[],"analyticsLevels":["a","b","c"])", "a and b and c"},
             {R"("experiments":[],"expandedAnalytics":true,"realTimeAnalytics":true)", "expanded on, real-time on"},
             {R"("experiments":[])", ""},
         }) {
        const auto lines = MorvuKitText::products(app("{" + base + "," + c.json + "}"), TextStyle{}, now);
        const std::string row = "\u25CF Analytics    checked in 1 minute ago";
        EXPECT_EQ(lines[2], c.note.empty() ? row : row + "  " + c.note) << c.json;
    }
    Json many = Json::array();
    for (int i = 0; i < 1234; ++i) many.push_back(i);
    const auto lines = MorvuKitText::products(app(R"({"platforms":[],"experiments":)" + many.dump() + "}"), TextStyle{}, now);
    // The running count is printed with thousands separators, even when the product never checked
    // in.
    EXPECT_EQ(lines[1], "\u25CB Experiments  never checked in  1,234 running");
}

TEST(CheckInsText, PoliciesSayLatestOnce) {
    // Only the first platform that has a latest version says "latest". Platform keys are shown by
    // their display names. A platform with neither a latest nor a minimum version is left out.
    EXPECT_EQ(MorvuKitText::policies(platforms(R"([
        {"platform":"iphone","latest":{"version":"2.1","releasedAt":"2025-03-01T00:00:00Z"},"minimumVersion":"2.0"},
        {"platform":"mac","latest":{"version":"1.4","releasedAt":"2025-03-01T00:00:00Z"}},
        {"platform":"visionos","minimumVersion":"1.0"}])")),
              "iPhone latest 2.1, minimum 2.0; Mac 1.4; visionOS minimum 1.0");
    EXPECT_EQ(MorvuKitText::policies(platforms(R"([
        {"platform":"ios","minimumVersion":"1.0"},
        {"platform":"watchos"},
        {"platform":"macos","latest":{"version":"3.0","releasedAt":"2025-03-01T00:00:00Z"}}])")),
              "iOS minimum 1.0; macOS latest 3.0")
        << "the first platform with a latest version says it, even after one with a minimum only";
    EXPECT_EQ(MorvuKitText::policies(platforms(R"([{"platform":"ipad"}])")), "");
    EXPECT_EQ(MorvuKitText::policies({}), "");
}

} // namespace CheckInsTextTests
