/*
 * Checks day, clock, zone-name and full-moment texts rendered in an ICU zone passed explicitly,
 * measured against a fixed now. A day shows its year only when its year in that zone differs from
 * now's year. Expected clock texts come from the am and pm helpers, so the separator before the
 * marker matches the formatter's. Zone names are the en_US short name where one exists and a GMT
 * offset otherwise.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <unicode/timezone.h>

#include "MorvuCLI/Format/ZonedMoments.h"
#include "support/Moments.h"

namespace ZonedMomentsTests {

namespace Format = morvu::Format;
using Moment = morvu::Clock::Moment;

namespace {

using morvu::test::at;
using morvu::test::am;
using morvu::test::pm;
using morvu::test::zone;

// Wednesday 5 March 2025, 3:42 PM in Los Angeles.
const Moment now = at("2025-03-05T23:42:00Z");
// Each zone is looked up once by id and dereferenced at every call.
const auto losAngeles = zone("America/Los_Angeles");
const auto berlin = zone("Europe/Berlin");
const auto utc = zone("Etc/UTC");

} // namespace

TEST(ZonedMoments, DayShowsTheYearOnlyOutsideThePresentYear) {
    EXPECT_EQ(Format::dayIn(now, *losAngeles, now), "Wed, Mar 5");
    EXPECT_EQ(Format::dayIn(at("2025-12-30T20:00:00Z"), *losAngeles, now), "Tue, Dec 30");
    EXPECT_EQ(Format::dayIn(at("2026-01-02T20:00:00Z"), *losAngeles, now), "Fri, Jan 2, 2026");
    EXPECT_EQ(Format::dayIn(at("2024-06-01T20:00:00Z"), *losAngeles, now), "Sat, Jun 1, 2024");
    // New Year's Eve evening in Los Angeles is already the next year in UTC: the zone decides.
    const Moment eve = at("2026-01-01T05:00:00Z");
    // 05:00Z on 1 January 2026 is 21:00 on 31 December in Los Angeles, the same year as now, so no
    // year is shown. In UTC it is already 2026, so the year appears.
    EXPECT_EQ(Format::dayIn(eve, *losAngeles, now), "Wed, Dec 31");
    EXPECT_EQ(Format::dayIn(eve, *utc, now), "Thu, Jan 1, 2026");
}

TEST(ZonedMoments, ClockInTheZone) {
    EXPECT_EQ(Format::clockIn(now, *losAngeles), pm("3:42"));
    // Berlin is at UTC+1 in March, so 23:42Z is 00:42 the next day, written 12:42 AM.
    EXPECT_EQ(Format::clockIn(now, *berlin), am("12:42"));
    EXPECT_EQ(Format::clockIn(at("2025-03-05T09:05:00Z"), *utc), am("9:05"));
}

TEST(ZonedMoments, ZoneNames) {
    const Moment january = at("2025-01-15T20:00:00Z"), july = at("2025-07-15T20:00:00Z");
    struct Case {
        const char* id;
        Moment moment;
        const char* name;
    };
    for (const auto& c : std::vector<Case>{
             {"America/Los_Angeles", january, "PST"},
             {"America/Los_Angeles", july, "PDT"},
             // en_US has no abbreviation for Central European time: the GMT offset stands in.
             {"Europe/Berlin", january, "GMT+1"},
             {"Europe/Berlin", july, "GMT+2"},
             {"Etc/UTC", july, "UTC"},
             {"UTC", january, "UTC"},
             // at GMT, but not named for UTC: its own short name
             {"Europe/London", january, "GMT"},
             {"Atlantic/Reykjavik", july, "GMT"},
             {"Asia/Kolkata", july, "GMT+5:30"},
         }) {
        EXPECT_EQ(Format::zoneName(c.moment, *zone(c.id), now), c.name) << c.id;
    }
}

TEST(ZonedMoments, MomentInFullFollowsDaylightSaving) {
    // 19:00Z in July is noon PDT (UTC-7) and 21:00 in Berlin (UTC+2). In January Los Angeles is at
    // UTC-8, so 20:00Z is noon PST. The 2026 moment shows its year, set off by a comma before the
    // clock.
    EXPECT_EQ(Format::momentIn(at("2025-07-04T19:00:00Z"), *losAngeles, now), "Fri, Jul 4, " + pm("12:00") + " PDT");
    EXPECT_EQ(Format::momentIn(at("2025-01-15T20:00:00Z"), *losAngeles, now), "Wed, Jan 15, " + pm("12:00") + " PST");
    EXPECT_EQ(Format::momentIn(at("2025-07-04T19:00:00Z"), *berlin, now), "Fri, Jul 4, " + pm("9:00") + " GMT+2");
    EXPECT_EQ(Format::momentIn(at("2026-01-15T09:30:00Z"), *utc, now), "Thu, Jan 15, 2026, " + am("9:30") + " UTC");
}

} // namespace ZonedMomentsTests
