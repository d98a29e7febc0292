/*
 * Tests how the service's JSON answers decode into App, AppList, AppStatus, Build and DoctorReport
 * through decodeValue, and that encoding the result and decoding it again gives the same JSON.
 * Each case edits one key of a known-good answer with with(). A value that should be refused must
 * throw DecodeError, even when only one app in a list is bad.
 */
#include <gtest/gtest.h>

#include "MorvuCLI/Apps/AppStatus.h"

namespace morvu::AppStatusModelTests {
namespace {

// Parses text and decodes it as T in one step.
template <class T> T read(const std::string& text) { return decodeValue<T>(Json::parse(text)); }

// A valid app that leaves out version, preLaunch, verified and versionReleasedAt, and whose
// waiting release has no releasesAt, so those optional fields start empty.
const std::string appJson = R"({"id":1234567890,"name":"Koala Notes","bundleId":"com.example.koala",
    "appReview":[{"platform":"ios","version":"2.1","number":"45","state":"inreview","since":"2025-03-05T15:42:00Z"}],
    "waitingRelease":[{"platform":"macos","version":"2.0"}]})";

// Parses text afresh, then sets key to value or erases the key when value is the discarded marker.
// Because it takes text, nested edits must dump() the inner result first.
Json with(const std::string& text, const std::string& key, Json value) {
    Json j = Json::parse(text);
    if (value.is_discarded())
        j.erase(key);
    else
        j[key] = std::move(value);
    return j;
}
// The marker that with() treats as "remove this key".
const Json drop = Json(Json::value_t::discarded);

TEST(AppModels, AnAppReadsItsListsAndFlags) {
    auto app = read<App>(appJson);
    EXPECT_EQ(app.id, 1234567890);
    EXPECT_EQ(app.bundleId, "com.example.koala");
    EXPECT_FALSE(app.version);
    EXPECT_FALSE(app.preLaunch);
    EXPECT_FALSE(app.verified);
    ASSERT_EQ(app.appReview.size(), 1u);
    EXPECT_EQ(app.appReview[0].state, "inreview");
    EXPECT_EQ(app.appReview[0].number, "45");
    EXPECT_EQ(IsoDate::format(app.appReview[0].since), "2025-03-05T15:42:00Z");
    ASSERT_EQ(app.waitingRelease.size(), 1u);
    EXPECT_FALSE(app.waitingRelease[0].releasesAt);

    // A null or absent flag reads as false, but any non-bool value, such as "yes" or 1, is
    // refused.
    EXPECT_FALSE(decodeValue<App>(with(appJson, "preLaunch", nullptr)).preLaunch);
    EXPECT_TRUE(decodeValue<App>(with(appJson, "preLaunch", true)).preLaunch);
    EXPECT_TRUE(decodeValue<App>(with(appJson, "verified", true)).verified);
    EXPECT_THROW(decodeValue<App>(with(appJson, "verified", "yes")), DecodeError);
    EXPECT_THROW(decodeValue<App>(with(appJson, "preLaunch", 1)), DecodeError);

    auto empty = decodeValue<App>(with(with(appJson, "appReview", Json::array()).dump(), "waitingRelease", Json::array()));
    EXPECT_TRUE(empty.appReview.empty());
    EXPECT_TRUE(empty.waitingRelease.empty());

    // Round trip: encoding, dumping and decoding again must reproduce the same JSON.
    EXPECT_EQ(read<App>(decodeValue<App>(with(appJson, "verified", true)).encode().dump()).encode(),
              decodeValue<App>(with(appJson, "verified", true)).encode());
}

TEST(AppModels, AnythingRequiredMissingOrWrongFailsTheWholeList) {
    struct Case {
        const char* what;
        Json app;
    };
    // IDs must be whole JSON numbers within signed 64 bits, dates need a zone and whole seconds, a
    // review needs since, and a release needs a platform.
    for (const auto& c : std::vector<Case>{
             {"no appReview", with(appJson, "appReview", drop)},
             {"no waitingRelease", with(appJson, "waitingRelease", drop)},
             {"null name", with(appJson, "name", nullptr)},
             {"no bundleId", with(appJson, "bundleId", drop)},
             {"fractional id", with(appJson, "id", 12.5)},
             {"id as text", with(appJson, "id", "1234567890")},
             {"id beyond 64 bits", with(appJson, "id", Json(18446744073709551615ULL))},
             {"fractional-second date", with(appJson, "versionReleasedAt", "2025-03-05T15:42:00.250Z")},
             {"date without zone", with(appJson, "versionReleasedAt", "2025-03-05T15:42:00")},
             {"review without since", with(appJson, "appReview", Json::parse(R"([{"platform":"ios","state":"waiting"}])"))},
             {"release without platform", with(appJson, "waitingRelease", Json::parse(R"([{"version":"1"}])"))},
         }) {
        // Each faulty app is paired with a valid one, so a single bad entry must sink the whole
        // list.
        Json list{{"apps", Json::array({Json::parse(appJson), c.app})}};
        EXPECT_THROW(decodeValue<AppList>(list), DecodeError) << c.what;
    }
    // A missing apps key fails, while an empty array decodes to no apps.
    EXPECT_THROW(read<AppList>("{}"), DecodeError);
    EXPECT_EQ(read<AppList>(R"({"apps":[]})").apps.size(), 0u);
    // A zone offset is accepted and stored in UTC: 15:42 at -08:00 becomes 23:42Z.
    auto offset = decodeValue<App>(with(appJson, "versionReleasedAt", "2025-03-05T15:42:00-08:00"));
    EXPECT_EQ(IsoDate::format(*offset.versionReleasedAt), "2025-03-05T23:42:00Z");
}

// The second rank omits weekAgo and new, and rating, builds and testers are absent throughout.
const std::string statusJson = R"({"app":)" + appJson + R"(,"ranks":[
    {"storefront":"us","chart":"topfree","rank":3,"weekAgo":7,"new":true,"platform":"iphone"},
    {"storefront":"de","chart":"toppaid","rank":12,"platform":"ipad"}],
    "charts":2,"countries":2,"unreadReviews":4,"reviews":120})";

TEST(AppModels, TheStatusAnswerWithItsOptionalParts) {
    auto status = read<AppStatus>(statusJson);
    EXPECT_EQ(status.charts, 2);
    EXPECT_EQ(status.unreadReviews, 4);
    EXPECT_FALSE(status.rating);
    EXPECT_FALSE(status.builds);
    EXPECT_FALSE(status.testers);
    ASSERT_EQ(status.ranks.size(), 2u);
    EXPECT_TRUE(status.ranks[0].isNew);
    EXPECT_EQ(status.ranks[0].weekAgo, 7);
    EXPECT_FALSE(status.ranks[1].isNew);
    EXPECT_FALSE(status.ranks[1].weekAgo);

    // An empty builds array decodes as a present but empty list, distinct from a missing one.
    auto more = decodeValue<AppStatus>(with(with(with(statusJson, "builds", Json::array()).dump(), "testers", 31).dump(),
                                            "rating", Json::parse(R"({"average":4.5,"count":210,"countries":9})")));
    ASSERT_TRUE(more.builds);
    EXPECT_TRUE(more.builds->empty()) << "an empty list is a list, not nothing";
    EXPECT_EQ(more.testers, 31);
    EXPECT_DOUBLE_EQ(more.rating->average, 4.5);
    EXPECT_EQ(more.rating->count, 210);

    auto build = read<Build>(R"({"platform":"ios","number":"45","uploadedAt":"2025-03-05T15:42:00Z"})");
    EXPECT_FALSE(build.version);
    EXPECT_FALSE(build.state);
    // Encoding the status and decoding it again must round-trip.
    EXPECT_EQ(read<AppStatus>(status.encode().dump()).encode(), status.encode());

    // Each of these keys is required, and dropping any one of them fails.
    for (std::string key : {"app", "ranks", "charts", "countries", "unreadReviews", "reviews"})
        EXPECT_THROW(decodeValue<AppStatus>(with(statusJson, key, drop)), DecodeError) << key;
    // A rating needs all of average, count and countries, testers must be an integer, and a build
    // number must be a string.
    EXPECT_THROW(decodeValue<AppStatus>(with(statusJson, "rating", Json::parse(R"({"average":4.5,"count":2})"))), DecodeError);
    EXPECT_THROW(decodeValue<AppStatus>(with(statusJson, "testers", 3.5)), DecodeError);
    EXPECT_THROW(read<Build>(R"({"platform":"ios","number":45,"uploadedAt":"2025-03-05T15:42:00Z"})"), DecodeError);
}

TEST(AppModels, DoctorChecks) {
    // ok may be missing or null and then reads as false, and unknown keys such as future are
    // ignored. detail is required, ok must be a bool, and checks must be an array.
    auto report = read<DoctorReport>(R"({"checks":[
        {"check":"key","ok":true,"detail":"The key works."},
        {"check":"webhook","detail":"No webhook: add one in App Store Connect."},
        {"check":"sales","ok":null,"detail":"x","future":1}]})");
    ASSERT_EQ(report.checks.size(), 3u);
    EXPECT_TRUE(report.checks[0].ok);
    EXPECT_FALSE(report.checks[1].ok);
    EXPECT_FALSE(report.checks[2].ok);
    EXPECT_EQ(report.checks[1].detail, "No webhook: add one in App Store Connect.");

    EXPECT_THROW(read<DoctorReport>(R"({"checks":[{"check":"key","ok":true}]})"), DecodeError);
    EXPECT_THROW(read<DoctorReport>(R"({"checks":[{"check":"key","ok":"false","detail":"d"}]})"), DecodeError);
    EXPECT_THROW(read<DoctorReport>(R"({"checks":null})"), DecodeError);
}

} // namespace
} // namespace morvu::AppStatusModelTests
