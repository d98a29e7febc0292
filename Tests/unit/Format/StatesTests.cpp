/*
 * Checks the phrases built from the service's words: platform names, version labels, store, phased
 * and build states, and when a release goes out. It also checks Format::shown, which takes control
 * characters out of any text before it is printed. Unknown words come back as sent, minus their
 * controls, and a word placed inside a phrase has each tab and line break shown as one space.
 * shownTexts must clean a copy of a decoded model and leave the model itself as it was.
 */
#include <gtest/gtest.h>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Service/ChangeDetails.h"
#include "support/Moments.h"
#include "support/UserZone.h"

namespace morvu::StatesTests {
namespace {

using namespace std::chrono_literals;
using Moment = Clock::Moment;

using morvu::test::at;

// Wednesday 5 March 2025, 3:42 PM in Los Angeles.
const Moment now = at("2025-03-05T23:42:00Z");

// Each TEST_F on this fixture constructs a UserZone for Los Angeles as a member. The clock text in
// the goesOut case is read in that zone.
class StatesInLosAngeles : public ::testing::Test {
    test::UserZone zone_{"America/Los_Angeles"};
};

TEST(StatesWords, PlatformsAndUnknownWords) {
    EXPECT_EQ(Format::platform("ios"), "iOS");
    EXPECT_EQ(Format::platform("appletv"), "Apple TV");
    EXPECT_EQ(Format::platform("visionos"), "visionOS");
    // exact words only: anything else comes back as sent
    EXPECT_EQ(Format::platform("IOS"), "IOS");
    EXPECT_EQ(Format::platform("watchos"), "watchos");
}

// The platform is always shown. The version follows after a space and the build follows in
// parentheses, each only when it is given.
TEST(StatesWords, VersionPhraseTakesThePartsItIsGiven) {
    EXPECT_EQ(Format::version("ios", "1.2", "45"), "iOS 1.2 (45)");
    EXPECT_EQ(Format::version("ios", "1.2", std::nullopt), "iOS 1.2");
    EXPECT_EQ(Format::version("ios", std::nullopt, "45"), "iOS (45)");
    EXPECT_EQ(Format::version("macos", "2.0", std::nullopt), "macOS 2.0");
    EXPECT_EQ(Format::version("tvos", std::nullopt, std::nullopt), "tvOS");
    // present but empty still makes its part
    EXPECT_EQ(Format::version("ios", "", ""), "iOS  ()");
}

// Several service words share one phrase, and matching is case-sensitive: "ReadyForSale" is not
// "readyforsale", so it comes back unchanged, like the unlisted words.
TEST(StatesWords, StoreStatesShareTheirPhrases) {
    struct Case {
        const char* word;
        const char* text;
    };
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

// Every phased phrase except "inactive" is built around "phased release". "processing" reads the
// same as the word sent.
TEST(StatesWords, PhasedAndBuildStates) {
    EXPECT_EQ(Format::phased("inactive"), "released in phases");
    EXPECT_EQ(Format::phased("active"), "phased release under way");
    EXPECT_EQ(Format::phased("complete"), "phased release complete");
    EXPECT_EQ(Format::phased("halted"), "phased release halted");
    EXPECT_EQ(Format::buildState("testing"), "ready to test");
    EXPECT_EQ(Format::buildState("waitingforreview"), "waiting for Beta App Review");
    EXPECT_EQ(Format::buildState("processing"), "processing");
}

// The release type picks the text. Absent or unknown ("weekly") gives an empty string. "manual"
// and "afterapproval" are fixed phrases whatever the date. "scheduled" gives "out on its day"
// without a date, and the weekday and clock with one: now + 24h is Thursday 3:42 PM in Los
// Angeles, with a narrow no-break space before PM.
TEST_F(StatesInLosAngeles, GoesOutByReleaseType) {
    std::optional<Moment> none;
    EXPECT_EQ(Format::goesOut(std::nullopt, none, now), "");
    EXPECT_EQ(Format::goesOut("manual", none, now), "you release it");
    EXPECT_EQ(Format::goesOut("afterapproval", now + 48h, now), "out once approved");
    EXPECT_EQ(Format::goesOut("scheduled", none, now), "out on its day");
    EXPECT_EQ(Format::goesOut("scheduled", now + 24h, now), "out Thu 3:42\u202FPM");
    EXPECT_EQ(Format::goesOut("weekly", now, now), "");
}

// Only the control bytes go: after ESC is removed, the "[31m" that followed stays as plain text.
// Tab and line feed survive, DEL is dropped, the two-byte UTF-8 form of U+009B is removed whole,
// and non-ASCII letters are kept.
TEST(StatesShown, ControlCharactersAreRemoved) {
    EXPECT_EQ(Format::shown("Koala\x1b[31m Notes"), "Koala[31m Notes");
    EXPECT_EQ(Format::shown("a\tb\nc\x7f" "d"), "a\tb\ncd");
    EXPECT_EQ(Format::shown("x\xc2\x9b" "2Jy"), "x2Jy"); // C1 control sequence introducer
    EXPECT_EQ(Format::shown("Café ★"), "Café ★");
}

// A line break of any kind stays a break, as a line feed: none vanishes and runs two words together.
TEST(StatesShown, EveryLineBreakBecomesALineFeed) {
    // A CR LF pair is one break, not two. VT, FF, NEL, U+2028 and U+2029 each become a single line
    // feed.
    EXPECT_EQ(Format::shown("a\rb\r\nc\vd\fe\xc2\x85" "f\xe2\x80\xa8g\xe2\x80\xa9h\ni"), "a\nb\nc\nd\ne\nf\ng\nh\ni");
    EXPECT_EQ(Format::shown("\r\nx\r"), "\nx\n");
    EXPECT_EQ(Format::shown(""), "");
}

TEST(StatesShown, UnknownWordsArePassedOnWithoutControlCharacters) {
    // A retitling sequence, a clear-screen and a C1 introducer, as a hostile answer might send.
    const std::string probe = "x\x1b]0;owned\x07\x1b[2J\xc2\x9b" "1my";
    // The probe with ESC, BEL and the C1 introducer taken out, and every printable byte left in
    // place.
    const std::string bare = "x]0;owned[2J1my";
    struct Case {
        std::string got, want;
    };
    // Each word formatter cleans a word it does not know. version cleans all three of its parts,
    // and phased keeps its prefix before the cleaned word.
    for (const auto& c : std::vector<Case>{
             {Format::platform(probe), bare},
             {Format::storeState(probe), bare},
             {Format::buildState(probe), bare},
             {Format::phased(probe), "phased release " + bare},
             {Format::version(probe, probe, probe), bare + " " + bare + " (" + bare + ")"},
             // A word stands inside a phrase: each line break and tab shows as one space.
             {Format::storeState("a\tb\nc\rd\xe2\x80\xa8" "e"), "a b c d e"},
             {Format::version("ios\nNext:", "2.0", std::nullopt), "ios Next: 2.0"},
         }) {
        EXPECT_EQ(c.got, c.want);
    }
}

// shownTexts reaches into the nested ownPrices objects and the addedCountries list and cleans
// every string. Counts, decimals and an absent optional pass through unchanged.
TEST(StatesShown, EveryTextOfAModelNestedOrListed) {
    auto details = decodeFields<JobDetails>(JsonText::parse(R"({
        "productName": "Pro\u001b[2J", "storefront": "USA\u009b", "countries": 3,
        "ownPrices": [{"storefront": "\u001b]0;t\u0007FRA", "price": "1\u0007", "how": "given", "by": 2.5}],
        "addedCountries": ["DEU", "IT\u001bA"], "newCountries": "on"
    })"));
    auto safe = Format::shownTexts(details);
    EXPECT_EQ(safe.productName, "Pro[2J");
    EXPECT_EQ(safe.storefront, "USA");
    EXPECT_EQ(safe.countries, 3);
    ASSERT_EQ(safe.ownPrices->size(), 1u);
    EXPECT_EQ(safe.ownPrices->at(0).storefront, "]0;tFRA");
    EXPECT_EQ(safe.ownPrices->at(0).price, "1");
    EXPECT_EQ(safe.ownPrices->at(0).by, Decimal::parse("2.5"));
    EXPECT_EQ(safe.addedCountries, (std::vector<std::string>{"DEU", "ITA"}));
    EXPECT_EQ(safe.newCountries, "on");
    // A member absent from the answer stays absent in the cleaned copy.
    EXPECT_FALSE(safe.removedCountries);
    EXPECT_EQ(details.productName, "Pro\x1b[2J") << "the model itself keeps the text as sent";
}

} // namespace
} // namespace morvu::StatesTests
