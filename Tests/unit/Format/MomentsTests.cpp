/*
 * Tests the human-readable time texts in Format: a moment relative to now, an "ago" phrase,
 * calendar days given as YYYY-MM-DD, day ranges, and one-unit durations. Each case measures
 * against the fixed now below, and UserZone sets the user's time zone for the scope of one test.
 * The am and pm helpers build the expected clock text. The last test checks that calls from
 * several threads give the same text as a lone caller.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Format/Format.h"
#include "support/Moments.h"
#include "support/UserZone.h"

namespace MomentsTests {

namespace Format = morvu::Format;
using namespace std::chrono_literals;
using Moment = morvu::Clock::Moment;

using morvu::test::UserZone;

namespace {

using morvu::test::at;
using morvu::test::am;
using morvu::test::pm;

// Wednesday 5 March 2025, 3:42 PM in Los Angeles (PST; summer time starts on 9 March).
const Moment now = at("2025-03-05T23:42:00Z");

} // namespace

// Same local day shows only the time; within six days, the weekday and time; otherwise month, day
// and time. 518'399 s is one second short of six days, so it still shows a weekday, while 518'400
// s switches to a date. Five days ahead reads 4:42 because clocks move forward on 9 March.
TEST(FormatMoment, TimeTodayWeekdayWithinSixDaysElseMonthAndDay) {
    UserZone zone("America/Los_Angeles");
    struct Case {
        Moment moment;
        std::string text;
    };
    for (const auto& c : std::vector<Case>{
             {now, pm("3:42")},
             {at("2025-03-05T17:05:00Z"), am("9:05")},
             // still the 5th in Los Angeles, though the 6th in UTC
             {at("2025-03-06T07:59:00Z"), pm("11:59")},
             {at("2025-03-06T08:00:00Z"), "Thu " + am("12:00")},
             {now - 24h, "Tue " + pm("3:42")},
             {now - 518'399s, "Thu " + pm("3:42")},
             {now - 518'400s, "Feb 27, " + pm("3:42")},
             {now - 7 * 24h, "Feb 26, " + pm("3:42")},
             // five days ahead, after the change to summer time
             {now + 5 * 24h, "Mon " + pm("4:42")},
             {now + 518'400s, "Mar 11, " + pm("4:42")},
             {at("2024-03-05T23:42:00Z"), "Mar 5, " + pm("3:42")},
         }) {
        EXPECT_EQ(Format::moment(c.moment, now), c.text) << morvu::IsoDate::format(c.moment);
    }
}

// Berlin is one hour ahead of UTC here. 22:00Z is 11 PM on the 5th, a day before Berlin's now of
// 00:42 on the 6th, so it shows the weekday; 23:30Z is 00:30 on the 6th, so only the time shows.
TEST(FormatMoment, DaysAreTheUsersLocalDays) {
    UserZone zone("Europe/Berlin");
    // 11 PM on the 5th is no longer today in Berlin, where it is already 00:42 on the 6th.
    EXPECT_EQ(Format::moment(at("2025-03-05T22:00:00Z"), now), "Wed " + pm("11:00"));
    EXPECT_EQ(Format::moment(at("2025-03-05T23:30:00Z"), now), am("12:30"));
}

// The count is cut, not rounded, so 2 h 59 min still reads "2 hours". Anything under a second is
// "now". Past one day, the calendar names the unit: 27 hours back is "yesterday", 10 days is "last
// week", 40 days is "last month".
TEST(FormatAgo, LargestCalendarComponentNamesTheUnit) {
    UserZone zone("America/Los_Angeles");
    struct Case {
        Moment moment;
        const char* text;
    };
    for (const auto& c : std::vector<Case>{
             {now, "now"},
             {now - 900ms, "now"},
             {now - 30s, "30 seconds ago"},
             {now + 90s, "in 1 minute"},
             {now - 2h, "2 hours ago"},
             {now - 2h - 59min, "2 hours ago"},
             {now - 24h, "yesterday"},
             {now - 27h, "yesterday"},
             {now + 24h, "tomorrow"},
             {now + 3 * 24h, "in 3 days"},
             {now - 10 * 24h, "last week"},
             {now - 14 * 24h, "2 weeks ago"},
             {now - 40 * 24h, "last month"},
             {at("2025-07-05T22:42:00Z"), "in 4 months"},
             {at("2023-03-05T23:42:00Z"), "2 years ago"},
         }) {
        EXPECT_EQ(Format::ago(c.moment, now), c.text) << morvu::IsoDate::format(c.moment);
    }
}

// At 03:00Z on 1 January, Los Angeles is still on 31 December 2024, yet "2025-01-01" shows no year
// because the current year is taken in UTC.
TEST(FormatDay, UtcDayWithTheYearOnlyWhenNotTheCurrentOne) {
    EXPECT_EQ(Format::day("2025-03-05", now), "Mar 5");
    EXPECT_EQ(Format::day("2024-03-05", now), "Mar 5, 2024");
    EXPECT_EQ(Format::day("2026-12-31", now), "Dec 31, 2026");
    EXPECT_EQ(Format::payoutMonth("2025-03-01", now), "March");
    EXPECT_EQ(Format::payoutMonth("2024-11-01", now), "November 2024");
    // The current year is the one in UTC: in Los Angeles it is still 2024 here.
    Moment newYear = at("2025-01-01T03:00:00Z");
    EXPECT_EQ(Format::day("2025-01-01", newYear), "Jan 1");
    EXPECT_EQ(Format::day("2024-12-31", newYear), "Dec 31, 2024");
}

// These zones lie far east and far west of UTC; the day text must not shift with them.
TEST(FormatDay, SameDayInEveryZone) {
    for (const char* id : {"Pacific/Kiritimati", "Pacific/Pago_Pago", "Asia/Kolkata", "America/Los_Angeles"}) {
        UserZone zone(id);
        EXPECT_EQ(Format::day("2025-03-05", now), "Mar 5") << id;
        EXPECT_EQ(Format::day("2025-01-01", now), "Jan 1") << id;
        EXPECT_EQ(Format::payoutMonth("2025-03-01", now), "March") << id;
    }
}

// Wrong separators, missing or unpadded parts, an impossible date, a time suffix or a leading
// space all pass through unchanged. days still adds "from" around such text.
TEST(FormatDay, OtherTextComesBackUnchanged) {
    for (const char* text : {"", "2025/03/05", "2025-03", "2025-02-30", "2025-3-5", "2025-03-05T00:00:00Z",
                             " 2025-03-05", "soon"}) {
        EXPECT_EQ(Format::day(text, now), text);
        EXPECT_EQ(Format::payoutMonth(text, now), text);
    }
    EXPECT_EQ(Format::days("2025/03/05", std::nullopt, now), "from 2025/03/05");
}

TEST(FormatDays, FromAndOptionallyUntil) {
    EXPECT_EQ(Format::days("2025-03-05", std::nullopt, now), "from Mar 5");
    EXPECT_EQ(Format::days("2025-03-05", "2026-04-01", now), "from Mar 5 to Apr 1, 2026");
    EXPECT_EQ(Format::days("2025-03-05", "later", now), "from Mar 5 to later");
}

// The count is floored to one whole unit with a floor of one minute, so zero, negative values and
// INT64_MIN all read "1 minute", and 119 minutes reads "1 hour".
TEST(FormatDuration, OneUnitNeverUnderAMinute) {
    struct Case {
        std::string text;
        const char* expected;
    };
    for (const auto& c : std::vector<Case>{
             {Format::seconds(0), "1 minute"},
             {Format::seconds(59), "1 minute"},
             {Format::seconds(-3600), "1 minute"},
             {Format::minutes(0), "1 minute"},
             {Format::minutes(-5), "1 minute"},
             {Format::seconds(61), "1 minute"},
             {Format::minutes(45), "45 minutes"},
             {Format::seconds(3600), "1 hour"},
             {Format::minutes(60), "1 hour"},
             {Format::minutes(119), "1 hour"}, // cut to whole units, not rounded
             {Format::minutes(120), "2 hours"},
             {Format::minutes(1439), "23 hours"},
             {Format::minutes(3 * 1440), "3 days"},
             {Format::minutes(std::numeric_limits<std::int64_t>::min()), "1 minute"},
         }) {
        EXPECT_EQ(c.text, c.expected);
    }
    // The largest counts are clamped, not wrapped.
    EXPECT_EQ(Format::minutes(std::numeric_limits<std::int64_t>::max()), "106,751,991,167,300 days");
}

TEST(FormatMoment, SafeFromManyThreadsAtOnce) {
    // Date formatters are kept per thread and number formatters shared; every thread must get
    // the same texts as a lone caller.
    Moment earlier = now - 7 * 24h;
    // The expected texts are computed once, on this thread, before any worker starts.
    std::string moment = Format::moment(earlier, now), ago = Format::ago(earlier, now);
    std::string money = Format::money(morvu::Decimal::parse("1234.5").value(), "SEK", false);
    std::vector<std::thread> threads;
    // Atomic because all four workers may increment it at the same time.
    std::atomic<int> wrong{0};
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            for (int k = 0; k < 200; ++k) {
                if (Format::moment(earlier, now) != moment || Format::ago(earlier, now) != ago ||
                    Format::money(morvu::Decimal::parse("1234.5").value(), "SEK", false) != money ||
                    Format::day("2024-03-05", now) != "Mar 5, 2024")
                    ++wrong;
            }
        });
    // Joining every thread first ensures that all increments have happened before the count is
    // read.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong, 0);
}

} // namespace MomentsTests
