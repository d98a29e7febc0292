// The done lines of the flag changes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Format/JSONValue.h"
#include "MorvuCLI/Kit/FlagDoneText.h"
#include "support/Moments.h"
#include "support/UserZone.h"

namespace FlagDoneTextTests {

using namespace morvu;

namespace {

using morvu::test::am;
using morvu::test::at;
using morvu::test::pm;

} // namespace

TEST(FlagDoneText, FlagMade) {
    struct Case {
        std::optional<std::string> type;
        std::optional<JSONValue> defaultValue;
        std::string serves, hint;
    };
    // A flag with no type or with bool type serves off until it is set, even with a default of
    // true, and its Next hint is on. Other types show their default as compact JSON, or its
    // default when there is none, and hint with an ellipsis.
    for (const auto& c : std::vector<Case>{
             {std::nullopt, std::nullopt, "off", "on"},
             {"bool", JSONValue::boolean(true), "off", "on"},
             {"number", JSONValue::number(3), "3", "\u2026"},
             {"string", JSONValue::string("3"), "\"3\"", "\u2026"},
             {"string", std::nullopt, "its default", "\u2026"},
             {"json", JSONValue::object({{"a", JSONValue::number(1)}}), "{\"a\":1}", "\u2026"},
         }) {
        EXPECT_EQ(MorvuKitText::flagMade("newCheckout", c.type, c.defaultValue),
                  "\u2713 Made newCheckout: " + c.serves + " for everyone until you set it.\nNext: morvu kit flags set newCheckout " +
                      c.hint + " --testflight")
            << c.type.value_or("no type");
    }
    // A key with a space is quoted in the Next command only, not in the Made line.
    EXPECT_EQ(MorvuKitText::flagMade("dark mode", std::nullopt, std::nullopt),
              "\u2713 Made dark mode: off for everyone until you set it.\nNext: morvu kit flags set 'dark mode' on --testflight");
}

TEST(FlagDoneText, FlagSet) {
    // The last argument picks the TestFlight wording. A percent adds the share of users, a string
    // value is quoted and numbers are grouped. No value in TestFlight means it serves as the store
    // does.
    EXPECT_EQ(MorvuKitText::flagSet("k", JSONValue::boolean(true), std::nullopt, false), "\u2713 Set k on the App Store to on.");
    EXPECT_EQ(MorvuKitText::flagSet("k", JSONValue::boolean(true), 25, false),
              "\u2713 Set k on the App Store to on for 25% of users.");
    EXPECT_EQ(MorvuKitText::flagSet("k", JSONValue::string("red"), std::nullopt, true), "\u2713 Set k to \"red\" in TestFlight.");
    EXPECT_EQ(MorvuKitText::flagSet("k", std::nullopt, std::nullopt, true),
              "\u2713 Set k in TestFlight to serve as the App Store does.");
    EXPECT_EQ(MorvuKitText::flagSet("k", JSONValue::number(12500), std::nullopt, false),
              "\u2713 Set k on the App Store to 12,500.");
}

TEST(FlagDoneText, StepEvery) {
    struct Case {
        double days;
        const char* text;
    };
    // Whole days give days, with "a" for exactly one; otherwise hours, and below one hour,
    // minutes, never fewer than one. Only an exact unit reads as "a" or "an": 0.0416666666666667
    // days is 1.0000000000000008 hours, which shows as 1 hour. 0.01 days is 14.4 minutes, shown as
    // 14, and 0.0001 days, 8.64 seconds, shows as 1 minute.
    for (const auto& c : std::vector<Case>{
             {1, "a step a day"},
             {2, "a step every 2 days"},
             {0.5, "a step every 12 hours"},
             {1.0 / 24, "a step an hour"},
             {1.5, "a step every 36 hours"},
             {2.5, "a step every 60 hours"},
             {0.0416666666666667, "a step every 1 hour"},
             {0.01, "a step every 14 minutes"},
             {0.0001, "a step every 1 minute"},
         }) {
        EXPECT_EQ(MorvuKitText::stepEvery(c.days), c.text) << c.days;
    }
}

TEST(FlagDoneText, RolloutStarted) {
    test::UserZone zone("America/Los_Angeles");
    const Moment start = at("2025-03-05T17:00:00Z"); // Wednesday, 9 AM in Los Angeles
    const std::string pause = ".\nNext: morvu kit flags pause newCheckout";
    struct Case {
        std::vector<std::int64_t> shares;
        double every;
        std::string head;
    };
    // The last step falls (shares − 1) × every days after the start, and that distance picks the
    // form: 6 hours on shows a time only, 1 or 1.5 days show a weekday and a time, 2 or 5 days
    // show a month and a day. A last share under 100 is named in place of everyone. A single
    // share, or none, gives only the current share, 0% when there is none.
    for (const auto& c : std::vector<Case>{
             {{1, 5, 10, 25, 50, 100}, 1, "1% now, a step a day, everyone by Mar 10"},
             {{50}, 1, "50% now"},
             {{100}, 3, "100% now"},
             {{}, 1, "0% now"},
             {{1, 100}, 1.5, "1% now, a step every 36 hours, everyone by Thu " + pm("9:00")},
             {{10, 100}, 1, "10% now, a step a day, everyone by Thu " + am("9:00")},
             {{1, 100}, 0.25, "1% now, a step every 6 hours, everyone by " + pm("3:00")},
             {{1, 100}, 2, "1% now, a step every 2 days, everyone by Mar 7"},
             {{5, 20}, 1, "5% now, a step a day, 20% by Thu " + am("9:00")},
             {{100, 50}, 1, "100% now, a step a day, 50% by Thu " + am("9:00")},
         }) {
        EXPECT_EQ(MorvuKitText::rolloutStarted("newCheckout", c.shares, c.every, start),
                  "\u2713 Started rolling out newCheckout: " + c.head + pause)
            << c.head;
    }
    // When the last step falls in the next calendar year, the year is added to the month and day.
    EXPECT_EQ(MorvuKitText::rolloutStarted("k", {1, 100}, 2, at("2025-12-30T20:00:00Z")),
              "\u2713 Started rolling out k: 1% now, a step every 2 days, everyone by Jan 1, 2026.\nNext: morvu kit flags pause k");
}

} // namespace FlagDoneTextTests
