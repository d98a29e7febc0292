/*
 * Checks the parsers that turn user input into the store's words: StorePeriod::parse for
 * subscription periods, StorePeriod::parseDuration for offer durations, and StoreMode::parse for
 * offer modes. Letter case, hyphens, spaces and no-break spaces are ignored. Any other whitespace
 * makes the input fail. The period and duration parsers accept different sets of lengths.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "MorvuCLI/Store/Periods.h"

namespace morvu::PeriodsTests {

// nullopt in out means the parser must reject the input.
struct Case {
    const char* in;
    std::optional<std::string> out;
};

// Digit-plus-letter short forms and bare unit names, which mean one unit, are accepted. Only week,
// one, three and six months, and year pass here; "3d", "2w" and "12m" are refused.
TEST(StorePeriod, ReadsPeriodWordsAndShortForms) {
    for (auto c : std::initializer_list<Case>{
             {"1m", "onemonth"},
             {"One-Month", "onemonth"},
             {"1 y", "oneyear"},
             {"year", "oneyear"},
             {"WEEK", "oneweek"},
             {"6M", "sixmonths"},
             {"three months", "threemonths"},
             {"1\u00a0w", "oneweek"}, // a no-break space is a space too
             {"3d", std::nullopt},
             {"2w", std::nullopt},
             {"1\tm", std::nullopt},  // tabs and line breaks stay
             {"1m\n", std::nullopt},
             {"12m", std::nullopt},
             {"", std::nullopt},
         }) {
        EXPECT_EQ(StorePeriod::parse(c.in), c.out) << c.in;
    }
}

// Durations accept three days and two weeks, which periods refuse, but not four weeks or a single
// day.
TEST(StorePeriod, ReadsDurations) {
    for (auto c : std::initializer_list<Case>{
             {"3d", "threedays"},
             {"3-d", "threedays"},
             {"three days", "threedays"},
             {"2W", "twoweeks"},
             {"Two-Weeks", "twoweeks"},
             {"6m", "sixmonths"},
             {"1w", "oneweek"},
             {"4w", std::nullopt},
             {"1d", std::nullopt},
         }) {
        EXPECT_EQ(StorePeriod::parseDuration(c.in), c.out) << c.in;
    }
}

// After folding case, spaces and hyphens, the word must be a whole mode; "trial" alone is refused.
TEST(StoreMode, ReadsModeWords) {
    for (auto c : std::initializer_list<Case>{
             {"Free Trial", "freetrial"},
             {"pay-as-you-go", "payasyougo"},
             {"PAYUPFRONT", "payupfront"},
             {"trial", std::nullopt},
             {"", std::nullopt},
         }) {
        EXPECT_EQ(StoreMode::parse(c.in), c.out) << c.in;
    }
}

} // namespace morvu::PeriodsTests
