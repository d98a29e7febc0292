/*
 * Checks the number, count, bytes and percent formatters against fixed texts, with one table of
 * cases per rule and each failure printed with its input. The cases sit where each rule turns:
 * grouping at both ends of the 64-bit range, the singular word at exactly one, the byte unit
 * chosen before the figure is rounded, and percent rounding, which breaks ties differently from
 * byte rounding.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

#include "MorvuCLI/Format/Format.h"

namespace NumbersTests {

namespace Format = morvu::Format;

// The two int64 extremes are here because the smallest value has no positive counterpart of the
// same type, so its digits cannot be taken from a negated copy.
TEST(FormatNumber, GroupsByThrees) {
    struct Case {
        std::int64_t n;
        const char* text;
    };
    for (auto c : std::initializer_list<Case>{
             {0, "0"},
             {999, "999"},
             {1000, "1,000"},
             {-999, "-999"},
             {-1234, "-1,234"},
             {1234567, "1,234,567"},
             {100000, "100,000"},
             {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
             {std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807"},
         }) {
        EXPECT_EQ(Format::number(c.n), c.text) << c.n;
    }
}

TEST(FormatCount, SingularOnlyForExactlyOne) {
    EXPECT_EQ(Format::count(1, "app", "apps"), "1 app");
    EXPECT_EQ(Format::count(0, "app", "apps"), "0 apps");
    EXPECT_EQ(Format::count(2, "app", "apps"), "2 apps");
    // Minus one takes the plural: only the value 1 itself picks the singular word.
    EXPECT_EQ(Format::count(-1, "app", "apps"), "-1 apps");
    // The count goes through the same grouping as number, so 1000 shows as 1,000.
    EXPECT_EQ(Format::count(1000, "country", "countries"), "1,000 countries");
}

TEST(FormatBytes, ThresholdsComeBeforeRounding) {
    struct Case {
        std::int64_t n;
        const char* text;
    };
    // The unit is chosen on the raw size and the figure is rounded afterwards: 1,048,575 bytes is
    // under one MiB, so it stays in KB, and 1,048,575 / 1024 is about 1,023.999, which rounds to
    // "1,024 KB" rather than turning into "1 MB".
    for (auto c : std::initializer_list<Case>{
             {0, "0 KB"},
             {511, "0 KB"},
             {512, "1 KB"}, // half a KB rounds away from zero
             {1536, "2 KB"},
             {-512, "-1 KB"},
             {1'048'575, "1,024 KB"},
             {1'048'576, "1 MB"},
             {1'572'864, "2 MB"},   // 1.5 MiB
             {2'621'440, "3 MB"},   // 2.5 MiB: away from zero, not to even
             {1'073'217'536, "1,024 MB"}, // 1,023.5 MiB
             {1'073'741'823, "1,024 MB"},
             {1'073'741'824, "1.0 GB"},
             {1'610'612'736, "1.5 GB"},
         }) {
        EXPECT_EQ(Format::bytes(c.n), c.text) << c.n;
    }
}

TEST(FormatBytes, GigabytesReadAsCFormatsThem) {
    // The GB figure is exactly what "%.1f" makes of the double, whatever the locale.
    for (std::int64_t n : {std::int64_t{1'073'741'824} * 5 / 4, std::int64_t{1'073'741'824} * 1023,
                           std::int64_t{3'650'722'201}, std::numeric_limits<std::int64_t>::max()}) {
        char expected[64];
        // Expected text is made by snprintf from the same double, n / 1,048,576 / 1024, so the
        // test follows the C library's rounding, including at int64 max where the double is no
        // longer exact.
        std::snprintf(expected, sizeof expected, "%.1f GB", static_cast<double>(n) / 1'048'576.0 / 1024);
        EXPECT_EQ(Format::bytes(n), expected) << n;
    }
}

TEST(FormatPercent, WholeAndHalfToEven) {
    struct Case {
        double x;
        const char* text;
    };
    // Rounding is half to even on the value times 100: 0.125 gives 12.5 and so 12, 0.005 gives 0.5
    // and so 0, and 0.015 gives 1.5 and so 2. Bytes instead round 2.5 MiB up to 3.
    for (auto c : std::initializer_list<Case>{
             {0.6, "60%"},
             {0, "0%"},
             {1.234, "123%"},
             {0.125, "12%"},
             {0.135, "14%"},
             {0.005, "0%"},
             {0.015, "2%"},
             {12.345, "1,234%"},
             {-0.5, "-50%"},
         }) {
        EXPECT_EQ(Format::percent(c.x), c.text) << c.x;
    }
}

} // namespace NumbersTests
