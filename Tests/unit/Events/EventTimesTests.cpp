/*
 * Checks how Format::eventDates and Format::eventDays describe a schedule's start and end in a
 * given zone. A same-day span names its day once, and the zone decides which days a span covers. A
 * year appears only for days outside the year of now, and the zone abbreviation shown is the one
 * in force at the end. A schedule missing its start or end gives a fixed phrase and no days.
 */
#include <gtest/gtest.h>

#include <memory>

#include <unicode/timezone.h>

#include "MorvuCLI/Events/EventTimes.h"
#include "support/Moments.h"

namespace EventTimesTests {

namespace Format = morvu::Format;
using Moment = morvu::Clock::Moment;

namespace {

using morvu::test::at;
using morvu::test::am;
using morvu::test::pm;
using morvu::test::zone;

// Builds a schedule with only its start and end set; either may be absent.
morvu::EventSchedule span(std::optional<Moment> start, std::optional<Moment> end) {
    morvu::EventSchedule s;
    s.eventStart = start;
    s.eventEnd = end;
    return s;
}

// Wednesday 5 March 2025, 3:42 PM in Los Angeles.
const Moment now = at("2025-03-05T23:42:00Z");
const auto losAngeles = zone("America/Los_Angeles");
const auto utc = zone("Etc/UTC");

} // namespace

TEST(EventTimes, SameDaySpanNamesTheDayOnce) {
    auto s = span(at("2025-03-05T23:00:00Z"), at("2025-03-06T01:00:00Z")); // 3 PM to 5 PM in Los Angeles
    EXPECT_EQ(Format::eventDates(s, *losAngeles, now), "Wed, Mar 5, " + pm("3:00") + " to " + pm("5:00") + " PST");
    EXPECT_EQ(Format::eventDays(s, *losAngeles, now), "Mar 5");
}

TEST(EventTimes, SpanAcrossMidnightDependsOnTheZone) {
    // 07:00 UTC less eight hours is 23:00 the day before in Los Angeles, so in that zone the span
    // crosses midnight.
    auto s = span(at("2025-03-06T07:00:00Z"), at("2025-03-06T09:00:00Z")); // 11 PM to 1 AM in Los Angeles
    EXPECT_EQ(Format::eventDates(s, *losAngeles, now),
              "Wed, Mar 5, " + pm("11:00") + " to Thu, Mar 6, " + am("1:00") + " PST");
    EXPECT_EQ(Format::eventDays(s, *losAngeles, now), "Mar 5 \u2013 Mar 6");
    // the same span is one morning in UTC
    EXPECT_EQ(Format::eventDates(s, *utc, now), "Thu, Mar 6, " + am("7:00") + " to " + am("9:00") + " UTC");
    EXPECT_EQ(Format::eventDays(s, *utc, now), "Mar 6");
}

TEST(EventTimes, SpanIntoNextYear) {
    auto s = span(at("2025-12-30T18:00:00Z"), at("2026-01-02T18:00:00Z"));
    // Both days are in a year other than that of now, yet only the last one carries the year.
    EXPECT_EQ(Format::eventDays(s, *losAngeles, now), "Dec 30 \u2013 Jan 2, 2026");
    EXPECT_EQ(Format::eventDates(s, *losAngeles, now),
              "Tue, Dec 30, " + am("10:00") + " to Fri, Jan 2, 2026, " + am("10:00") + " PST");
    // a one-day event in another year carries its year
    auto later = span(at("2026-01-02T18:00:00Z"), at("2026-01-02T20:00:00Z"));
    EXPECT_EQ(Format::eventDays(later, *losAngeles, now), "Jan 2, 2026");
}

TEST(EventTimes, SpanNamesTheZoneOfItsEnd) {
    // summer time starts in Los Angeles on 9 March 2025
    auto s = span(at("2025-03-08T18:00:00Z"), at("2025-03-10T17:00:00Z"));
    // The start, 18:00 UTC, is 10:00 PST. The end, 17:00 UTC, is 10:00 PDT, and only the end's
    // abbreviation is printed.
    EXPECT_EQ(Format::eventDates(s, *losAngeles, now),
              "Sat, Mar 8, " + am("10:00") + " to Mon, Mar 10, " + am("10:00") + " PDT");
}

TEST(EventTimes, MissingDates) {
    // A missing start, a missing end, and both missing each give the "no dates yet" phrase from
    // eventDates and no days from eventDays.
    for (const auto& s : {span(at("2025-03-05T23:00:00Z"), std::nullopt), span(std::nullopt, at("2025-03-05T23:00:00Z")),
                          span(std::nullopt, std::nullopt)}) {
        EXPECT_EQ(Format::eventDates(s, *losAngeles, now), "no dates yet");
        EXPECT_EQ(Format::eventDays(s, *losAngeles, now), std::nullopt);
    }
}

} // namespace EventTimesTests
