/*
 * Runs the submit command end to end against a FakeService that plays the versions list, the
 * submission POST and a sequence of wait answers. serve installs those routes, and submit() adds
 * --app 1234567 and a PauseLog so that waits and polls take no real time. With --wait the tool
 * takes a starting cursor ("since=now") before submitting. Each later wait request sends back the
 * cursor from the previous answer, and the tool reports each new state until one decides the
 * outcome. Other tests cover refusals, cancelling, dry runs, timeouts, outages, and how text from
 * the service is cleaned for the terminal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Core/Unicode.h"
#include "support/Answers.h"
#include "support/FakeService.h"
#include "support/PauseLog.h"
#include "support/Run.h"

// Named for the file: end-to-end files are compiled in batches too, and another file's helpers
// may share these names.
namespace SubmitTests {
namespace {

using morvu::Json;
using morvu::test::FakeService;
using morvu::test::RunResult;

using Submit = morvu::test::ToolTest;

// The versions list, the wait route and the iOS 1.2 submission all hang off app 1234567.
constexpr const char* submitVersionsPath = "/v1/apps/1234567/versions";
constexpr const char* waitPath = "/v1/apps/1234567/versions/wait";
// v-ios-12 is the iOS 1.2 version in prepared, the one most tests submit.
constexpr const char* submitPath = "/v1/apps/1234567/versions/v-ios-12/submit";

using morvu::test::Answers::version;

// Both prepared versions carry this build, so neither is refused for lacking one.
const Json build{{"buildId", "b45"}, {"number", "45"}};

// iOS 1.2 being prepared with a build, released once approved; macOS 2.0 likewise, released by hand.
const std::string prepared = Json{{"versions",
                                   {version("v-ios-11", "ios", "1.1", "readyforsale", {{"live", true}}),
                                    version("v-ios-12", "ios", "1.2", "prepareforsubmission",
                                            {{"editable", true}, {"build", build}, {"releaseType", "afterapproval"}}),
                                    version("v-mac-20", "macos", "2.0", "prepareforsubmission",
                                            {{"editable", true}, {"build", build}, {"releaseType", "manual"}})}}}
                                 .dump();

// One wait answer: the cursor to send back next time and the versions that changed.
std::string waitAnswer(const std::string& cursor, std::vector<Json> versions) {
    return Json{{"cursor", cursor}, {"versions", versions}}.dump();
}
// The cursor is named for the state, so the sequence of "since" values shows which answer each one
// came from.
std::string ios12(const std::string& state) { return waitAnswer("c-" + state, {version("v-ios-12", "ios", "1.2", state)}); }

// The service of a submission: the versions, the submission, and App Review's progress in turn
// (the first answer is the starting cursor's).
void serve(FakeService& service, const std::vector<std::string>& progress) {
    service.on("GET", submitVersionsPath).json(200, prepared);
    service.on("POST", submitPath).json(200, R"({"submitted":true})");
    service.on("POST", "/v1/apps/1234567/versions/v-mac-20/submit").json(200, "{}");
    // The first answer is the starting cursor c0 with no versions. Each then() queues the next
    // answer in order.
    auto& route = service.on("GET", waitPath).json(200, R"({"cursor":"c0","versions":[]})");
    for (const auto& answer : progress) route.then().json(200, answer);
}

RunResult submit(FakeService& service, std::vector<std::string> words) {
    std::vector<std::string> all{"submit"};
    all.insert(all.end(), words.begin(), words.end());
    // The app is always named last, after the test's own words.
    all.insert(all.end(), {"--app", "1234567"});
    // On manual time: the review waits and polls take no real time, however busy the machine.
    morvu::test::PauseLog pauses;
    return morvu::test::Run(all).service(service).token("t").env(pauses.variable(), pauses.file()).go();
}

TEST_F(Submit, WaitsThroughReviewUntilApproved) {
    FakeService service;
    // The first progress answer concerns another version and prints nothing. Two identical waiting
    // answers give one line. processingforappstore then counts as approval and ends the wait.
    serve(service, {waitAnswer("c1", {version("v-other", "ios", "1.0", "inreview")}), ios12("waitingforreview"),
                    ios12("waitingforreview"), ios12("inreview"), ios12("processingforappstore")});
    auto result = submit(service, {"1.2", "--wait"});
    EXPECT_EQ(result.exit, 0) << result.err;
    // "out once approved" matches the afterapproval release type of v-ios-12 in prepared.
    EXPECT_EQ(result.out, "\u2713 Submitted iOS 1.2 to App Review: out once approved.\n"
                          "iOS 1.2 is waiting for review\u2026\n"
                          "iOS 1.2 is in review\u2026\n"
                          "\u2713 App Review approved iOS 1.2: it's on its way to the App Store.\n");
    EXPECT_EQ(result.err, "");

    // The starting cursor comes before the submission; each ask sends back the last cursor.
    std::vector<std::string> seen;
    // Only wait and submission requests are kept, in the order the fake received them.
    for (const auto& request : service.requests())
        if (request.path == waitPath) seen.push_back(*request.query("since"));
        else if (request.path == submitPath) seen.push_back("submit");
    // since=now comes before the POST. Then each wait request carries the cursor of the answer
    // before it: c0, c1, and the ones named for the states.
    EXPECT_EQ(seen, (std::vector<std::string>{"now", "submit", "c0", "c1", "c-waitingforreview", "c-waitingforreview",
                                              "c-inreview"}));
}

TEST_F(Submit, ApprovedAndWaitingForItsReleaseSuggestsReleasingIt) {
    FakeService service;
    // A single answer saying macOS 2.0 waits for the developer's release settles the wait.
    serve(service, {waitAnswer("c1", {version("v-mac-20", "macos", "2.0", "pendingdeveloperrelease")})});
    auto result = submit(service, {"send", "--platform", "macos", "--wait"});
    EXPECT_EQ(result.exit, 0) << result.err;
    // The manual release type gives "you release it", and the next command names the platform and
    // the app.
    EXPECT_EQ(result.out, "\u2713 Submitted macOS 2.0 to App Review: you release it.\n"
                          "\u2713 App Review approved macOS 2.0, which waits for you to release it.\n"
                          "Next: morvu release now --platform macos --app 1234567\n");
}

TEST_F(Submit, RejectedOrTakenBackFails) {
    struct Case {
        const char* state;
        std::string message;
    } cases[] = {
        {"metadatarejected", "App Review rejected iOS 1.2 (rejected by App Review for its listing). App Store Connect says why.\n"},
        {"developerrejected", "iOS 1.2 was taken back from App Review.\n"},
    };
    // A fresh service for each case, so no queued answers or recorded requests carry over.
    for (const auto& c : cases) {
        FakeService service;
        serve(service, {ios12("inreview"), ios12(c.state)});
        auto result = submit(service, {"1.2", "--wait"});
        // Both a rejection and a withdrawal end with exit 1 and only the message on standard
        // error.
        EXPECT_EQ(result.exit, 1) << c.state;
        EXPECT_EQ(result.err, c.message);
    }
}

TEST_F(Submit, JsonOutputHoldsOnlyTheDecidingAnswer) {
    FakeService service;
    serve(service, {ios12("inreview"), ios12("pendingdeveloperrelease")});
    auto result = submit(service, {"1.2", "--wait", "--json"});
    EXPECT_EQ(result.exit, 0) << result.err;
    // With --json, standard output holds only the deciding wait answer, parsed for comparison; the
    // progress lines move to standard error.
    EXPECT_EQ(Json::parse(result.out), Json::parse(ios12("pendingdeveloperrelease"))) << "no next commands either";
    EXPECT_EQ(result.err, "\u2713 Submitted iOS 1.2 to App Review: out once approved.\niOS 1.2 is in review\u2026\n");

    FakeService once;
    serve(once, {});
    // Without --wait, JSON output is the submission answer, and --timeout is accepted but never
    // used.
    auto sent = submit(once, {"1.2", "--json", "--timeout", "5"});
    EXPECT_EQ(sent.exit, 0) << sent.err;
    EXPECT_EQ(Json::parse(sent.out), (Json{{"submitted", true}}));
    EXPECT_EQ(sent.err, "");
    EXPECT_TRUE(once.requests("GET", waitPath).empty()) << "no wait without --wait";
}

TEST_F(Submit, AnOutageWhileWaitingIsRiddenOut) {
    FakeService service;
    serve(service, {});
    // This route replaces the one serve installed: the cursor, two 503s, then acceptance.
    service.on("GET", waitPath)
        .json(200, R"({"cursor":"c0"})")
        .then()
        .status(503)
        .then()
        .status(503)
        .then()
        .json(200, ios12("accepted"));
    auto result = submit(service, {"1.2", "--wait"});
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_TRUE(result.out.ends_with("\u2713 App Review approved iOS 1.2: it's on its way to the App Store.\n")) << result.out;
    auto asks = service.requests("GET", waitPath);
    // The two failed asks count, so there are four in all: the starting cursor and three after the
    // submission.
    ASSERT_EQ(asks.size(), 4u);
    EXPECT_EQ(asks[1].query("since"), "c0");
    // After a 503 the tool repeats the same cursor instead of moving on.
    EXPECT_EQ(asks[2].query("since"), "c0") << "the same ask again after the pause";
}

TEST_F(Submit, AnOutageBeforeTheWaitBeganSendsNothing) {
    FakeService service;
    serve(service, {});
    // The starting cursor itself fails.
    service.on("GET", waitPath).status(503);
    auto result = submit(service, {"1.2", "--wait"});
    // Exit 9, after one wait request: the failure is not retried before anything is sent.
    EXPECT_EQ(result.exit, 9);
    EXPECT_EQ(service.requests("GET", waitPath).size(), 1u);
    // The submission is never posted when the wait can't begin.
    EXPECT_TRUE(service.requests("POST", submitPath).empty());
}

TEST_F(Submit, NoTimeLeftEndsAfterSending) {
    FakeService service;
    serve(service, {ios12("approved")});
    // A timeout of 0 still submits but leaves no time to poll.
    auto result = submit(service, {"1.2", "--wait", "--timeout", "0"});
    EXPECT_EQ(result.exit, 10);
    EXPECT_EQ(result.out, "\u2713 Submitted iOS 1.2 to App Review: out once approved.\n");
    EXPECT_EQ(result.err, "The time ran out with it still on its way. Run it again to keep waiting.\n");
    EXPECT_EQ(service.requests("POST", submitPath).size(), 1u);
    // The queued approval is never fetched; exit 10 and the error ask for another run.
    EXPECT_EQ(service.requests("GET", waitPath).size(), 1u) << "only the starting cursor";
}

TEST_F(Submit, ATimeoutTheClockCannotHoldIsAUsageError) {
    FakeService service;
    serve(service, {});
    // One more than the limit the error names is a usage error (exit 2), given before any request.
    auto result = submit(service, {"1.2", "--wait", "--timeout", "153722867280912931"});
    EXPECT_EQ(result.exit, 2);
    EXPECT_NE(result.err.find("--timeout can't be more than 153,722,867,280,912,930 minutes."), std::string::npos)
        << result.err;
    EXPECT_TRUE(service.requests().empty());
    // Exactly the limit is accepted; without --wait the run submits and succeeds.
    auto longest = submit(service, {"1.2", "--timeout", "153722867280912930"});
    EXPECT_EQ(longest.exit, 0) << longest.err;
}

TEST_F(Submit, DryRunTakesNoCursor) {
    FakeService service;
    serve(service, {});
    // Replaces serve's submission answer. With "waits" the dry run reports that approval would be
    // needed.
    service.on("POST", submitPath).json(200, R"({"waits":true})");
    auto result = submit(service, {"1.2", "--wait", "--dry-run"});
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "Dry run: this would wait for your approval in the morvu app. Nothing changed.\n");
    EXPECT_TRUE(service.requests("GET", waitPath).empty());
    // Dry run sends the POST with dryRun=true and never asks for a cursor, even with --wait.
    EXPECT_EQ(service.requests("POST", submitPath).at(0).rawQuery, "dryRun=true");
}

TEST_F(Submit, RefusesWhatAppReviewCannotTake) {
    struct Case {
        Json flags;
        std::string message;
    } cases[] = {
        {{{"state", "inreview"}, {"inReview", true}, {"build", build}}, "App Review has iOS 1.2 already (in review).\n"},
        {{{"state", "waitingforexportcompliance"}, {"build", build}},
         "iOS 1.2 is waiting for export compliance, so it can't be submitted.\n"},
        {{{"editable", true}}, "iOS 1.2 has no build: morvu release prepare 1.2 --build <number> attaches one.\n"},
    };
    for (const auto& c : cases) {
        FakeService service;
        // The only route is the versions list, so any further request would show in the count
        // below.
        service.on("GET", submitVersionsPath)
            .json(200, Json{{"versions", {version("v-ios-12", "ios", "1.2", "prepareforsubmission", c.flags)}}}.dump());
        auto result = submit(service, {"1.2"});
        EXPECT_EQ(result.exit, 1);
        EXPECT_EQ(result.err, c.message);
        // Each refusal is decided from the versions list, before anything is sent.
        EXPECT_EQ(service.requests().size(), 1u) << "nothing sent";
    }
}

TEST_F(Submit, CancelTakesBackTheFirstVersionWithAppReview) {
    FakeService service;
    // Order matters: macOS comes first but is skipped as another platform, the prepared one has no
    // review, and the rejected 1.2 precedes the one in review.
    service.on("GET", submitVersionsPath)
        .json(200, Json{{"versions",
                         {version("v-mac", "macos", "3.0", "inreview", {{"inReview", true}}),
                          version("v-ios-prep", "ios", "1.3", "prepareforsubmission", {{"editable", true}}),
                          version("v-ios-rej", "ios", "1.2", "metadatarejected"),
                          version("v-ios-rev", "ios", "1.1", "inreview", {{"inReview", true}})}}}
                       .dump());
    // Only the rejected 1.2 has a cancel route, so choosing any other version would fail the run.
    service.on("POST", "/v1/apps/1234567/versions/v-ios-rej/cancel").json(200, "{}");
    auto result = submit(service, {"cancel"});
    EXPECT_EQ(result.exit, 0) << result.err;
    // The next step suggests submitting the same version again.
    EXPECT_EQ(result.out, "\u2713 Took iOS 1.2 back from App Review.\nNext: morvu submit 1.2 --app 1234567, once it's changed\n");

    // Naming a version the list doesn't hold gives exit 7.
    auto named = submit(service, {"cancel", "1.4"});
    EXPECT_EQ(named.exit, 7);
    EXPECT_EQ(named.err, "App Store Connect has no iOS 1.4.\n");
    // With no tvOS version in review, the error names the platform and also exits 7.
    auto none = submit(service, {"cancel", "--platform", "tvos"});
    EXPECT_EQ(none.exit, 7);
    EXPECT_EQ(none.err, "No tvOS version is with App Review.\n");
}

TEST_F(Submit, HelpListsCancelButNotTheDefault) {
    auto result = Run{"submit", "--help"}.go();
    EXPECT_EQ(result.exit, 0);
    EXPECT_NE(result.out.find("cancel"), std::string::npos);
    // The trailing space keeps "send" inside another word from matching.
    EXPECT_EQ(result.out.find("send "), std::string::npos) << result.out;
}

TEST_F(Submit, ServiceTextsReachTheTerminalWithoutControlCharacters) {
    // Retitle the terminal, clear it, and a C1 control sequence introducer.
    const std::string probe = "\x1b]0;owned\x07\x1b[2J\xc2\x9b" "1mzz";
    // What the probe looks like once its control bytes are dropped.
    const std::string shown = "]0;owned[2J1mzz";
    auto clean = [](const RunResult& result) {
        return !morvu::Unicode::hasControls(result.out, "\n") && !morvu::Unicode::hasControls(result.err, "\n");
    };

    // App Review's progress in a word the tool doesn't know, then a rejection.
    FakeService reviewing;
    // The probe state is unknown to the tool and is shown cleaned as a progress line before the
    // rejection.
    serve(reviewing, {ios12(probe), ios12("metadatarejected")});
    auto waited = submit(reviewing, {"1.2", "--wait"});
    EXPECT_EQ(waited.exit, 1);
    EXPECT_TRUE(clean(waited)) << waited.out << waited.err;
    EXPECT_NE(waited.out.find("iOS 1.2 is " + shown + "\u2026\n"), std::string::npos) << waited.out;

    // The approval plan fails for a reason the tool doesn't know.
    FakeService failing;
    serve(failing, {});
    // The submission answer gives the id in upper case; the plan route is registered with it in
    // lower case.
    const std::string id = "6F1D2C3B-4A59-4E8F-9D0C-1B2A3F4E5D6C";
    const Json plan{{"id", id}, {"state", "waiting"}, {"expiresAt", "2100-01-01T00:00:00Z"}};
    failing.on("POST", submitPath).json(200, Json{{"plan", plan}}.dump());
    Json failed = plan;
    failed["state"] = "failed";
    failed["error"] = probe;
    // The plan comes back failed, with the probe as its error.
    failing.on("GET", "/v1/plans/6f1d2c3b-4a59-4e8f-9d0c-1b2a3f4e5d6c").json(200, failed.dump());
    auto unapplied = submit(failing, {"1.2", "--wait"});
    EXPECT_EQ(unapplied.exit, 1);
    // The plan's error text appears cleaned inside the tool's own message, with exit 1.
    EXPECT_EQ(unapplied.err, "morvu couldn't apply it (" + shown + "). Nothing changed.\n");
    EXPECT_TRUE(clean(unapplied)) << unapplied.out << unapplied.err;

    // A refusal in the service's own words.
    FakeService refusing;
    serve(refusing, {});
    // A 403 carrying a message gives exit 4 and that message, cleaned, as the whole error.
    refusing.on("POST", submitPath).json(403, Json{{"message", "Ask " + probe + "first."}}.dump());
    auto refused = submit(refusing, {"1.2"});
    EXPECT_EQ(refused.exit, 4);
    EXPECT_EQ(refused.err, "Ask " + shown + "first.\n");

    // A dry run tells what the change would do; with JSON the answer stays as sent.
    FakeService dry;
    serve(dry, {});
    // Probe text fills the details' names, storefronts, currency and "how" fields.
    const Json details{{"productName", probe}, {"storefront", probe}, {"startsOn", "2031-05-01"},
                       {"changes", {{{"storefront", probe}, {"to", "1.99"}, {"currency", probe}, {"how", probe}}}}};
    dry.on("POST", submitPath).json(200, Json{{"waits", true}, {"details", details}}.dump());
    auto told = submit(dry, {"1.2", "--dry-run"});
    EXPECT_EQ(told.exit, 0) << told.err;
    EXPECT_TRUE(clean(told)) << told.out << told.err;
    EXPECT_NE(told.out.find(shown), std::string::npos) << told.out;
    auto json = submit(dry, {"1.2", "--dry-run", "--json"});
    EXPECT_EQ(json.exit, 0) << json.err;
    // With --json the details come back exactly as the service sent them, probe bytes included.
    EXPECT_EQ(Json::parse(json.out)["details"], details);
    // Even then standard error stays free of control characters.
    EXPECT_FALSE(morvu::Unicode::hasControls(json.err, "\n")) << json.err;
}

} // namespace
} // namespace SubmitTests
