/*
 * Checks the words and lines Format builds for platforms, versions, store, phased and build
 * states, release timing, review waits, weekly rank moves and text meant for display. Words
 * without a mapping come back unchanged rather than failing. Tests that print times use a fixture
 * that sets ICU's default time zone to Los Angeles and restores the previous one afterwards, so
 * weekdays and clock times don't depend on the machine. Each expectation pins the whole phrase,
 * spacing and symbols included.
 */
#include <gtest/gtest.h>

#include <memory>

#include <unicode/timezone.h>

#include "MorvuCLI/Format/States.h"

namespace morvu {
namespace {

using namespace std::chrono_literals;
using Moment = Clock::Moment;

// Because of value(), a literal that fails to parse throws instead of giving a moment.
Moment at(const char* iso) { return IsoDate::parse(iso).value(); }

// Wednesday 5 March 2025, 3:42 PM in Los Angeles.
const Moment now = at("2025-03-05T23:42:00Z");

class StatesInLosAngeles : public ::testing::Test {
protected:
    // createDefault returns a copy the fixture owns, and adoptDefault takes ownership of the new
    // zone.
    StatesInLosAngeles() : saved_(icu::TimeZone::createDefault()) {
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("America/Los_Angeles"));
    }
    // ICU takes ownership of the saved zone, so release() keeps the unique_ptr from deleting it as
    // well.
    ~StatesInLosAngeles() override { icu::TimeZone::adoptDefault(saved_.release()); }

private:
    std::unique_ptr<icu::TimeZone> saved_;
};

TEST(StatesWords, PlatformsAndUnknownWords) {
    EXPECT_EQ(Format::platform("ios"), "iOS");
    EXPECT_EQ(Format::platform("appletv"), "Apple TV");
    EXPECT_EQ(Format::platform("visionos"), "visionOS");
    // exact words only: anything else comes back as sent
    EXPECT_EQ(Format::platform("IOS"), "IOS");
    EXPECT_EQ(Format::platform("watchos"), "watchos");
}

TEST(StatesWords, VersionPhraseTakesThePartsItIsGiven) {
    // The build number goes in parentheses after the version. A missing part is dropped along with
    // its leading space.
    EXPECT_EQ(Format::version("ios", "1.2", "45"), "iOS 1.2 (45)");
    EXPECT_EQ(Format::version("ios", "1.2", std::nullopt), "iOS 1.2");
    EXPECT_EQ(Format::version("ios", std::nullopt, "45"), "iOS (45)");
    EXPECT_EQ(Format::version("macos", "2.0", std::nullopt), "macOS 2.0");
    EXPECT_EQ(Format::version("tvos", std::nullopt, std::nullopt), "tvOS");
    // present but empty still makes its part
    EXPECT_EQ(Format::version("ios", "", ""), "iOS  ()");
}

TEST(StatesWords, StoreStatesShareTheirPhrases) {
    struct Case {
        const char* word;
        const char* text;
    };
    // Several state words share one phrase. Words outside the table, and known words in another
    // case, come back unchanged.
    for (const auto& c : std::vector<Case>{
             {"prepareforsubmission", "being prepared"},
             {"readyforreview", "submitted"},
             {"pendingdeveloperrelease", "approved, waiting for you to release it"},
             {"accepted", "approved, on its way to the App Store"},
             {"processingforappstore", "approved, on its way to the App Store"},
             {"processingfordistribution", "approved, on its way to the App Store"},
             {"readyforsale", "on the App Store"},
             {"readyfordistribution", "on the App Store"},
             {"metadatarejected", "rejected by App Review for its listing"},
             {"developerrejected", "taken back from App Review"},
             {"removedfromsale", "removed from sale"},
             {"developerremovedfromsale", "removed from sale"},
             {"pendingbinaryapproval", "pendingbinaryapproval"},
             {"developeractionneeded", "developeractionneeded"},
             {"ReadyForSale", "ReadyForSale"},
         })
        EXPECT_EQ(Format::storeState(c.word), c.text) << c.word;
}

TEST(StatesWords, PhasedAndBuildStates) {
    EXPECT_EQ(Format::phased("inactive"), "released in phases");
    EXPECT_EQ(Format::phased("active"), "phased release under way");
    EXPECT_EQ(Format::phased("complete"), "phased release complete");
    EXPECT_EQ(Format::phased("halted"), "phased release halted");
    EXPECT_EQ(Format::buildState("testing"), "ready to test");
    EXPECT_EQ(Format::buildState("waitingforreview"), "waiting for Beta App Review");
    EXPECT_EQ(Format::buildState("processing"), "processing");
}

TEST_F(StatesInLosAngeles, GoesOutByReleaseType) {
    std::optional<Moment> none;
    // With no release type the phrase is empty, and afterapproval ignores the date. Scheduled
    // without a date gives a general phrase. With a date it shows weekday and time in Los Angeles:
    // Wednesday 3:42 PM plus 24 h reads Thu 3:42 PM, with ICU's narrow no-break space before PM.
    // An unlisted type such as weekly gives nothing.
    EXPECT_EQ(Format::goesOut(std::nullopt, none, now), "");
    EXPECT_EQ(Format::goesOut("manual", none, now), "you release it");
    EXPECT_EQ(Format::goesOut("afterapproval", now + 48h, now), "out once approved");
    EXPECT_EQ(Format::goesOut("scheduled", none, now), "out on its day");
    EXPECT_EQ(Format::goesOut("scheduled", now + 24h, now), "out Thu 3:42\u202FPM");
    EXPECT_EQ(Format::goesOut("weekly", now, now), "");
}

TEST_F(StatesInLosAngeles, ReviewLineWaitsAtLeastAMinute) {
    // Sent 20 s ago still reads as 1 minute.
    ReviewingVersion v{"ios", "2.1", "45", "waiting", now - 20s};
    EXPECT_EQ(Format::review(v, now), "iOS 2.1 (45) waiting for review for 1 minute");
    v.since = now + 5min; // a clock ahead of ours still reads as a minute, never as nothing
    EXPECT_EQ(Format::review(v, now), "iOS 2.1 (45) waiting for review for 1 minute");
    v.state = "inreview";
    // 5 h 10 min shows as 5 hours, with the smaller unit dropped.
    v.since = now - 5h - 10min;
    EXPECT_EQ(Format::review(v, now), "iOS 2.1 (45) in review for 5 hours");
    v.state = "accepted";
    // Without a build number the parentheses go, and accepted reads as a past event with ago.
    v.number.reset();
    v.since = now - 3 * 24h;
    EXPECT_EQ(Format::review(v, now), "iOS 2.1 accepted 3 days ago");
}

TEST_F(StatesInLosAngeles, ReleaseLine) {
    EXPECT_EQ(Format::release(ReleaseWaiting{"macos", "2.0", std::nullopt}, now), "macOS 2.0 ready to release");
    // Two hours after 3:42 PM is 5:42 PM the same day, shown as a time with no weekday.
    EXPECT_EQ(Format::release(ReleaseWaiting{"ios", "2.0", now + 2h}, now), "iOS 2.0 releases 5:42\u202FPM");
}

TEST(StatesChange, WeeklyMove) {
    // Builds a Rank from the current and week-ago positions and returns its change text.
    auto rank = [](std::int64_t now, std::optional<std::int64_t> weekAgo, bool isNew) {
        Rank r;
        r.rank = now;
        r.weekAgo = weekAgo;
        r.isNew = isNew;
        return Format::change(r);
    };
    // isNew wins over any move. A smaller number than a week ago is a rise, so 10 to 3 is ▲7, and
    // without a week-ago rank the text is empty.
    EXPECT_EQ(rank(3, 10, true), "NEW");
    EXPECT_EQ(rank(3, 10, false), "▲7");
    EXPECT_EQ(rank(10, 3, false), "▼7");
    EXPECT_EQ(rank(5, 5, false), "=");
    EXPECT_EQ(rank(5, std::nullopt, false), "");
    EXPECT_EQ(rank(1200, 5, false), "▼1195"); // plain digits, no grouping
    // numbers at the ends of the range give the exact gap instead of overflowing
    EXPECT_EQ(rank(INT64_MIN, INT64_MAX, false), "▲18446744073709551615");
}

TEST(StatesShown, ControlCharactersAreRemoved) {
    // Only the ESC byte goes. The rest of the sequence stays as plain text and can no longer
    // colour the terminal.
    EXPECT_EQ(Format::shown("Koala\x1b[31m Notes"), "Koala[31m Notes");
    // Tab and newline survive, while CR and DEL are removed. The literal is split after \x7f so
    // the e isn't read as another hex digit, as with the 2 below.
    EXPECT_EQ(Format::shown("a\tb\nc\rd\x7f" "e"), "a\tb\ncde");
    EXPECT_EQ(Format::shown("x\xc2\x9b" "2Jy"), "x2Jy"); // C1 control sequence introducer
    EXPECT_EQ(Format::shown("Café ★"), "Café ★");
}

} // namespace
} // namespace morvu
