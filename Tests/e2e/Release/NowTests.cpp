/*
 * Runs release now and release phased end to end. Each case lists versions built with
 * Answers::version on a FakeService, runs the tool with --app 1234567, and checks the printed line
 * and the exact requests in order. release now picks the first version on the platform waiting for
 * the developer's release and POSTs to that platform's release path. release phased PUTs a state
 * to the live version's phased path. When no version qualifies, only the listing read goes out,
 * and an unknown action sends nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "support/Answers.h"
#include "support/FakeService.h"
#include "support/Run.h"

namespace ReleaseNowTests {
namespace {

using morvu::Json;
using morvu::test::FakeService;
using morvu::test::RunResult;

using ReleaseNow = morvu::test::ToolTest;

constexpr const char* versionsPath = "/v1/apps/1234567/versions";

using morvu::test::Answers::version;

// Wraps the list as the versions answer, in the form {"versions":[...]}.
std::string versions(std::vector<Json> list) { return Json{{"versions", list}}.dump(); }

// words is taken by value, so appending --app leaves the caller's list untouched.
RunResult tool(FakeService& service, std::vector<std::string> words) {
    words.insert(words.end(), {"--app", "1234567"});
    return morvu::test::Run(words).service(service).token("t").go();
}

// The method and path of each request, in order, so whole sequences can be compared.
std::vector<std::string> sent(const FakeService& service) {
    std::vector<std::string> out;
    for (const auto& r : service.requests()) out.push_back(r.method + " " + r.path);
    return out;
}

TEST_F(ReleaseNow, ReleasesTheFirstWaitingVersionOfThePlatform) {
    struct Case {
        std::vector<std::string> words;
        std::vector<Json> listed;
        std::string path, line;
    };
    // In the first case the default platform is iOS, and 1.2 is released because it comes before
    // 1.3 in the list. In the second case an inactive phased block makes the message say the
    // phased release has started.
    const std::vector<Case> cases{
        {{"release", "now"},
         {version("v-mac", "macos", "2.0", "pendingdeveloperrelease"), version("v-11", "ios", "1.1", "readyforsale", {{"live", true}}),
          version("v-12", "ios", "1.2", "pendingdeveloperrelease"), version("v-13", "ios", "1.3", "pendingdeveloperrelease")},
         "/v1/apps/1234567/release/ios", "\u2713 Released iOS 1.2 to everyone.\n"},
        {{"release", "now", "--platform", "visionos"},
         {version("v-v1", "visionos", "1.0", "pendingdeveloperrelease", {{"phased", {{"state", "inactive"}}}})},
         "/v1/apps/1234567/release/visionos", "\u2713 Released visionOS 1.0: its phased release has started.\n"},
    };
    for (const auto& c : cases) {
        FakeService service;
        service.on("GET", versionsPath).json(200, versions(c.listed));
        service.on("POST", c.path).json(200, R"({"released":true})");
        auto result = tool(service, c.words);
        EXPECT_EQ(result.exit, 0) << result.err;
        EXPECT_EQ(result.out, c.line);
        // Exactly two requests go out: the listing read, then the POST.
        ASSERT_EQ(sent(service), (std::vector<std::string>{std::string("GET ") + versionsPath, "POST " + c.path}));
        // The POST carries neither a body nor a Content-Type header.
        EXPECT_EQ(service.requests()[1].body, "");
        EXPECT_FALSE(service.requests()[1].header("Content-Type"));
    }
}

TEST_F(ReleaseNow, RefusesWithoutSendingWhenNothingWaits) {
    // The second listing has iOS waiting and macOS only in waitingforreview, so neither listing
    // gives macOS anything to release.
    for (const auto& listed : {std::vector<Json>{}, std::vector<Json>{version("v-12", "ios", "1.2", "pendingdeveloperrelease"),
                                                                      version("v-20", "macos", "2.0", "waitingforreview")}}) {
        FakeService service;
        service.on("GET", versionsPath).json(200, versions(listed));
        auto result = tool(service, {"release", "now", "--platform", "macos", "--dry-run"});
        EXPECT_EQ(result.exit, 7);
        EXPECT_NE(result.err.find("No macOS version App Review approved waits for you to release it."), std::string::npos)
            << result.err;
        // Even with --dry-run the listing is read, but with nothing to release no POST follows.
        EXPECT_EQ(sent(service), (std::vector<std::string>{std::string("GET ") + versionsPath}));
    }
}

TEST_F(ReleaseNow, DryRunAsksWithoutReleasing) {
    FakeService service;
    service.on("GET", versionsPath).json(200, versions({version("v-12", "ios", "1.2", "pendingdeveloperrelease")}));
    // The answer waits:true means the release would wait for approval in the app, and the dry run
    // reports exactly that.
    service.on("POST", "/v1/apps/1234567/release/ios").json(200, R"({"waits":true})");
    auto result = tool(service, {"release", "now", "--dry-run"});
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "Dry run: this would wait for your approval in the morvu app. Nothing changed.\n");
    // The dry run is sent as the query dryRun=true on the same POST.
    EXPECT_EQ(service.requests().at(1).rawQuery, "dryRun=true");
}


using ReleasePhased = morvu::test::ToolTest;

TEST_F(ReleasePhased, SendsTheActionForTheLiveVersion) {
    struct Case {
        std::vector<std::string> words;
        std::string platform, state, sentState, out;
    };
    // state is the current phased state and sentState is what the PUT must carry. Pausing a
    // version that is already paused still sends paused.
    const std::vector<Case> cases{
        {{"release", "phased", "pause"}, "ios", "active", "paused",
         "\u2713 Paused iOS 1.2's phased release: Apple waits up to 30 days in all.\nNext: morvu release phased resume "
         "--app 1234567\n"},
        {{"release", "phased", "pause", "--platform", "macos"}, "macos", "paused", "paused",
         "\u2713 Paused macOS 1.2's phased release: Apple waits up to 30 days in all.\nNext: morvu release phased resume "
         "--platform macos --app 1234567\n"},
        {{"release", "phased", "resume"}, "ios", "active", "active", "\u2713 Resumed iOS 1.2's phased release.\n"},
        {{"release", "phased", "complete"}, "ios", "paused", "complete", "\u2713 Released iOS 1.2 to everyone.\n"},
    };
    for (const auto& c : cases) {
        FakeService service;
        // Only v-12 is both live and phased, so it is the one acted on, not 1.3 in preparation or
        // the older live 1.1.
        service.on("GET", versionsPath)
            .json(200, versions({version("v-13", c.platform, "1.3", "prepareforsubmission"),
                                 version("v-12", c.platform, "1.2", "readyforsale",
                                         {{"live", true}, {"phased", {{"state", c.state}}}}),
                                 version("v-11", c.platform, "1.1", "readyforsale", {{"live", true}})}));
        service.on("PUT", "/v1/apps/1234567/versions/v-12/phased").json(200, "{}");
        auto result = tool(service, c.words);
        EXPECT_EQ(result.exit, 0) << result.err;
        EXPECT_EQ(result.out, c.out);
        ASSERT_EQ(service.requests().size(), 2u);
        EXPECT_EQ(service.requests()[1].path, "/v1/apps/1234567/versions/v-12/phased");
        // The PUT body is just the state that was asked for.
        EXPECT_EQ(service.requests()[1].json(), (Json{{"state", c.sentState}}));
    }
}

TEST_F(ReleasePhased, RefusesWithoutSendingUnlessUnderWayOrPaused) {
    // The listings are: none at all, live with no phased block, complete, inactive, and active on
    // a version still in review. None is out in phases.
    const std::vector<std::vector<Json>> listings{
        {},
        {version("v-12", "ios", "1.2", "readyforsale", {{"live", true}})},
        {version("v-12", "ios", "1.2", "readyforsale", {{"live", true}, {"phased", {{"state", "complete"}}}})},
        {version("v-12", "ios", "1.2", "readyforsale", {{"live", true}, {"phased", {{"state", "inactive"}}}})},
        {version("v-13", "ios", "1.3", "waitingforreview", {{"phased", {{"state", "active"}}}})},
    };
    for (const auto& listed : listings) {
        FakeService service;
        service.on("GET", versionsPath).json(200, versions(listed));
        auto result = tool(service, {"release", "phased", "complete", "--dry-run"});
        EXPECT_EQ(result.exit, 7);
        EXPECT_NE(result.err.find("No iOS version is out in phases now."), std::string::npos) << result.err;
        EXPECT_EQ(sent(service), (std::vector<std::string>{std::string("GET ") + versionsPath}));
    }
    FakeService service;
    // stop is not a phased action, so it ends with usage exit 2 before any request.
    auto wrong = tool(service, {"release", "phased", "stop"});
    EXPECT_EQ(wrong.exit, 2);
    EXPECT_TRUE(service.requests().empty());
}

} // namespace
} // namespace ReleaseNowTests
