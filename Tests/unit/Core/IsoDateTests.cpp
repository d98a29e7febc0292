#include <gtest/gtest.h>

#include <string>

#include "MorvuCLI/Core/Json.h"

namespace morvu::IsoDateTests {
namespace {

TEST(IsoDate, EveryYearOfTheWireFormatKeepsItsPlace) {
    // Dates past 2262 and before 1677 are where nanosecond clocks wrap; "never" is often 9999.
    for (std::string text : {"0001-01-01T00:00:00Z", "1600-02-29T12:00:00Z", "1676-12-31T23:59:59Z",
                             "1970-01-01T00:00:00Z", "2026-12-14T09:30:05Z", "2262-04-12T00:00:00Z",
                             "2300-06-13T15:00:00Z", "9999-12-31T23:59:59Z"}) {
        auto moment = IsoDate::parse(text);
        ASSERT_TRUE(moment) << text;
        EXPECT_EQ(IsoDate::format(*moment), text);
    }
    auto early = IsoDate::parse("1600-01-01T00:00:00Z"), late = IsoDate::parse("9999-12-31T23:59:59Z");
    auto now = IsoDate::parse("2026-12-14T00:00:00Z");
    EXPECT_LT(*early, *now);
    EXPECT_GT(*late, *now);
}

TEST(IsoDate, OffsetsMoveToUtcAndMalformedTextIsRefused) {
    EXPECT_EQ(IsoDate::format(*IsoDate::parse("2025-01-31T10:30:00+01:00")), "2025-01-31T09:30:00Z");
    EXPECT_EQ(IsoDate::format(*IsoDate::parse("0001-01-01T00:30:00-01:00")), "0001-01-01T01:30:00Z");
    for (std::string bad : {"", "2025-01-31", "2025-01-31T09:30:00", "2025-01-31T09:30:00.5Z", "2025-02-29T00:00:00Z",
                            "2025-13-01T00:00:00Z", "2025-01-31T24:00:00Z", "+2025-01-31T09:30:00Z",
                            "2025-01-31T09:30:00+1:00"})
        EXPECT_FALSE(IsoDate::parse(bad)) << bad;
}

// A moment is parsed only where it can be sent: with a four-digit year, 0001 to 9999, in UTC.
TEST(IsoDate, MomentsOutsideTheYearsOneTo9999AreNotParsed) {
    for (std::string text : {"0000-01-01T00:00:00Z", "0000-12-31T23:59:59Z", "0001-01-01T00:30:00+01:00",
                             "9999-12-31T23:30:00-01:00"})
        EXPECT_FALSE(IsoDate::parse(text)) << text;
    const auto first = *IsoDate::parse("0001-01-01T00:00:00Z");
    const auto last = *IsoDate::parse("9999-12-31T23:59:59Z");
    EXPECT_TRUE(IsoDate::fits(first));
    EXPECT_TRUE(IsoDate::fits(last + std::chrono::milliseconds(999)));
    EXPECT_FALSE(IsoDate::fits(first - std::chrono::milliseconds(1)));
    EXPECT_FALSE(IsoDate::fits(last + std::chrono::seconds(1)));
}

// Answers are read whole: every date of the wire's form is a moment, and each is written back
// as a date-time with a four-digit year that reads as the same moment.
TEST(IsoDate, AnswersReadEveryDateOfTheFormAndWriteItBackValid) {
    struct Case {
        const char* text;
        const char* written;
    } cases[] = {
        {"0000-01-01T00:00:00Z", "0000-01-01T00:00:00Z"},
        {"0000-02-29T12:00:00Z", "0000-02-29T12:00:00Z"}, // 0000 is a leap year, as 2000 is
        {"0001-01-01T00:30:00+01:00", "0000-12-31T23:30:00Z"},
        // An offset west of UTC carries these past 9999-12-31T23:59:59Z: the nearest whole hour
        // west brings the wall clock back into 9999, so the common case keeps its own text.
        {"9999-12-31T23:30:00-01:00", "9999-12-31T23:30:00-01:00"},
        {"9999-12-31T22:30:00-02:00", "9999-12-31T23:30:00-01:00"},
        {"9999-12-31T23:59:59-00:01", "9999-12-31T23:00:59-01:00"},
        {"9999-12-31T23:59:59-23:59", "9999-12-31T23:59:59-23:59"},
        {"9999-12-31T01:00:00-23:30", "9999-12-31T23:30:00-01:00"},
        // East of UTC, before 0000-01-01T00:00:00Z.
        {"0000-01-01T00:30:00+01:00", "0000-01-01T00:30:00+01:00"},
        {"0000-01-01T00:00:00+23:59", "0000-01-01T00:00:00+23:59"},
        {"0000-01-01T05:00:00+07:30", "0000-01-01T00:30:00+03:00"},
    };
    for (const auto& c : cases) {
        const auto moment = IsoDate::read(c.text);
        ASSERT_TRUE(moment) << c.text;
        EXPECT_FALSE(IsoDate::parse(c.text)) << c.text << " is no moment the tool sends";
        EXPECT_EQ(IsoDate::format(*moment), c.written) << c.text;
        EXPECT_EQ(IsoDate::read(c.written), moment) << c.written;
    }
    // What parses reads as the same moment, and the malformed is read by neither.
    EXPECT_EQ(IsoDate::read("2025-01-31T10:30:00+01:00"), IsoDate::parse("2025-01-31T10:30:00+01:00"));
    for (std::string bad : {"10000-01-01T00:00:00Z", "-0001-12-31T23:00:00Z", "9999-12-31T23:30:00-24:00",
                            "0000-01-01T00:00:00.000Z", "0000-02-30T00:00:00Z"})
        EXPECT_FALSE(IsoDate::read(bad)) << bad;
}

// No reading gives a moment farther out; the sales days rely on such a moment leaving the
// four-digit years when written.
TEST(IsoDate, MomentsFartherOutThanADayLeaveTheFourDigitYears) {
    const auto last = *IsoDate::read("9999-12-31T23:59:59Z");
    EXPECT_EQ(IsoDate::format(last + std::chrono::hours(24)), "10000-01-01T23:59:59Z");
    const auto first = *IsoDate::read("0000-01-01T00:00:00Z");
    EXPECT_EQ(IsoDate::format(first - std::chrono::hours(24) - std::chrono::seconds(1)), "-001-12-30T23:59:59Z");
}

} // namespace
} // namespace morvu::IsoDateTests
