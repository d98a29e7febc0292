/*
 * Checks the one-line texts Format builds for a version in review, a version waiting for release,
 * and a weekly chart move, each rendered against the fixed moment now. Tests that print clock
 * times run in the Los Angeles fixture, where now is 3:42 PM.
 */
#include <gtest/gtest.h>

#include "MorvuCLI/Apps/AppStates.h"
#include "support/Moments.h"
#include "support/UserZone.h"

namespace morvu::AppStatesTests {
namespace {

using namespace std::chrono_literals;
using Moment = Clock::Moment;

using morvu::test::at;

// Wednesday 5 March 2025, 3:42 PM in Los Angeles.
const Moment now = at("2025-03-05T23:42:00Z");

// The zone member lives as long as each test, so release times print in Los Angeles time.
class AppStatesInLosAngeles : public ::testing::Test {
    test::UserZone zone_{"America/Los_Angeles"};
};

TEST_F(AppStatesInLosAngeles, ReviewLineWaitsAtLeastAMinute) {
    // Durations print in their largest whole unit: 20 seconds reads as 1 minute, and 5 hours 10
    // minutes as 5 hours. "accepted" switches to "ago", and without a build number the parenthesis
    // is left out.
    ReviewingVersion v{"ios", "2.1", "45", "waiting", now - 20s};
    EXPECT_EQ(Format::review(v, now), "iOS 2.1 (45) waiting for review for 1 minute");
    v.since = now + 5min; // a clock ahead of ours still reads as a minute, never as nothing
    EXPECT_EQ(Format::review(v, now), "iOS 2.1 (45) waiting for review for 1 minute");
    v.state = "inreview";
    v.since = now - 5h - 10min;
    EXPECT_EQ(Format::review(v, now), "iOS 2.1 (45) in review for 5 hours");
    v.state = "accepted";
    v.number.reset();
    v.since = now - 3 * 24h;
    EXPECT_EQ(Format::review(v, now), "iOS 2.1 accepted 3 days ago");
}

TEST_F(AppStatesInLosAngeles, ReleaseLine) {
    EXPECT_EQ(Format::release(ReleaseWaiting{"macos", "2.0", std::nullopt}, now), "macOS 2.0 ready to release");
    // now + 2h is 01:42 UTC the next day, which is 5:42 PM in Los Angeles, printed with a narrow
    // no-break space before PM. Platform words print as iOS and macOS.
    EXPECT_EQ(Format::release(ReleaseWaiting{"ios", "2.0", now + 2h}, now), "iOS 2.0 releases 5:42\u202FPM");
}

TEST_F(AppStatesInLosAngeles, ServiceWordsLoseTheirControlCharacters) {
    const std::string probe = "\x1b]0;owned\x07\x1b[2Jx";
    ReviewingVersion v{probe, probe, probe, probe, now - 3 * 24h};
    // Escape and BEL bytes are stripped from every field the service supplies, and an unknown
    // state word is printed as it is.
    EXPECT_EQ(Format::review(v, now), "]0;owned[2Jx ]0;owned[2Jx (]0;owned[2Jx) ]0;owned[2Jx 3 days ago");
    EXPECT_EQ(Format::release(ReleaseWaiting{probe, probe, std::nullopt}, now), "]0;owned[2Jx ]0;owned[2Jx ready to release");
}

TEST(AppStatesChange, WeeklyMove) {
    auto rank = [](std::int64_t now, std::optional<std::int64_t> weekAgo, bool isNew) {
        Rank r;
        r.rank = now;
        r.weekAgo = weekAgo;
        r.isNew = isNew;
        return Format::change(r);
    };
    // isNew outranks the numbers. A lower rank than a week ago is a rise, so 10 → 3 gives ▲7, and
    // a missing weekAgo gives an empty string.
    EXPECT_EQ(rank(3, 10, true), "NEW");
    EXPECT_EQ(rank(3, 10, false), "▲7");
    EXPECT_EQ(rank(10, 3, false), "▼7");
    EXPECT_EQ(rank(5, 5, false), "=");
    EXPECT_EQ(rank(5, std::nullopt, false), "");
    EXPECT_EQ(rank(1200, 5, false), "▼1195"); // plain digits, no grouping
    // numbers at the ends of the range give the exact gap instead of overflowing
    EXPECT_EQ(rank(INT64_MIN, INT64_MAX, false), "▲18446744073709551615");
}

} // namespace
} // namespace morvu::AppStatesTests
