/*
 * Checks the status page that StatusText::lines builds from a decoded status answer, an optional
 * list of store versions, a limit on listed chart ranks, a style and a fixed moment. The
 * StatusPage fixture pins the time zone and the ICU default locale for each test and restores the
 * locale afterwards, so times, weekday names and separators come out the same everywhere. page
 * turns style marks into terminal escapes, and the B, D, G and A helpers build the same escapes
 * for expected lines. Most tests change one part of a shared sample answer and compare the whole
 * page or a slice of it.
 */
#include <gtest/gtest.h>

#include <unicode/locid.h>

#include "MorvuCLI/Apps/StatusText.h"
#include "support/UserZone.h"

namespace morvu::StatusTextTests {
namespace {

using Lines = std::vector<std::string>;

// Wednesday 5 March 2025, 3:42 PM in Los Angeles.
const Clock::Moment now = IsoDate::parse("2025-03-05T23:42:00Z").value();

// Each helper wraps s in an ANSI SGR sequence and its reset: bold (1) and dim (2) both end with
// 22, and green (32) and yellow (33) end with 39.
std::string B(const std::string& s) { return "\x1b[1m" + s + "\x1b[22m"; }
std::string D(const std::string& s) { return "\x1b[2m" + s + "\x1b[22m"; }
std::string G(const std::string& s) { return "\x1b[32m" + s + "\x1b[39m"; }
std::string A(const std::string& s) { return "\x1b[33m" + s + "\x1b[39m"; }

// The zone and locale of the user pinned for each test.
class StatusPage : public ::testing::Test {
protected:
    // Saves the current default so the destructor can restore it; en_US gives a comma for
    // thousands and a point for decimals.
    StatusPage() : locale_(icu::Locale::getDefault()) {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale("en_US"), status);
    }
    // Restoring here keeps a locale set inside a test, as in the German one, from leaking into
    // later tests.
    ~StatusPage() override {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(locale_, status);
    }

    // Times are set against now (23:42Z on 5 March): the release 3 days before, the iOS build 2
    // hours before, and the macOS build exactly one day before, which reads "yesterday".
    static Json status() {
        return Json::parse(R"({
          "app": {"id": 1234567890, "name": "Koala Notes", "bundleId": "com.example.koala", "version": "2.0",
                  "versionReleasedAt": "2025-03-02T23:42:00Z", "appReview": [], "waitingRelease": []},
          "ranks": [
            {"storefront": "us", "chart": "Productivity", "rank": 3, "weekAgo": 7, "platform": "iphone"},
            {"storefront": "de", "chart": "Productivity", "rank": 12, "weekAgo": 10, "platform": "ipad"},
            {"storefront": "gb", "chart": "Top Free", "rank": 40, "new": true, "platform": "iphone"},
            {"storefront": "fr", "chart": "Productivity", "rank": 55, "platform": "iphone"}],
          "charts": 4, "countries": 4,
          "rating": {"average": 4.46, "count": 1234, "countries": 12},
          "unreadReviews": 3, "reviews": 1520,
          "builds": [
            {"platform": "ios", "version": "2.1", "number": "45", "uploadedAt": "2025-03-05T21:42:00Z", "state": "testing"},
            {"platform": "macos", "number": "44", "uploadedAt": "2025-03-04T23:42:00Z"}],
          "testers": 25})");
    }

    // versionId is made from platform and number; update lets more add keys or override the
    // defaults.
    static Json version(const char* platform, const char* number, const char* state, Json more = Json::object()) {
        Json v{{"versionId", std::string(platform) + "-" + number}, {"platform", platform}, {"version", number},
               {"state", state}, {"texts", Json::array()}};
        v.update(more);
        return v;
    }

    // One list feeds every version group. The second live iOS and the rejected tvOS version show
    // how rows are left out.
    static std::vector<StoreVersion> versions() {
        return decodeValue<std::vector<StoreVersion>>(Json::array({
            version("ios", "2.0", "readyforsale",
                    {{"live", true}, {"build", {{"buildId", "b40"}, {"number", "40"}}}, {"phased", {{"state", "active"}}}}),
            version("ios", "1.9", "readyforsale", {{"live", true}, {"editable", true}}), // a second live iOS: dropped
            version("macos", "2.0", "readyforsale", {{"live", true}}),
            version("ios", "2.1", "pendingdeveloperrelease",
                    {{"build", {{"buildId", "b45"}, {"number", "45"}}}, {"releaseType", "manual"}}),
            version("macos", "2.1", "waitingforreview",
                    {{"inReview", true}, {"releaseType", "afterapproval"}, {"build", {{"buildId", "b44"}, {"number", "44"}}}}),
            version("ios", "2.2", "prepareforsubmission",
                    {{"editable", true}, {"releaseType", "scheduled"}, {"earliestReleaseDate", "2025-03-07T17:00:00Z"}}),
            version("tvos", "1.0", "rejected"), // neither editable nor in review: not shown
        }));
    }

    // The page as the terminal gets it: the marks of our styles as their escape sequences.
    static Lines page(const Json& answer, const std::optional<std::vector<StoreVersion>>& list, std::int64_t ranks = 10,
                      bool styled = false) {
        Lines lines = StatusText::lines(decodeValue<AppStatus>(answer), list, ranks, TextStyle{styled}, now);
        // With styled false no marks are added, so the lines come out as plain text.
        for (auto& line : lines) line = TextStyle::forTerminal(line);
        return lines;
    }

private:
    // Pins the user's zone for each test, so now is Wednesday 3:42 PM local time.
    test::UserZone zone_{"America/Los_Angeles"};
    icu::Locale locale_;
};

// en_US times from ICU put a narrow no-break space (U+202F) before AM and PM.
const std::string pm = "\u202FPM", am = "\u202FAM";
// The header gap changes with the page's contents: 45 spaces here, 8, 3 and 2 in later tests.
const std::string gap45(45, ' ');

TEST_F(StatusPage, FullPagePlain) {
    // Rank changes are weekAgo minus rank: 7 − 3 gives ▲4 and 10 − 12 gives ▼2. A new entry reads
    // NEW, and one with no weekAgo reads –. The average 4.46 shows as 4.5, and 17:00Z on 7 March
    // is Fri 9:00 AM in Los Angeles.
    Lines expected{
        "Koala Notes" + gap45 + "com.example.koala · 1234567890",
        "",
        "On the App Store",
        "  ● iOS    2.0  (40)  released 3 days ago, phased release under way",
        "  ● macOS  2.0",
        "",
        "With App Review",
        "  ● iOS    2.1  (45)  approved, waiting for you to release it",
        "  ● macOS  2.1  (44)  waiting for review                             out once approved",
        "  Release it with morvu release now --platform ios.",
        "",
        "Being prepared",
        "  ○ iOS    2.2        being prepared                                 out Fri 9:00" + am,
        "",
        "TestFlight",
        "  ◌ iOS    2.1  (45)  ready to test, uploaded 2 hours ago",
        "  ◌ macOS       (44)  uploaded yesterday",
        "    25 testers",
        "",
        "Rating    4.5★ from 1,234 ratings in 12 countries",
        "Reviews   3 unread of 1,520",
        "",
        "Charts    4 in 4 countries",
        "  #3   ▲4   US  Productivity",
        "  #12  ▼2   DE  Productivity, iPad",
        "  #40  NEW  GB  Top Free",
        "  #55  –    FR  Productivity",
    };
    EXPECT_EQ(page(status(), versions()), expected);
}

TEST_F(StatusPage, FullPageStyled) {
    Lines expected{
        B("Koala Notes") + gap45 + D("com.example.koala · 1234567890"),
        "",
        B("On the App Store"),
        "  " + G("●") + " iOS    2.0  " + D("(40)") + "  released 3 days ago, phased release under way",
        "  " + G("●") + " macOS  2.0",
        "",
        B("With App Review"),
        "  " + G("●") + " iOS    2.1  " + D("(45)") + "  approved, waiting for you to release it",
        "  " + A("●") + " macOS  2.1  " + D("(44)") + "  waiting for review                             " +
            D("out once approved"),
        D("  Release it with morvu release now --platform ios."),
        "",
        B("Being prepared"),
        "  " + D("○") + " iOS    2.2        being prepared                                 " + D("out Fri 9:00" + am),
        "",
        B("TestFlight"),
        "  " + D("◌") + " iOS    2.1  " + D("(45)") + "  ready to test, uploaded 2 hours ago",
        "  " + D("◌") + " macOS       " + D("(44)") + "  uploaded yesterday",
        "    25 testers",
        "",
        D("Rating") + "    4.5★ from 1,234 ratings in 12 countries",
        D("Reviews") + "   " + B("3 unread") + " of 1,520",
        "",
        D("Charts") + "    4 in 4 countries",
        "  #3   " + G("▲4 ") + "  US  Productivity",
        "  #12  " + A("▼2 ") + "  DE  Productivity, iPad",
        "  #40  " + B("NEW") + "  GB  Top Free",
        "  #55  " + D("–  ") + "  FR  Productivity",
    };
    auto lines = page(status(), versions(), 10, true);
    EXPECT_EQ(lines, expected);
    // Styles never change what is seen, and no line ends in a space.
    auto plain = page(status(), versions());
    ASSERT_EQ(lines.size(), plain.size());
    // The styled page must equal the plain one once marks are stripped, and no line may end in a
    // space.
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(TextStyle::plain(lines[i]), plain[i]);
        EXPECT_FALSE(!lines[i].empty() && lines[i].back() == ' ') << i;
    }
}

TEST_F(StatusPage, RanksBeyondTheLimitAreCounted) {
    // Only two ranks are listed and the other 4 − 2 = 2 are counted. Without NEW among them the
    // change column narrows from 3 to 2, so "▲4  US" loses a space.
    auto lines = page(status(), versions(), 2);
    EXPECT_EQ(Lines(lines.end() - 5, lines.end()),
              (Lines{"", "Charts    4 in 4 countries", "  #3   ▲4  US  Productivity", "  #12  ▼2  DE  Productivity, iPad",
                     "  …and 2 more (--ranks)"}));
    // With none listed, the summary and the count still make a group of their own.
    lines = page(status(), versions(), 0);
    // A limit of 0 lists none and counts all four.
    EXPECT_EQ(Lines(lines.end() - 4, lines.end()),
              (Lines{"Reviews   3 unread of 1,520", "", "Charts    4 in 4 countries", "  …and 4 more (--ranks)"}));
}

// The figures and charts of a page with nothing else on it.
Lines figuresOnly(Json answer) {
    // Dropping builds, testers and the app version leaves only the header and the figures; no
    // store versions are given.
    answer["builds"] = nullptr;
    answer["testers"] = nullptr;
    answer["app"].erase("version");
    return StatusText::lines(decodeValue<AppStatus>(answer), std::nullopt, 10, TextStyle{}, now);
}

TEST_F(StatusPage, ChartsLinesAndFigures) {
    Json answer = status();
    answer["ranks"] = Json::array();
    // Singular forms: "1 rating", "1 country", "1, all read" when nothing is unread, and 5 shown
    // as "5.0".
    answer["rating"] = {{"average", 5}, {"count", 1}, {"countries", 1}};
    answer["unreadReviews"] = 0;
    answer["reviews"] = 1;
    // A summary with no ranks is one line, joined to the figures without a blank line.
    EXPECT_EQ(figuresOnly(answer), (Lines{"Koala Notes   com.example.koala · 1234567890", "",
                                          "Rating    5.0★ from 1 rating in 1 country", "Reviews   1, all read",
                                          "Charts    4 in 4 countries"}));

    // With no charts, "not in a top 100"; without a rating object there is no Rating line; zero
    // reviews read "none yet".
    answer["charts"] = 0;
    answer["reviews"] = 0;
    answer.erase("rating");
    EXPECT_EQ(figuresOnly(answer), (Lines{"Koala Notes   com.example.koala · 1234567890", "", "Reviews   none yet",
                                          "Charts    not in a top 100 right now"}));

    // Before launch, being out of the charts goes without saying.
    answer["app"]["preLaunch"] = true;
    EXPECT_EQ(figuresOnly(answer),
              (Lines{"Koala Notes  pre-launch   com.example.koala · 1234567890", "", "Reviews   none yet"}));
}

TEST_F(StatusPage, TheRatingIsWrittenTheUsersWay) {
    UErrorCode status = U_ZERO_ERROR;
    // Set after the fixture's constructor; the destructor puts the old locale back.
    icu::Locale::setDefault(icu::Locale("de_DE"), status);
    Json answer = StatusPage::status();
    auto lines = figuresOnly(answer);
    // Only the average follows the locale, 4,5, while the count keeps its comma, 1,234.
    EXPECT_EQ(lines.at(2), "Rating    4,5★ from 1,234 ratings in 12 countries");
}

TEST_F(StatusPage, WithoutStoreVersionsTheAppRecordSpeaks) {
    Json answer = status();
    answer["builds"] = Json::array();
    answer["testers"] = 0;
    // With no version list, the groups come from the app record. "since" is 2 hours before now,
    // and releasesAt 17:00Z on 6 March reads Thu 9:00 AM. Zero testers is still shown.
    answer["app"]["appReview"] = {
        {{"platform", "ios"}, {"version", "2.1"}, {"number", "45"}, {"state", "waiting"}, {"since", "2025-03-05T21:42:00Z"}}};
    answer["app"]["waitingRelease"] = {{{"platform", "macos"}, {"version", "2.0"}},
                                      {{"platform", "ios"}, {"version", "1.9"}, {"releasesAt", "2025-03-06T17:00:00Z"}}};
    auto lines = page(answer, std::nullopt);
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 13),
              (Lines{"Koala Notes" + std::string(8, ' ') + "com.example.koala · 1234567890",
                     "",
                     "On the App Store",
                     "  2.0, released 3 days ago",
                     "",
                     "With App Review",
                     "  iOS 2.1 (45) waiting for review for 2 hours",
                     "  macOS 2.0 ready to release",
                     "  iOS 1.9 releases Thu 9:00" + am,
                     "",
                     "TestFlight",
                     "    0 testers",
                     ""}));
}

TEST_F(StatusPage, NoVersionGroupsWhenNothingIsKeptOrKnown) {
    Json answer = status();
    answer["app"].erase("version");
    // Nothing known about the versions: the page opens with TestFlight.
    EXPECT_EQ(page(answer, std::nullopt).at(2), "TestFlight");
    // Versions at hand but none kept: no groups, and no fallback either.
    auto rejected = decodeValue<std::vector<StoreVersion>>(Json::array({version("ios", "1.0", "rejected")}));
    answer["app"]["version"] = "2.0";
    // A list whose versions are all left out gives no groups, and the app's version is not used in
    // their place.
    EXPECT_EQ(page(answer, rejected).at(2), "TestFlight");
}

TEST_F(StatusPage, VersionRowRules) {
    Json answer = status();
    answer["builds"] = nullptr;
    answer["testers"] = nullptr;
    // A complete phased release is mentioned only for a version not yet live; a build with no
    // number shows "(?)".
    auto list = decodeValue<std::vector<StoreVersion>>(Json::array({
        // a live version with its phased release complete says nothing of it
        version("ios", "2.0", "readyforsale", {{"live", true}, {"phased", {{"state", "complete"}}}}),
        // a version not live tells its phased release in any state; a build without a number reads "?"
        version("macos", "2.0", "pendingapplerelease", {{"phased", {{"state", "complete"}}}, {"build", {{"buildId", "x"}}}}),
        version("ios", "2.1", "pendingdeveloperrelease", {{"inReview", true}}),
        version("macos", "2.1", "pendingdeveloperrelease"),
        version("ios", "2.2", "developerrejected", {{"editable", true}, {"releaseType", "manual"}}),
        version("ios", "2.3", "metadatarejected", {{"inReview", true}}),
    }));
    auto lines = page(answer, list, 10, true);
    EXPECT_EQ(Lines(lines.begin() + 2, lines.begin() + 13),
              (Lines{B("On the App Store"),
                     "  " + G("●") + " iOS    2.0  " + "     released 3 days ago",
                     "",
                     B("With App Review"),
                     "  " + G("●") + " macOS  2.0  " + D("(?)") + "  approved, waiting for its release date, phased release complete",
                     "  " + G("●") + " iOS    2.1       approved, waiting for you to release it",
                     "  " + G("●") + " macOS  2.1       approved, waiting for you to release it",
                     std::string("  \x1b[31m●\x1b[39m") + " iOS    2.3       rejected by App Review for its listing",
                     D("  Release it with morvu release now --platform ios."),
                     "",
                     B("Being prepared")}));
    // A version taken back and set to manual release shows "you release it" at the far right.
    EXPECT_EQ(lines.at(13), "  " + D("○") + " iOS    2.2       taken back from App Review" + std::string(39, ' ') +
                                D("you release it"));
}

// A long app name pushes the id right, but at least three spaces still separate them.
TEST_F(StatusPage, HeaderKeepsThreeSpacesOnANarrowPage) {
    Json answer = status();
    answer["builds"] = nullptr;
    answer["testers"] = nullptr;
    answer["charts"] = 0;
    answer.erase("rating");
    answer["unreadReviews"] = 0;
    answer["reviews"] = 0;
    answer["app"].erase("version");
    answer["app"]["name"] = "Koala Notes for Teams and Families";
    auto lines = page(answer, std::nullopt, 10, true);
    EXPECT_EQ(lines.at(0), B("Koala Notes for Teams and Families") + "   " + D("com.example.koala · 1234567890"));
    EXPECT_EQ(lines.at(3), D("Charts") + "    not in a top 100 right now");
}

} // namespace
} // namespace morvu::StatusTextTests
