/*
 * End-to-end tests for changing where an app or one of its products is on sale, each run against a
 * fake service that records the PUTs it gets. For the app, the flow is a dry-run PUT, then a
 * question at a terminal or a refusal without one, then the real PUT with the same body. --yes
 * skips straight to the real PUT and --dry-run stops after the first. The real answer may start a
 * job, which --wait follows by polling the job's path, or a plan waiting for approval, which is
 * polled until applied. Products change in one PUT with no preview, and bad options are refused
 * with exit 2 before any request.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "support/FakeService.h"
#include "support/PauseLog.h"
#include "support/Run.h"

namespace morvu::AvailabilityChangeTests {

using test::FakeService;
using test::PauseLog;
using namespace std::chrono_literals;

using AvailabilityChange = test::ToolTest;

constexpr const char* appPath = "/v1/apps/1234567/availability";
constexpr const char* productPath = "/v1/apps/1234567/products/pro.monthly/availability";
// The job path holds the jobId from started in lowercase, so the ID must be lowercased before
// polling; the Next lines show it lowercased too.
constexpr const char* jobPath = "/v1/apps/1234567/jobs/1b4e28ba-2fa1-11d2-883f-0016d3cca427";
// Answer to a real PUT that started a job: its jobId and a total count of countries.
constexpr const char* started = R"({"result":{"jobId":"1B4E28BA-2FA1-11D2-883F-0016D3CCA427","total":2}})";
// A dry-run answer that would apply at once; its added and removed lists feed the plan lines.
constexpr const char* preview =
    R"({"waits":false,"details":{"addedCountries":["se","no"],"removedCountries":["dk"]}})";
// A dry-run answer whose change waits for approval; the question and the refusal hint both follow
// the waits flag.
constexpr const char* previewWaits = R"({"waits":true,"details":{"addedCountries":["se"]}})";

// What the set command prints before anything else, built from the typed regions se,no in
// uppercase.
const std::string description = "Puts the app on sale in SE and NO, and nowhere else.\n\n";
// Plan lines from preview's details, labels padded to line up: beside "Comes off sale", "Goes on
// sale" gets four spaces, while alone it gets two, as the previewWaits case shows.
const std::string planLines = "Goes on sale    SE and NO\nComes off sale  DK\n\n";

// With --yes no dry run is made: there is one PUT with no query, and its body carries how and the
// country list. The job ID from the answer is named in the Next line in lowercase.
TEST_F(AvailabilityChange, SetWithYesDescribesSendsOnceAndNamesTheJob) {
    FakeService service;
    service.on("PUT", appPath).json(200, started);
    auto result = Run{"availability", "set", "--regions", "se,no", "--yes", "--app", "1234567"}
                      .service(service)
                      .token("t")
                      .go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, description +
                              "\u2713 morvu changes it as your key's hour allows.\n"
                              "Next: morvu availability status 1b4e28ba-2fa1-11d2-883f-0016d3cca427\n");
    const auto sent = service.requests("PUT", appPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].rawQuery, "");
    EXPECT_EQ(sent[0].json(), Json::parse(R"({"how":"set","countries":["se","no"]})"));
}

// With no terminal and no --yes, only the dry run is sent and the run exits 6 with a hint to add
// --yes; the hint speaks of approval when the dry run says the change waits.
TEST_F(AvailabilityChange, WithoutATerminalOnlyTheDryRunGoesAndItExitsSix) {
    for (const char* answer : {preview, previewWaits}) {
        FakeService service;
        service.on("PUT", appPath).json(200, answer);
        auto result = Run{"availability", "set", "--regions", "se,no", "--app", "1234567"}.service(service).token("t").go();
        EXPECT_EQ(result.exit, 6);
        // Compares pointers, which holds because answer is always one of the two constants above.
        const bool waits = answer == previewWaits;
        EXPECT_EQ(result.err, waits ? "Nothing sent. Run it again with --yes to send it for approval in the morvu app.\n"
                                    : "Nothing sent. Run it again with --yes to make it.\n");
        EXPECT_EQ(result.out, description + (waits ? "Goes on sale  SE\n\n" : planLines));
        const auto sent = service.requests("PUT", appPath);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].query("dryRun"), "true");
    }

    FakeService service;
    service.on("PUT", appPath).json(200, preview);
    // With --json the dry run's answer alone goes to standard output, and everything meant for
    // people moves to standard error, description and plan lines included. The add command
    // describes the regions as extra ones, ending in "too".
    auto json = Run{"availability", "add", "--regions", "se,no", "--app", "1234567", "--json"}.service(service).token("t").go();
    EXPECT_EQ(json.exit, 6);
    EXPECT_EQ(Json::parse(json.out), Json::parse(preview)) << "the dry run's answer comes first, on standard output";
    EXPECT_EQ(json.err, "Puts the app on sale in SE and NO too.\n\n" + planLines +
                            "Nothing sent. Run it again with --yes to make it.\n");
}

// Only an answer that reads as yes sends. n, N, an empty line and longer words such as yess all
// count as no and exit 5 after only the dry run. Case and surrounding spaces are ignored, as "YES
// " and " Yes" show.
TEST_F(AvailabilityChange, AtATerminalOnlyAYesSends) {
    for (const char* no : {"n", "N", "", "yess", "sure"}) {
        FakeService service;
        service.on("PUT", appPath).json(200, preview);
        auto result = Run{"availability", "set", "--regions", "se,no", "--app", "1234567"}
                          .service(service)
                          .token("t")
                          .terminal(100)
                          .answer("Make this change now? [y/N] ", std::string(no) + "\n")
                          .go();
        EXPECT_EQ(result.exit, 5) << no;
        EXPECT_NE(result.out.find("Nothing sent."), std::string::npos) << result.out;
        EXPECT_EQ(service.requests("PUT", appPath).size(), 1u) << no;
    }
    for (const char* yes : {"y", "YES ", " Yes"}) {
        FakeService service;
        // then() queues a second answer on the same path, so the dry run gets preview and the real
        // PUT gets started.
        service.on("PUT", appPath).json(200, preview).then().json(200, started);
        auto result = Run{"availability", "set", "--regions", "se,no", "--app", "1234567"}
                          .service(service)
                          .token("t")
                          .terminal(100)
                          .answer("Make this change now? [y/N] ", std::string(yes) + "\n")
                          .go();
        EXPECT_EQ(result.exit, 0) << yes << result.out;
        // At a terminal the check mark is styled.
        EXPECT_NE(result.out.find(" morvu changes it in 3 countries as your key's hour allows."), std::string::npos)
            << result.out;
        // The 3 in the done line is preview's two added countries plus its one removed, not the
        // total of 2 in started.
        const auto sent = service.requests("PUT", appPath);
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0].query("dryRun"), "true");
        // The real PUT repeats the dry run's body exactly and only drops the dryRun query.
        EXPECT_EQ(sent[1].rawQuery, "");
        EXPECT_EQ(sent[1].json(), sent[0].json());
    }
}

// When the dry run waits, the question asks about sending for approval; an empty answer is a no
// and exits 5.
TEST_F(AvailabilityChange, TheQuestionFollowsWhetherTheDryRunWaits) {
    FakeService service;
    service.on("PUT", appPath).json(200, previewWaits);
    auto result = Run{"availability", "remove", "--regions", "se", "--app", "1234567"}
                      .service(service)
                      .token("t")
                      .terminal(100)
                      .answer("Send this for approval in the morvu app? [y/N] ", "\n")
                      .go();
    EXPECT_EQ(result.exit, 5) << result.out;
}

// --dry-run stops after the preview with exit 0 and asks nothing; even with --yes and --wait it
// sends only the one dryRun request and reads no job.
TEST_F(AvailabilityChange, DryRunWithoutYesSendsOneRequestAndAsksNothing) {
    FakeService service;
    service.on("PUT", appPath).json(200, preview);
    auto result = Run{"availability", "set", "--regions", "se,no", "--app", "1234567", "--dry-run"}
                      .service(service)
                      .token("t")
                      .go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, description + planLines + "Dry run: morvu would apply this at once. Nothing changed.\n");
    EXPECT_EQ(service.requests("PUT", appPath).size(), 1u);

    FakeService withYes;
    withYes.on("PUT", appPath).json(200, preview);
    auto yes = Run{"availability", "set", "--regions", "se,no", "--app", "1234567", "--dry-run", "--yes", "--wait"}
                   .service(withYes)
                   .token("t")
                   .go();
    EXPECT_EQ(yes.exit, 0) << yes.err;
    EXPECT_EQ(yes.out, description + planLines + "Dry run: morvu would apply this at once. Nothing changed.\n");
    const auto sent = withYes.requests();
    ASSERT_EQ(sent.size(), 1u) << "no job is read or followed";
    EXPECT_EQ(sent[0].query("dryRun"), "true");
}

// A product changes in one PUT to its own path, with no description before it and no Next line,
// and its done line echoes the regions as typed. Its dry run, here -n, uppercases only codes that
// appear in the answer's details, so us becomes US while eu stays as typed.
TEST_F(AvailabilityChange, AProductChangesInOneGoWithoutAWordBeforeIt) {
    FakeService service;
    service.on("PUT", productPath).json(200, started);
    auto result = Run{"availability", "add", "--regions", "eu", "--product", "pro.monthly", "--yes", "--app", "1234567"}
                      .service(service)
                      .token("t")
                      .go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "\u2713 Put pro.monthly on sale in eu too.\n");
    EXPECT_EQ(service.requests().size(), 1u);

    FakeService asked;
    asked.on("PUT", productPath).json(200, R"({"details":{"removedCountries":["us"]}})");
    auto dry = Run{"availability", "remove", "--regions", "us,eu", "--product", "pro.monthly", "--app", "1234567", "-n"}
                   .service(asked)
                   .token("t")
                   .go();
    EXPECT_EQ(dry.exit, 0) << dry.err;
    EXPECT_TRUE(dry.out.starts_with("Takes pro.monthly off sale in US and eu.\n\n")) << dry.out;
}

// newCountries goes into the body only when a flag gives it, and when both flags appear the later
// one decides. The body is compared as text, so the key order is checked too.
TEST_F(AvailabilityChange, NewCountriesGoesOnlyForAProductAndTheLastFlagWins) {
    struct Case {
        std::vector<std::string> flags;
        const char* sent;
    };
    const std::vector<Case> cases{
        {{}, R"({"how":"set","countries":["se"]})"},
        {{"--no-new-countries"}, R"({"how":"set","countries":["se"],"newCountries":false})"},
        {{"--new-countries", "--no-new-countries"}, R"({"how":"set","countries":["se"],"newCountries":false})"},
        {{"--no-new-countries", "--new-countries"}, R"({"how":"set","countries":["se"],"newCountries":true})"},
    };
    for (const auto& c : cases) {
        FakeService service;
        // The PUT gets an empty object back; only what was sent is checked.
        service.on("PUT", productPath).json(200, "{}");
        std::vector<std::string> words{"availability", "set", "--regions", "se", "--product", "pro.monthly", "--yes",
                                       "--app", "1234567"};
        words.insert(words.end(), c.flags.begin(), c.flags.end());
        auto result = Run(words).service(service).token("t").go();
        EXPECT_EQ(result.exit, 0) << result.err;
        const auto sent = service.requests("PUT", productPath);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].body, c.sent);
    }
}

// Each case must exit 2 with the quoted text in standard error and leave the fake with no
// requests. --new-countries is refused for the app and --wait for a product. Region lists that are
// empty, blank, hold a digit or a full country name fail. A product ID with a hyphen or 101
// characters fails, and a missing --regions names the flag.
TEST_F(AvailabilityChange, RefusesBadOptionsBeforeAnyRequest) {
    const std::string regions = "regions are separated by commas, each a country (se, or Apple's territory SWE), eu, "
                                "eur (the euro's) or one of Apple's regions: europe, asiapacific, latinamerica, "
                                "uscanada or africamiddleeast.";
    struct Case {
        std::vector<std::string> words;
        std::string says;
    };
    const std::vector<Case> cases{
        {{"--regions", "se", "--new-countries"},
         "--new-countries is a product's: whether the app goes on sale in countries Apple opens is set in App Store "
         "Connect."},
        {{"--regions", "se", "--product", "pro.monthly", "--wait"},
         "--wait is the app's: a product's availability changes in one go."},
        {{"--regions", ""}, regions},
        {{"--regions", " , "}, regions},
        {{"--regions", "se,xx1"}, regions},
        {{"--regions", "se,sweden"}, regions},
        {{"--regions", "se", "--product", "pro-monthly"}, "A product ID is letters, digits, periods and underscores"},
        {{"--regions", "se", "--product", std::string(101, 'a')}, "A product ID is letters"},
        {{}, "--regions"},
    };
    for (const auto& c : cases) {
        FakeService service;
        std::vector<std::string> words{"availability", "set", "--app", "1234567"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        auto result = Run(words).service(service).token("t").go();
        EXPECT_EQ(result.exit, 2) << result.err;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        EXPECT_TRUE(service.requests().empty());
    }
}

// The Next line needs both jobId and total: an empty answer, one with only jobId, or one with only
// total ends after the done line with exit 0.
TEST_F(AvailabilityChange, AnAnswerWithoutAJobEndsAfterTheDoneLine) {
    for (const char* answer : {"{}", R"({"result":{"jobId":"1b4e28ba-2fa1-11d2-883f-0016d3cca427"}})",
                               R"({"result":{"total":3}})"}) {
        FakeService service;
        service.on("PUT", appPath).json(200, answer);
        auto result = Run{"availability", "set", "--regions", "se,no", "--yes", "--app", "1234567"}
                          .service(service)
                          .token("t")
                          .go();
        EXPECT_EQ(result.exit, 0) << result.err;
        EXPECT_EQ(result.out, description + "\u2713 morvu changes it as your key's hour allows.\n") << answer;
    }
}

// With --json the real answer alone is on standard output; the description and Next line go to
// standard error, and no done line is printed.
TEST_F(AvailabilityChange, JsonPutsOnlyTheAnswerOnStandardOutput) {
    FakeService service;
    service.on("PUT", appPath).json(200, started);
    auto result = Run{"availability", "set", "--regions", "se,no", "--yes", "--app", "1234567", "--json"}
                      .service(service)
                      .token("t")
                      .go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(Json::parse(result.out), Json::parse(started));
    EXPECT_EQ(result.err, description + "Next: morvu availability status 1b4e28ba-2fa1-11d2-883f-0016d3cca427\n");
}

// The first poll reads running, 1 of 3, printed to standard error as a progress line. After one
// pause of 15 seconds, recorded in the PauseLog file named in the environment, the second poll
// reads done. A summary then replaces the Next line.
TEST_F(AvailabilityChange, WaitFollowsTheJobUntilItStops) {
    const std::string running = R"({"id":"1b4e28ba-2fa1-11d2-883f-0016d3cca427","state":"running","done":1,"total":3})";
    const std::string done = R"({"id":"1b4e28ba-2fa1-11d2-883f-0016d3cca427","state":"done","done":3,"total":3,)"
                             R"("kind":"app.availability"})";
    FakeService service;
    service.on("PUT", appPath).json(200, started);
    service.on("GET", jobPath).json(200, running).then().json(200, done);
    PauseLog pauses;
    auto result = Run{"availability", "set", "--regions", "se,no", "--yes", "--wait", "--app", "1234567"}
                      .service(service)
                      .token("t")
                      .env(PauseLog::variable(), pauses.file())
                      .go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_TRUE(result.out.starts_with(description + "\u2713 morvu changes it as your key's hour allows.\n"))
        << result.out;
    EXPECT_EQ(result.out.find("Next:"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("done, all 3 countries"), std::string::npos) << result.out;
    EXPECT_EQ(result.err, "  1 of 3 countries done\n");
    EXPECT_EQ(pauses.taken(), (std::vector<std::chrono::milliseconds>{15s}));
    EXPECT_EQ(service.requests("GET", jobPath).size(), 2u);

    FakeService slow;
    slow.on("PUT", appPath).json(200, started);
    slow.on("GET", jobPath).json(200, running);
    // A timeout of 0 still makes one poll, prints its progress and then stops with exit 10 and a
    // hint to run again.
    auto timedOut = Run{"availability", "set", "--regions", "se", "--yes", "--wait", "--timeout", "0", "--app", "1234567"}
                        .service(slow)
                        .token("t")
                        .env(PauseLog::variable(), pauses.file())
                        .go();
    EXPECT_EQ(timedOut.exit, 10);
    EXPECT_EQ(timedOut.err, "  1 of 3 countries done\n"
                            "The time ran out with it still on its way. Run it again to keep waiting.\n");

    // Timeouts at both ends of the signed 64-bit range must still be accepted; the job reads done
    // at the first poll, so the run ends with exit 0.
    for (const char* huge : {"9223372036854775807", "-9223372036854775808"}) {
        FakeService far;
        far.on("PUT", appPath).json(200, started);
        far.on("GET", jobPath).json(200, done);
        auto clamped = Run{"availability", "set", "--regions", "se", "--yes", "--wait", "--timeout", huge, "--app", "1234567"}
                           .service(far)
                           .token("t")
                           .go();
        EXPECT_EQ(clamped.exit, 0) << huge << clamped.err;
    }
}

// A real PUT can answer with a plan waiting for approval. The wait line is printed, the plan's
// path is polled until it reads applied, and the job is taken from the plan's result. With --yes
// no dry run ran, so the plan lines come from the waiting plan's details.
TEST_F(AvailabilityChange, ThePlanLinesShowOnceWhileTheChangeWaitsForApproval) {
    const std::string planId = "9b2c3f4e-1a2b-4c3d-8e9f-0a1b2c3d4e5f";
    const std::string waiting = R"({"plan":{"id":")" + planId +
                                R"(","state":"waiting","expiresAt":"2099-01-01T00:00:00Z","details":{"addedCountries":["se"]}}})";
    const std::string applied = R"({"id":")" + planId +
                                R"(","state":"applied","expiresAt":"2099-01-01T00:00:00Z",)"
                                R"("result":{"jobId":"1b4e28ba-2fa1-11d2-883f-0016d3cca427","total":1}})";
    const std::string waitLine = "\u25CF Waiting for your approval in the morvu app\u2026\n";
    PauseLog pauses;

    FakeService service;
    service.on("PUT", appPath).json(200, waiting);
    service.on("GET", "/v1/plans/" + planId).json(200, applied);
    auto yes = Run{"availability", "add", "--regions", "se", "--yes", "--app", "1234567"}
                   .service(service)
                   .token("t")
                   .env(PauseLog::variable(), pauses.file())
                   .go();
    EXPECT_EQ(yes.exit, 0) << yes.err;
    EXPECT_EQ(yes.out, "Puts the app on sale in SE too.\n\nGoes on sale  SE\n\n" + waitLine +
                           "\u2713 morvu changes it as your key's hour allows.\n"
                           "Next: morvu availability status 1b4e28ba-2fa1-11d2-883f-0016d3cca427\n");

    // At a terminal the dry run showed the plan lines before the question, so the waiting plan
    // must not print them again.
    FakeService asked;
    asked.on("PUT", appPath).json(200, R"({"waits":true,"details":{"addedCountries":["se"]}})").then().json(200, waiting);
    asked.on("GET", "/v1/plans/" + planId).json(200, applied);
    auto terminal = Run{"availability", "add", "--regions", "se", "--app", "1234567"}
                        .service(asked)
                        .token("t")
                        .env(PauseLog::variable(), pauses.file())
                        .terminal(100)
                        .answer("Send this for approval in the morvu app? [y/N] ", "y\n")
                        .go();
    EXPECT_EQ(terminal.exit, 0) << terminal.out;
    size_t shown = 0;
    // Terminal output ends lines with a carriage return and newline; searching from one past each
    // match counts every occurrence once.
    for (size_t at = terminal.out.find("SE\r\n"); at != std::string::npos; at = terminal.out.find("SE\r\n", at + 1)) ++shown;
    EXPECT_EQ(shown, 1u) << "the plan lines came before the question and are not repeated: " << terminal.out;
    EXPECT_NE(terminal.out.find(" Waiting for your approval in the morvu app\u2026"), std::string::npos) << terminal.out;
    // One country, singular, from the single added country in the dry run.
    EXPECT_NE(terminal.out.find(" morvu changes it in 1 country as your key's hour allows."), std::string::npos)
        << terminal.out;
}

} // namespace morvu::AvailabilityChangeTests
