/*
 * Checks StoreDay::parse, which turns a user's day text into a YYYY-MM-DD string, or nullopt when
 * the text is not accepted. The words "soonest" and "tomorrow", in any letter case, name the first
 * calendar day that has not yet begun in any time zone. That day is worked out from the moment
 * passed in, or from Clock::now() in the one-argument form. A dated text must be a four-digit year
 * with two-digit month and day, and must name a real calendar day.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Store/Days.h"
#include "support/Moments.h"

namespace morvu::DaysTests {

namespace {

using morvu::test::at;

} // namespace

// The earliest zone is UTC+14, so day D+1 starts there at 10:00 UTC on D. At 04:00 UTC on the 13th
// it is 18:00 in UTC+14 and the 14th is still ahead. At 11:00 UTC it is already 01:00 on the 14th,
// so the answer moves on to the 15th. Surrounding spaces make the text fail; they are not trimmed.
TEST(StoreDay, SoonestIsTheFirstDayThatHasBegunNowhere) {
    struct Case {
        const char* text;
        Clock::Moment now;
        std::optional<std::string> out;
    };
    using std::chrono::milliseconds;
    for (const auto& c : std::initializer_list<Case>{
             {"soonest", at("2026-12-13T04:00:00Z"), "2026-12-14"},
             {"soonest", at("2026-12-13T11:00:00Z"), "2026-12-15"},
             {"Tomorrow", at("2026-12-13T04:00:00Z"), "2026-12-14"},
             {"SOONEST", at("2026-12-13T04:00:00Z"), "2026-12-14"},
             // The day turns at 10:00 UTC, when it is midnight in UTC+14.
             {"soonest", at("2026-12-13T10:00:00Z") - milliseconds(1), "2026-12-14"},
             {"soonest", at("2026-12-13T10:00:00Z"), "2026-12-15"},
             {"soonest", at("2026-12-31T10:00:00Z"), "2027-01-02"},
             {"soonest", at("2028-02-28T09:59:59Z"), "2028-02-29"},
             {"soonest", at("1969-12-31T23:00:00Z"), "1970-01-02"}, // before the epoch rounds down, not to zero
             {"soonest ", at("2026-12-13T04:00:00Z"), std::nullopt},
             {" tomorrow", at("2026-12-13T04:00:00Z"), std::nullopt},
         }) {
        // The moment is printed with the input, so a failing row shows which case broke.
        EXPECT_EQ(StoreDay::parse(c.text, c.now), c.out) << c.text << " at " << IsoDate::format(c.now);
    }
}

// 2000 and 2028 have a leap day but 2100 does not, since it is divisible by 100 and not by 400.
// For dated texts the moment plays no part.
TEST(StoreDay, TakesOnlyDaysThatExist) {
    auto now = at("2026-12-13T04:00:00Z");
    struct Case {
        const char* text;
        std::optional<std::string> out;
    };
    for (auto c : std::initializer_list<Case>{
             {"2026-11-02", "2026-11-02"},
             {"2001-01-01", "2001-01-01"}, // the past is the command's to judge
             {"2028-02-29", "2028-02-29"},
             {"2000-02-29", "2000-02-29"},
             {"2026-02-31", std::nullopt},
             {"2026-02-30", std::nullopt},
             {"2026-02-29", std::nullopt},
             {"2100-02-29", std::nullopt},
             {"2026-13-01", std::nullopt},
             {"2026-00-10", std::nullopt},
             {"2026-04-31", std::nullopt},
             {"2026-01-00", std::nullopt},
             {"2026-2-3", std::nullopt},
             {"2026/11/02", std::nullopt},
             {"2026-11-02T10:00", std::nullopt},
             {" 2026-11-02", std::nullopt},
             {"2026-11-0x", std::nullopt},
             {"+026-11-02", std::nullopt},
             {"", std::nullopt},
         }) {
        EXPECT_EQ(StoreDay::parse(c.text, now), c.out) << c.text;
    }
}

// This relies on Clock::ManualTime steering Clock::now() while it lives. A real clock would not
// move a whole day between the two parses.
TEST(StoreDay, ReadsNowFromTheOneClock) {
    Clock::ManualTime time;
    auto before = StoreDay::parse("soonest");
    EXPECT_EQ(before, StoreDay::parse("soonest", Clock::now()));
    time.advance(std::chrono::hours(24));
    auto after = StoreDay::parse("soonest");
    ASSERT_TRUE(before && after);
    EXPECT_LT(*before, *after); // days as YYYY-MM-DD sort as text
}

} // namespace morvu::DaysTests
