/*
 * Checks EventSettings, which holds the options a user gives for an event and turns them into a
 * request body, a refusal message and a list of changes for people. Words are mapped to the
 * service's values. Times without an offset are read in the settings' time zone and sent in UTC.
 * refusal() reports the first wrong option in a fixed order, and body() and changes() carry only
 * what was given.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Events/EventSettings.h"
#include "support/Moments.h"

namespace morvu::EventSettingsTests {

// Stockholm is at UTC+1 in November, which the worked times below depend on.
EventSettings inStockholm() {
    EventSettings settings;
    settings.timeZone = "Europe/Stockholm";
    return settings;
}

TEST(EventSettings, WordsAreSentAsTheServiceWritesThem) {
    EventSettings settings = inStockholm();
    settings.badge = "Live Event";
    settings.purpose = "New Users";
    settings.priority = "HIGH";
    settings.deepLink = "myapp://event";
    settings.primaryLanguage = "en-US";
    settings.regions = std::vector<std::string>{"eu", "se"};
    // A date alone means the start of that day for --starts and its end for --ends, so the same
    // date in both passes. 00:00 in Stockholm is 2026-11-19T23:00Z, 23:59 is 22:59Z, and 9am on
    // the 14th is 08:00Z.
    settings.starts = "2026-11-20";
    settings.ends = "2026-11-20";
    settings.promoteFrom = "2026-11-14 9am";
    EXPECT_EQ(settings.refusal(), std::nullopt);
    EXPECT_EQ(JsonText::body(settings.body("Winter Climb")),
              R"({"name":"Winter Climb","badge":"liveevent","deepLink":"myapp://event","purpose":"attractnewusers",)"
              R"("priority":"high","primaryLocale":"en-US","publishStart":"2026-11-14T08:00:00Z",)"
              R"("eventStart":"2026-11-19T23:00:00Z","eventEnd":"2026-11-20T22:59:00Z","regions":["eu","se"]})");
}

TEST(EventSettings, OnlyWhatWasGivenIsSent) {
    EventSettings settings;
    // With nothing set, the body is empty and an absent name is left out.
    EXPECT_EQ(JsonText::body(settings.body(std::nullopt)), "{}");
    EXPECT_FALSE(settings.givesAny());
    settings.timeZone = "UTC";
    EXPECT_FALSE(settings.givesAny()) << "a zone alone changes nothing";
    settings.priority = "HIGH";
    EXPECT_TRUE(settings.givesAny());
    EXPECT_EQ(JsonText::body(settings.body(std::nullopt)), R"({"priority":"high"})");
    settings.purpose = "attractnewusers";
    // A purpose already given as the service's value passes through unchanged.
    EXPECT_EQ(settings.body(std::nullopt)["purpose"], "attractnewusers");
}

TEST(EventSettings, RefusalsComeInTheirOrder) {
    struct Case {
        std::function<void(EventSettings&)> given;
        std::string refusal;
    } cases[] = {
        {[](EventSettings& s) { s.badge = "live"; },
         "--badge is live-event, premiere, challenge, competition, new-season, major-update, special-event."},
        {[](EventSettings& s) { s.purpose = "fans"; }, "--purpose is everyone, new-users, active-users, lapsed-users."},
        {[](EventSettings& s) { s.priority = "urgent"; }, "--priority is high or normal."},
        {[](EventSettings& s) { s.deepLink = "example.com/event"; },
         "--deep-link is a link: https://example.com/event, or the app's own (myapp://event)."},
        {[](EventSettings& s) { s.ends = "2026-13-01"; },
         "--ends 2026-13-01: a day and a time: 2026-11-20 16:00, or 2026-11-20 4pm."},
        {[](EventSettings& s) { s.promoteFrom = "soon"; },
         "--promote-from soon: a day and a time: 2026-11-20 16:00, or 2026-11-20 4pm."},
        {[](EventSettings& s) {
             // 16:00 and 4pm are the same moment, so an equal end is refused just as an earlier
             // one is.
             s.starts = "2026-11-20 16:00";
             s.ends = "2026-11-20 4pm";
         },
         "--ends is after --starts."},
        {[](EventSettings& s) {
             s.starts = "2026-11-20 16:00";
             s.ends = "2026-11-20 15:59";
         },
         "--ends is after --starts."},
        // Several wrong: the first in the order wins.
        {[](EventSettings& s) {
             // These two cases give two wrong options at once to show which is reported: the badge
             // before the end time, and --starts before --ends.
             s.ends = "nope";
             s.badge = "live";
         },
         "--badge is live-event, premiere, challenge, competition, new-season, major-update, special-event."},
        {[](EventSettings& s) {
             s.ends = "nope";
             s.starts = "never";
         },
         "--starts never: a day and a time: 2026-11-20 16:00, or 2026-11-20 4pm."},
    };
    for (const auto& c : cases) {
        EventSettings settings = inStockholm();
        c.given(settings);
        EXPECT_EQ(settings.refusal(), c.refusal);
    }
}

TEST(EventSettings, AnOffsetOfItsOwnWinsOverTheZone) {
    EventSettings settings;
    settings.timeZone = "America/New_York";
    settings.starts = "2026-11-20T16:00+01:00";
    // 16:00 at +01:00 is 15:00Z; the New York zone would give a different moment, so the written
    // offset is what counts.
    EXPECT_EQ(settings.body(std::nullopt)["eventStart"], "2026-11-20T15:00:00Z");
}

TEST(EventSettings, TimeZones) {
    EventSettings settings;
    // Having no zone is not a refusal, and a zone name is accepted in lower case.
    EXPECT_EQ(settings.zoneRefusal(), std::nullopt);
    settings.timeZone = "cet";
    EXPECT_EQ(settings.zoneRefusal(), std::nullopt);
    settings.timeZone = "Mars/Base";
    EXPECT_EQ(settings.zoneRefusal(),
              "--time-zone Mars/Base isn't a time zone: Europe/Stockholm, America/New_York, CET or UTC.");
}

TEST(EventSettings, Links) {
    // A link needs a scheme that starts with a letter, followed by letters, digits, +, . or -, and
    // then a colon. The // is optional, and %20 is allowed but %zz is not. Spaces, control
    // characters and an empty link are refused.
    for (const char* link : {"myapp://event", "https://example.com/event?id=1#top", "myapp:event", "x+y.z-w://a%20b"})
        EXPECT_TRUE(isEventLink(link)) << link;
    for (const char* link : {"example.com/event", "://event", "1app://x", "my app://x", "https://a b", "https://x/%zz",
                             "https://x/\x01", ""})
        EXPECT_FALSE(isEventLink(link)) << link;
}

TEST(EventSettings, ChangesInTheirFixedOrder) {
    EventSettings settings = inStockholm();
    settings.regions = std::vector<std::string>{"eu", "se"};
    settings.priority = "HIGH";
    settings.badge = "live-event";
    settings.purpose = "everyone";
    std::vector<std::string> said;
    // The changes come out in a fixed order, not the order the options were set: name, badge,
    // audience, priority, countries.
    for (const auto& change : settings.changes("Summit Week", test::at("2026-11-01T00:00:00Z")))
        said.push_back(change.what + " to " + change.to);
    // Service values are shown as words, such as live event and everyone, and two regions are
    // joined with and.
    EXPECT_EQ(said, (std::vector<std::string>{"reference name to Summit Week", "badge to live event",
                                              "audience to everyone", "priority to high", "countries to eu and SE"}));
}

TEST(EventSettings, AnEndOfDayIsShownAtItsTimeInTheZone) {
    EventSettings settings = inStockholm();
    settings.ends = "2026-11-20";
    auto changes = settings.changes(std::nullopt, test::at("2026-11-01T00:00:00Z"));
    ASSERT_EQ(changes.size(), 1U);
    EXPECT_EQ(changes[0].what, "end");
    // The end of the date is shown as 11:59 pm in Stockholm, labelled GMT+1.
    EXPECT_EQ(changes[0].to, "Fri, Nov 20, " + test::pm("11:59") + " GMT+1");
}

} // namespace morvu::EventSettingsTests
