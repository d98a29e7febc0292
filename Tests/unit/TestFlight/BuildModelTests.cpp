/*
 * Tests that the build, group, upload-part, unfinished-upload, build-wait and test-information
 * models decode from JSON as expected: which keys are required, which may be null or left out, and
 * which wrong types are refused with DecodeError. `read` and `expectRefused` decode JSON text,
 * while `decodeValue` decodes an already built Json value. The helper `buildWith` returns one
 * complete build object, so each refusal case can change a single key and the failure can only
 * come from that key.
 */
#include <gtest/gtest.h>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/TestFlight/Builds.h"
#include "MorvuCLI/TestFlight/TestInfo.h"
#include "support/Decoding.h"

namespace BuildModelTests {

using namespace morvu;

namespace {

using morvu::test::read;
using morvu::test::expectRefused;

// A build with every required key, and `extra` members merged in ("<absent>" removes one).
Json buildWith(const Json& extra) {
    // These keys alone make a build that decodes, as the last check of the refusal test confirms.
    // Optional members such as version, upload or stuck are left out, so a decoded result shows
    // their absent defaults.
    Json b = {{"buildId", "b-45"},       {"platform", "ios"},
              {"number", "45"},          {"uploadedAt", "2026-03-01T09:00:00Z"},
              {"expiresAt", "2026-05-30T09:00:00Z"}, {"state", "testing"},
              {"groupIds", Json::array()}};
    // Each member of `extra` overwrites or adds one key of the base. The "<absent>" marker deletes
    // the key instead, because a JSON null would stay in the object as a value and test a
    // different case.
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        // Only a string value is compared with the marker, so numbers, arrays and nulls in `extra`
        // are merged unchanged.
        if (it.value().is_string() && it.value() == "<absent>") b.erase(it.key());
        else b[it.key()] = it.value();
    }
    return b;
}

} // namespace

// The first build sets every optional member. The second sets them to null or leaves them out. The
// unknown "size" key is not refused.
TEST(BuildModels, ReadsTheBuildsListAsTheServiceSendsIt) {
    auto list = read<TestFlightBuilds>(R"({
        "builds": [
            {"buildId": "b-46", "platform": "macos", "version": "1.2", "number": "1.0.7",
             "uploadedAt": "2026-03-02T10:00:00Z", "expiresAt": "2026-05-31T10:00:00+00:00",
             "state": "processing", "upload": false, "uploadError": "Invalid binary", "stuck": true,
             "canSubmit": true, "canDeclareExempt": true, "groupIds": ["g1", "g2"], "size": 123},
            {"buildId": "b-45", "platform": "ios", "version": null, "number": "45",
             "uploadedAt": "2026-03-01T09:00:00Z", "expiresAt": "2026-05-30T09:00:00Z",
             "state": "internalonly", "upload": null, "stuck": null, "groupIds": []}
        ],
        "groups": [{"groupId": "g1", "name": "Team", "internal": true, "morvu": null}, {"groupId": "g2"}],
        "primaryLocale": "en-GB"
    })");
    ASSERT_EQ(list.builds.size(), 2u);
    const auto& mac = list.builds[0];
    // The number stays text, so a dotted value such as 1.0.7 is kept as written.
    EXPECT_EQ(mac.number, "1.0.7");
    EXPECT_EQ(mac.version, "1.2");
    EXPECT_EQ(mac.uploadError, "Invalid binary");
    EXPECT_TRUE(mac.stuck);
    EXPECT_TRUE(mac.canSubmit);
    EXPECT_TRUE(mac.canDeclareExempt);
    EXPECT_EQ(mac.groupIds, (std::vector<std::string>{"g1", "g2"}));
    // An expiry given with a +00:00 offset formats back with Z, so the offset form and the Z form
    // read as the same moment.
    EXPECT_EQ(IsoDate::format(mac.expiresAt), "2026-05-31T10:00:00Z");
    // A build in the processing state reports not processed, even though its canSubmit is true.
    EXPECT_FALSE(mac.processed());

    const auto& ios = list.builds[1];
    EXPECT_FALSE(ios.version);
    // A null upload or stuck and an absent canSubmit or canDeclareExempt all test false here.
    EXPECT_FALSE(ios.upload);
    EXPECT_FALSE(ios.stuck);
    EXPECT_FALSE(ios.canSubmit);
    EXPECT_FALSE(ios.canDeclareExempt);
    // The internalonly state counts as processed.
    EXPECT_TRUE(ios.processed());

    EXPECT_TRUE(list.groups[0].internal);
    // A null morvu member tests false, and a group holding only its groupId has no name.
    EXPECT_FALSE(list.groups[0].morvu);
    EXPECT_FALSE(list.groups[1].name);
    EXPECT_EQ(list.primaryLocale, "en-GB");
}

// primaryLocale is optional, but the groups key is required, both in a build list and in a
// GroupList decoded alone.
TEST(BuildModels, AnEmptyListWithoutALanguageReads) {
    auto list = read<TestFlightBuilds>(R"({"builds": [], "groups": []})");
    EXPECT_TRUE(list.builds.empty());
    EXPECT_FALSE(list.primaryLocale);
    EXPECT_TRUE(read<GroupList>(R"({"groups": [{"groupId": "g"}]})").groups.at(0).groupId == "g");
    expectRefused<GroupList>(R"({})");
    // A missing groups key refuses the whole list, even when builds is empty.
    expectRefused<TestFlightBuilds>(R"({"builds": []})");
}

// The cases cover a missing or integer number, a missing groupIds, fractional seconds and a date
// without T or zone, a null state, and a string, integer or number where a bool or a string id is
// expected.
TEST(BuildModels, RefusesABuildThatIsNotWhatItShouldBe) {
    for (const char* extra : {
             R"({"number": "<absent>"})",
             R"({"number": 45})",
             R"({"groupIds": "<absent>"})",
             R"({"uploadedAt": "2026-03-01T09:00:00.123Z"})",
             R"({"expiresAt": "2026-03-01 09:00:00"})",
             R"({"state": null})",
             R"({"canSubmit": "yes"})",
             R"({"upload": 1})",
             R"({"groupIds": [1]})",
         }) {
        // The build is wrapped in a complete list with empty groups, so only the altered build can
        // make decoding throw.
        Json answer = {{"builds", Json::array({buildWith(Json::parse(extra))})}, {"groups", Json::array()}};
        EXPECT_THROW(decodeValue<TestFlightBuilds>(answer), DecodeError) << extra;
    }
    // The unaltered base decodes, which shows that each throw above comes from the one changed
    // key.
    EXPECT_NO_THROW(decodeValue<ManagedBuild>(buildWith(Json::object())));
}

// Only the exact lowercase text "processing" gives false; a capitalised form and unknown states
// count as processed.
TEST(BuildModels, OnlyTheExactWordProcessingIsUnprocessed) {
    for (auto [state, processed] : std::initializer_list<std::pair<const char*, bool>>{
             {"processing", false}, {"Processing", true}, {"testing", true}, {"somethingnew", true}}) {
        auto build = decodeValue<ManagedBuild>(buildWith(Json{{"state", state}}));
        EXPECT_EQ(build.processed(), processed) << state;
    }
}

// All five keys are required and none may be null. offset and length must be integers, and header
// values must be strings.
TEST(UploadPartModel, NeedsAllFiveKeys) {
    auto part = read<UploadPart>(R"({"method": "PUT", "url": "https://upload.example/p1", "offset": 8388608,
        "length": 4194304, "headers": {"Content-Type": "application/octet-stream", "x-amz-acl": "private"}})");
    EXPECT_EQ(part.offset, 8388608);
    EXPECT_EQ(part.headers.size(), 2u);
    // A minimal valid member list, wrapped in braces each time it is parsed.
    const std::string whole = R"("method": "PUT", "url": "u", "offset": 0, "length": 1, "headers": {})";
    EXPECT_NO_THROW(read<UploadPart>("{" + whole + "}"));
    for (const char* key : {"method", "url", "offset", "length", "headers"}) {
        // The JSON is parsed afresh on each pass, so every iteration lacks only its own key.
        Json p = JsonText::parse("{" + whole + "}");
        p.erase(key);
        EXPECT_THROW(decodeValue<UploadPart>(p), DecodeError) << key;
        // The same key set to null must also be refused, so null is not taken as a value.
        p[key] = nullptr;
        EXPECT_THROW(decodeValue<UploadPart>(p), DecodeError) << key;
    }
    expectRefused<UploadPart>(R"({"method": "PUT", "url": "u", "offset": "0", "length": 1, "headers": {}})");
    expectRefused<UploadPart>(R"({"method": "PUT", "url": "u", "offset": 0, "length": 1.5, "headers": {}})");
    expectRefused<UploadPart>(R"({"method": "PUT", "url": "u", "offset": 0, "length": 1, "headers": {"a": 1}})");
}

// version is optional in an unfinished upload, but createdAt is required, as the last refusal
// shows.
TEST(BuildModels, ReadsUnfinishedUploads) {
    auto list = read<UnfinishedUploads>(R"({"uploads": [
        {"uploadId": "u1", "platform": "ios", "version": "1.2", "build": "45", "createdAt": "2026-03-01T09:00:00Z"},
        {"uploadId": "u2", "platform": "ios", "build": "45", "createdAt": "2026-03-01T09:05:00Z"}]})");
    EXPECT_EQ(list.uploads[0].version, "1.2");
    EXPECT_FALSE(list.uploads[1].version);
    EXPECT_TRUE(read<UnfinishedUploads>(R"({"uploads": []})").uploads.empty());
    expectRefused<UnfinishedUploads>(R"({"uploads": [{"uploadId": "u2", "platform": "ios", "build": "45"}]})");
}

// Only cursor is required. polling and builds may be absent and then test false.
TEST(BuildModels, ReadsOneAnswerOfTheBuildWait) {
    auto cursorOnly = read<BuildsWait>(R"({"cursor": "c-1"})");
    EXPECT_EQ(cursorOnly.cursor, "c-1");
    EXPECT_FALSE(cursorOnly.polling);
    EXPECT_FALSE(cursorOnly.builds);

    auto full = read<BuildsWait>(R"({"cursor": "c-2", "polling": 60, "builds": {"builds": [], "groups": []}})");
    EXPECT_EQ(full.polling, 60);
    ASSERT_TRUE(full.builds);

    expectRefused<BuildsWait>(R"({"polling": 60})");
    // The nested builds object must be a full build list; lacking its groups key refuses the whole
    // wait answer.
    expectRefused<BuildsWait>(R"({"cursor": "c", "builds": {"builds": []}})");
}

// Review and localization fields are read as given: marketingUrl is not checked as a URL, and
// unknown entries in "missing" are kept in order.
TEST(TestInfoModels, ReadsTheTestInformation) {
    auto info = read<TestInfo>(R"({
        "review": {"contactFirstName": "Ada", "contactLastName": "Lovelace", "contactPhone": "+46 8 123",
                   "contactEmail": "ada@example.com", "demoAccountName": "demo", "demoAccountRequired": true,
                   "notes": "Tap twice", "demoAccountPassword": "never read"},
        "localizations": [
            {"locale": "en-US", "description": "Try it", "feedbackEmail": "beta@example.com",
             "marketingUrl": "not a url", "privacyPolicyUrl": "https://example.com/privacy"},
            {"locale": "sv"}
        ],
        "missing": ["contact", "somethingNew"]
    })");
    ASSERT_TRUE(info.review);
    EXPECT_EQ(info.review->contactLastName, "Lovelace");
    EXPECT_TRUE(info.review->demoAccountRequired);
    EXPECT_EQ(info.review->notes, "Tap twice");
    EXPECT_EQ(info.localizations[0].marketingUrl, "not a url");
    // A localization holding only its locale has every other field empty.
    EXPECT_FALSE(info.localizations[1].description);
    EXPECT_FALSE(info.localizations[1].feedbackEmail);
    EXPECT_FALSE(info.localizations[1].marketingUrl);
    EXPECT_FALSE(info.localizations[1].privacyPolicyUrl);
    EXPECT_EQ(info.missing, (std::vector<std::string>{"contact", "somethingNew"}));
}

// A review that is absent or null gives no review, while an empty object gives a review with every
// field empty.
TEST(TestInfoModels, ReadsAMissingOrEmptyReview) {
    EXPECT_FALSE(read<TestInfo>(R"({"localizations": [], "missing": []})").review);
    EXPECT_FALSE(read<TestInfo>(R"({"review": null, "localizations": [], "missing": []})").review);
    auto empty = read<TestInfo>(R"({"review": {}, "localizations": [], "missing": []})");
    ASSERT_TRUE(empty.review);
    EXPECT_FALSE(empty.review->contactFirstName);
    EXPECT_FALSE(empty.review->demoAccountName);
    EXPECT_FALSE(empty.review->demoAccountRequired);
    // A null and a false demoAccountRequired both test false.
    EXPECT_FALSE(read<TestInfo>(R"({"review": {"demoAccountRequired": null}, "localizations": [], "missing": []})")
                     .review->demoAccountRequired);
    EXPECT_FALSE(read<TestInfo>(R"({"review": {"demoAccountRequired": false}, "localizations": [], "missing": []})")
                     .review->demoAccountRequired);
}

// localizations and missing are both required, and every localization needs a locale. Review
// fields with the wrong type, or a review that is an array, are refused.
TEST(TestInfoModels, RefusesTestInformationThatIsNotWhatItShouldBe) {
    expectRefused<TestInfo>(R"({"localizations": []})");
    expectRefused<TestInfo>(R"({"missing": []})");
    expectRefused<TestInfo>(R"({"localizations": [{"description": "no locale"}], "missing": []})");
    expectRefused<TestInfo>(R"({"review": {"demoAccountRequired": "yes"}, "localizations": [], "missing": []})");
    expectRefused<TestInfo>(R"({"review": {"contactEmail": 5}, "localizations": [], "missing": []})");
    expectRefused<TestInfo>(R"({"review": [], "localizations": [], "missing": []})");
}

} // namespace BuildModelTests
