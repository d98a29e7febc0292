#include <gtest/gtest.h>

#include <memory>

#include <unicode/timezone.h>

#include "MorvuCLI/Events/EventTimes.h"

namespace EventTimesTests {

namespace Format = morvu::Format;
using Moment = morvu::Clock::Moment;

namespace {

Moment at(const char* iso) { return morvu::IsoDate::parse(iso).value(); }

std::unique_ptr<icu::TimeZone> zone(const char* id) { return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone(id)); }

// ICU writes a narrow no-break space before AM and PM.
std::string t(const std::string& clock, const char* half) { return clock + "\u202F" + half; }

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
    EXPECT_EQ(Format::eventDates(s, *losAngeles, now), "Wed, Mar 5, " + t("3:00", "PM") + " to " + t("5:00", "PM") + " PST");
    EXPECT_EQ(Format::eventDays(s, *losAngeles, now), "Mar 5");
}

TEST(EventTimes, SpanAcrossMidnightDependsOnTheZone) {
    auto s = span(at("2025-03-06T07:00:00Z"), at("2025-03-06T09:00:00Z")); // 11 PM to 1 AM in Los Angeles
    EXPECT_EQ(Format::eventDates(s, *losAngeles, now),
              "Wed, Mar 5, " + t("11:00", "PM") + " to Thu, Mar 6, " + t("1:00", "AM") + " PST");
    EXPECT_EQ(Format::eventDays(s, *losAngeles, now), "Mar 5 \u2013 Mar 6");
    // the same span is one morning in UTC
    EXPECT_EQ(Format::eventDates(s, *utc, now), "Thu, Mar 6, " + t("7:00", "AM") + " to " + t("9:00", "AM") + " UTC");
    EXPECT_EQ(Format::eventDays(s, *utc, now), "Mar 6");
}

TEST(EventTimes, SpanIntoNextYear) {
    auto s = span(at("2025-12-30T18:00:00Z"), at("2026-01-02T18:00:00Z"));
    EXPECT_EQ(Format::eventDays(s, *losAngeles, now), "Dec 30 \u2013 Jan 2, 2026");
    EXPECT_EQ(Format::eventDates(s, *losAngeles, now),
              "Tue, Dec 30, " + t("10:00", "AM") + " to Fri, Jan 2, 2026, " + t("10:00", "AM") + " PST");
    // a one-day event in another year carries its year
    auto later = span(at("2026-01-02T18:00:00Z"), at("2026-01-02T20:00:00Z"));
    EXPECT_EQ(Format::eventDays(later, *losAngeles, now), "Jan 2, 2026");
}

TEST(EventTimes, SpanNamesTheZoneOfItsEnd) {
    // summer time starts in Los Angeles on 9 March 2025
    auto s = span(at("2025-03-08T18:00:00Z"), at("2025-03-10T17:00:00Z"));
    EXPECT_EQ(Format::eventDates(s, *losAngeles, now),
              "Sat, Mar 8, " + t("10:00", "AM") + " to Mon, Mar 10, " + t("10:00", "AM") + " PDT");
}

TEST(EventTimes, MissingDates) {
    for (const auto& s : {span(at("2025-03-05T23:00:00Z"), std::nullopt), span(std::nullopt, at("2025-03-05T23:00:00Z")),
                          span(std::nullopt, std::nullopt)}) {
        EXPECT_EQ(Format::eventDates(s, *losAngeles, now), "no dates yet");
        EXPECT_EQ(Format::eventDays(s, *losAngeles, now), std::nullopt);
    }
}

} // namespace EventTimesTests
