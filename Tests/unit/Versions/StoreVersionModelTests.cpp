/*
 * Checks how a listing answer decodes into StoreVersions and how its lookups choose a version.
 * Decoding must read every known field and treat missing or null flags and optionals as absent.
 * Any single malformed version must fail the whole answer with DecodeError. The decision is
 * derived from the state word alone, and the version, editable and live lookups match exact
 * strings in the answer's order.
 */
#include <gtest/gtest.h>

#include "MorvuCLI/Versions/StoreVersions.h"

namespace StoreVersionModelTests {

using namespace morvu;
using Decision = StoreVersion::Decision;

namespace {

// Returns raw JSON rather than a decoded model, so a test can erase keys or set nulls before
// decoding. The ID is built from platform and number, e.g. "v-ios-1.2.0", which the lookup test
// expects back.
Json version(std::string platform, std::string number, Json extra = Json::object()) {
    Json j{{"versionId", "v-" + platform + "-" + number},
           {"platform", platform},
           {"version", number},
           {"state", "prepareforsubmission"},
           {"texts", Json::array()}};
    for (auto it = extra.begin(); it != extra.end(); ++it) j[it.key()] = it.value();
    return j;
}

// Wraps the list under "versions"; without that key decoding fails, as the malformed-answer test
// shows.
StoreVersions versions(std::vector<Json> list) {
    return decodeValue<StoreVersions>(Json{{"versions", list}});
}

} // namespace

// One object sets every field. "somethingNew" is an unknown key and must not break the decode. The
// date is compared against IsoDate::parse of the same text rather than against a hand-built value.
TEST(StoreVersionModel, ReadsEveryField) {
    auto v = decodeValue<StoreVersion>(JsonText::parse(R"({
        "versionId": "a1b2", "platform": "ios", "version": "1.2", "state": "readyforsale",
        "releaseType": "scheduled", "earliestReleaseDate": "2026-11-02T09:00:00Z", "copyright": "2026 Example",
        "build": {"buildId": "b9", "number": "45"}, "phased": {"state": "active"},
        "review": {"contactEmail": "ada@example.com", "demoAccountRequired": true},
        "texts": [{"locale": "en-US", "whatsNew": "Fixes"}],
        "editable": true, "textEditable": true, "inReview": false, "deletable": true, "live": true,
        "somethingNew": [1, 2]
    })"));
    EXPECT_EQ(v.versionId, "a1b2");
    EXPECT_EQ(v.releaseType, "scheduled");
    EXPECT_EQ(v.earliestReleaseDate, IsoDate::parse("2026-11-02T09:00:00Z"));
    EXPECT_EQ(v.copyright, "2026 Example");
    ASSERT_TRUE(v.build);
    EXPECT_EQ(v.build->number, "45");
    ASSERT_TRUE(v.phased);
    EXPECT_EQ(v.phased->state, "active");
    ASSERT_TRUE(v.review);
    EXPECT_TRUE(v.review->demoAccountRequired);
    ASSERT_EQ(v.texts.size(), 1u);
    EXPECT_EQ(v.texts[0].whatsNew, "Fixes");
    EXPECT_TRUE(v.editable && v.textEditable && v.deletable && v.live);
    EXPECT_FALSE(v.inReview);
}

// A null live flag reads as false and a null build as absent, the same as leaving them out. A
// build's number is optional, but its buildId is not.
TEST(StoreVersionModel, FlagsAndOptionalsMayBeMissingOrNull) {
    auto v = decodeValue<StoreVersion>(version("ios", "1.0", {{"live", nullptr}, {"build", nullptr}}));
    EXPECT_FALSE(v.editable || v.textEditable || v.inReview || v.deletable || v.live);
    EXPECT_FALSE(v.releaseType || v.earliestReleaseDate || v.copyright || v.build || v.phased || v.review);
    EXPECT_TRUE(v.texts.empty());
    auto b = decodeValue<StoreVersionBuild>(Json{{"buildId", "b"}});
    EXPECT_FALSE(b.number);
}

// Each required key is tried both removed and set to null.
TEST(StoreVersionModel, AnyMalformedPartFailsTheWholeAnswer) {
    std::vector<std::pair<std::string, Json>> broken;
    for (const char* key : {"versionId", "platform", "version", "state", "texts"}) {
        Json j = version("ios", "1.0");
        j.erase(key);
        broken.emplace_back(std::string("without ") + key, j);
        j[key] = nullptr;
        broken.emplace_back(std::string("null ") + key, j);
    }
    broken.emplace_back("copyright of the wrong type", version("ios", "1.0", {{"copyright", 2026}}));
    // Dates must be whole-second timestamps with a time of day; a fraction or a bare day is an
    // error, not a rounded value.
    broken.emplace_back("a date with a fraction", version("ios", "1.0", {{"earliestReleaseDate", "2026-11-02T09:00:00.5Z"}}));
    broken.emplace_back("a day without a time", version("ios", "1.0", {{"earliestReleaseDate", "2026-11-02"}}));
    broken.emplace_back("a build without its ID", version("ios", "1.0", {{"build", {{"number", "4"}}}}));
    broken.emplace_back("a phased release without state", version("ios", "1.0", {{"phased", Json::object()}}));
    broken.emplace_back("a flag that is not a Boolean", version("ios", "1.0", {{"live", "yes"}}));
    broken.emplace_back("a text without locale", version("ios", "1.0", {{"texts", {{{"description", "x"}}}}}));
    broken.emplace_back("a review that is a list", version("ios", "1.0", {{"review", Json::array()}}));
    // Every broken version sits next to a valid one, so the test shows one bad entry fails the
    // whole list instead of being skipped.
    for (const auto& [why, j] : broken) {
        EXPECT_THROW(versions({version("ios", "0.9"), j}), DecodeError) << why;
    }
    // An object with other content but no "versions" key fails as well.
    EXPECT_THROW(decodeValue<StoreVersions>(Json{{"primaryLocale", "en-US"}}), DecodeError);
}

// The state is compared exactly, so only lowercase run-together words are recognised. An uppercase
// or underscored form and the empty string give no decision, as do states still waiting for or in
// review. developerrejected maps to withdrawn, apart from the rejected states.
TEST(StoreVersionModel, DecisionFromTheStateWordAlone) {
    const std::pair<const char*, std::optional<Decision>> cases[] = {
        {"accepted", Decision::approved},
        {"pendingdeveloperrelease", Decision::approved},
        {"pendingapplerelease", Decision::approved},
        {"processingforappstore", Decision::approved},
        {"processingfordistribution", Decision::approved},
        {"readyfordistribution", Decision::approved},
        {"readyforsale", Decision::approved},
        {"rejected", Decision::rejected},
        {"metadatarejected", Decision::rejected},
        {"invalidbinary", Decision::rejected},
        {"developerrejected", Decision::withdrawn},
        {"waitingforreview", std::nullopt},
        {"inreview", std::nullopt},
        {"READYFORSALE", std::nullopt},
        {"ready_for_sale", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [state, decision] : cases) {
        auto v = decodeValue<StoreVersion>(version("ios", "1.0", {{"state", state}}));
        EXPECT_EQ(v.decision(), decision) << state;
    }
}

// Version and platform match exactly, with no trimming, case folding or numeric normalisation, so
// "1.2.0", "IOS" and " 1.2" miss 1.2 on ios. Among several matches the first in the answer wins:
// "first" is returned for both version and live even though "second" is also live. editable takes
// the first editable on the platform, here 1.2.0, and an empty answer gives nothing.
TEST(StoreVersionModel, ChoicesTakeTheFirstExactMatchInTheAnswersOrder) {
    auto answer = versions({
        version("ios", "1.2.0", {{"editable", true}}),
        version("IOS", "1.2"),
        version("macos", "1.2", {{"editable", true}, {"versionId", "mac-editable"}}),
        version("ios", "1.2", {{"versionId", "first"}, {"live", true}}),
        version("ios", "1.2", {{"versionId", "second"}, {"editable", true}, {"live", true}}),
    });
    ASSERT_TRUE(answer.version("1.2", "ios"));
    EXPECT_EQ(answer.version("1.2", "ios")->versionId, "first");
    EXPECT_FALSE(answer.version("1.2", "tvos"));
    EXPECT_FALSE(answer.version("1.2.0.0", "ios"));
    EXPECT_FALSE(answer.version(" 1.2", "ios"));
    EXPECT_EQ(answer.editable("ios")->versionId, "v-ios-1.2.0");
    EXPECT_EQ(answer.editable("macos")->versionId, "mac-editable");
    EXPECT_FALSE(answer.editable("visionos"));
    EXPECT_EQ(answer.live("ios")->versionId, "first");
    EXPECT_FALSE(answer.live("macos"));
    EXPECT_FALSE(versions({}).editable("ios"));
}

} // namespace StoreVersionModelTests
