/*
 * Checks how a VersionTarget chooses one version from a listing and builds commands to suggest.
 * Without a number it takes the first editable version on its platform, and falls back to the live
 * one only when asked. With a number it takes that exact version whatever its state. Failures
 * throw a notFound CLIError whose message says what to run. resolve is shown reading the listing
 * once from a fake service and returning the listing with the choice.
 */
#include <gtest/gtest.h>

#include "MorvuCLI/Listing/StoreListing.h"
#include "MorvuCLI/Versions/VersionsRead.h"
#include "MorvuCLI/Versions/VersionTarget.h"
#include "support/FakeService.h"

namespace morvu::VersionTargetTests {
namespace {

using Kind = CLIError::Kind;

// Like the model tests' helper, but with an explicit ID so expectations can name the chosen
// version.
Json version(std::string id, std::string platform, std::string number, Json flags = Json::object()) {
    Json j{{"versionId", id}, {"platform", platform}, {"version", number}, {"state", "prepareforsubmission"},
           {"texts", Json::array()}};
    for (auto it = flags.begin(); it != flags.end(); ++it) j[it.key()] = it.value();
    return j;
}

StoreVersions listing(std::vector<Json> versions) { return decodeValue<StoreVersions>(Json{{"versions", versions}}); }

// The third member is left empty here; the command test fills it with an app as typed.
VersionTarget target(std::optional<std::string> number, std::string platform = "ios") {
    return VersionTarget{std::move(number), std::move(platform), std::nullopt};
}

// Shared listing: a live iOS 1.1, editable iOS 1.2 then 1.3, a 1.0.9 in review, and an editable
// macOS 2.0.
const StoreVersions mixed = listing({
    version("live-ios", "ios", "1.1", {{"live", true}, {"state", "readyforsale"}}),
    version("prep-ios", "ios", "1.2", {{"editable", true}}),
    version("prep-ios-2", "ios", "1.3", {{"editable", true}}),
    version("review-ios", "ios", "1.0.9", {{"inReview", true}, {"state", "inreview"}}),
    version("prep-mac", "macos", "2.0", {{"editable", true}}),
});

// An editable version wins over the live one even with orLive, and the first editable in order is
// taken. A named number is returned without judging its state, so live or in-review versions can
// be named directly.
TEST(VersionTargetChoice, PicksByTheRules) {
    struct Case {
        const char* what;
        std::optional<std::string> number;
        std::string platform;
        bool orLive;
        std::string id;
    } cases[] = {
        {"being prepared beats live", std::nullopt, "ios", false, "prep-ios"},
        {"being prepared beats live, with orLive", std::nullopt, "ios", true, "prep-ios"},
        {"the first editable in the answer's order", std::nullopt, "ios", false, "prep-ios"},
        {"on the platform asked for", std::nullopt, "macos", false, "prep-mac"},
        {"a named live version, unjudged", "1.1", "ios", false, "live-ios"},
        {"a named version in review, unjudged", "1.0.9", "ios", false, "review-ios"},
    };
    for (const auto& c : cases) EXPECT_EQ(target(c.number, c.platform).choose(mixed, c.orLive).versionId, c.id) << c.what;

    // With only a live version, orLive lets the choice fall back to it.
    const auto liveOnly = listing({version("live", "ios", "1.1", {{"live", true}})});
    EXPECT_EQ(target(std::nullopt).choose(liveOnly, true).versionId, "live");
}

// Without a number the message suggests naming a version or preparing one. With a number it
// repeats the platform and number as given, so "1.2.0" does not match 1.2 and the suggestion keeps
// "1.2.0". orLive never reaches another platform.
TEST(VersionTargetChoice, RefusesWithWhatToDo) {
    const auto liveOnly = listing({version("live", "ios", "1.1", {{"live", true}})});
    struct Case {
        const char* what;
        VersionTarget target;
        const StoreVersions& listing;
        bool orLive;
        std::string message;
    } cases[] = {
        {"only live, without orLive", target(std::nullopt), liveOnly, false,
         "No iOS version is being prepared: name one, or make it with morvu release prepare <version>."},
        {"another platform, even with orLive", target(std::nullopt, "macos"), liveOnly, true,
         "No macOS version is being prepared: name one, or make it with morvu release prepare <version>."},
        {"a number on another platform", target("2.0", "tvos"), mixed, true,
         "App Store Connect has no tvOS 2.0. morvu release prepare 2.0 makes it."},
        {"numbers are not normalised", target("1.2.0"), mixed, false,
         "App Store Connect has no iOS 1.2.0. morvu release prepare 1.2.0 makes it."},
    };
    for (const auto& c : cases) {
        try {
            c.target.choose(c.listing, c.orLive);
            // Reached only when choose returns instead of throwing.
            ADD_FAILURE() << c.what;
        } catch (const CLIError& error) {
            EXPECT_EQ(error.kind(), Kind::notFound) << c.what;
            EXPECT_EQ(error.description(), c.message) << c.what;
        }
    }
}

// resolve reads through the given function exactly once, with an empty query. It returns the app
// ID, the chosen version and the whole listing together.
TEST(VersionTargetChoice, ResolveReadsOnceWithTheGivenReading) {
    test::FakeService service;
    service.on("GET", "/v1/apps/1234567890/listing")
        .json(200, Json{{"versions", {version("v9", "ios", "1.2", {{"editable", true}})}}, {"infos", Json::array()}}.dump());
    Client client{std::string("t"), service.url()};
    auto chosen = target(std::nullopt).resolve<StoreListing>(client, 1234567890, true, &storeListing);
    EXPECT_EQ(chosen.appId, 1234567890);
    EXPECT_EQ(chosen.version.versionId, "v9");
    EXPECT_EQ(chosen.listing.versions.size(), 1u);
    ASSERT_EQ(service.requests().size(), 1u);
    EXPECT_EQ(service.requests()[0].rawQuery, "");
}

// --platform is added only when given and not ios, and --app only when given. A value with spaces
// or a quote is wrapped in single quotes, each embedded quote becoming '\''. A numeric ID or a
// dotted name stays bare.
TEST(VersionTargetCommand, RepeatsPlatformAndAppAsTyped) {
    struct Case {
        std::optional<std::string> platform;
        std::optional<std::string> app;
        std::string line;
    } cases[] = {
        {"macos", "My App", "morvu release prepare 1.2 --platform macos --app 'My App'"},
        {"ios", std::nullopt, "morvu release prepare 1.2"},
        {std::nullopt, std::nullopt, "morvu release prepare 1.2"},
        {"tvos", "1234567", "morvu release prepare 1.2 --platform tvos --app 1234567"},
        {std::nullopt, "com.example.app", "morvu release prepare 1.2 --app com.example.app"},
        {std::nullopt, "Ada's $HOME", "morvu release prepare 1.2 --app 'Ada'\\''s $HOME'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VersionTarget::command("release prepare 1.2", c.platform, c.app), c.line);
        // The member form takes the app from the target's third member and must produce the same
        // line as the static form.
        EXPECT_EQ((VersionTarget{std::nullopt, "ios", c.app}.command("release prepare 1.2", c.platform)), c.line);
    }
}

} // namespace
} // namespace morvu::VersionTargetTests
