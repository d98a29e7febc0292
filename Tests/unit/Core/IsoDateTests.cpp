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

// A moment is read only where it can be written back: with a four-digit year, 0001 to 9999, in UTC.
TEST(IsoDate, MomentsOutsideTheYearsOneTo9999AreNotRead) {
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

} // namespace
} // namespace morvu::IsoDateTests
