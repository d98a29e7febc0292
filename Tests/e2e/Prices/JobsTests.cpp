/*
 * Drives prices status and prices undo end to end against a FakeService that answers the job's
 * URL. Each test registers canned answers, runs the tool through Run with an app ID and token,
 * then checks the text card, JSON, exit code, standard error and the requests the fake recorded.
 * The --wait tests also hand a PauseLog's variable and file to the tool's environment. The pauses
 * taken between polls can then be read back and compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Core/Unicode.h"
#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/PauseLog.h"
#include "support/Run.h"

namespace morvu::PricesJobsTests {

using test::FakeService;
using test::PauseLog;
using namespace std::chrono_literals;

using PricesJobs = test::ToolTest;

// The same ID in lower and upper case. jobPath carries only the lower-case form, and the fake
// answers no other path, so a run given upperId must lower it before building the URL.
constexpr const char* jobId = "1b4e28ba-2fa1-11d2-883f-0016d3cca427";
constexpr const char* upperId = "1B4E28BA-2FA1-11D2-883F-0016D3CCA427";
constexpr const char* jobPath = "/v1/apps/1234567/jobs/1b4e28ba-2fa1-11d2-883f-0016d3cca427";

// Builds a job body with a fixed id and a total of 175. extra is pasted just before the closing
// brace, so it must start with a comma: with extra ,"canUndo":true the body ends
// "total":175,"canUndo":true}.
std::string jobJson(std::string_view state, std::int64_t done, std::string_view extra = "") {
    return R"({"id":")" + std::string(jobId) + R"(","state":")" + std::string(state) + R"(","done":)" +
           std::to_string(done) + R"(,"total":175)" + std::string(extra) + "}";
}

TEST_F(PricesJobs, StatusShowsTheJobCardWithAnUpperCaseIdLowered) {
    FakeService service;
    service.on("GET", jobPath).json(200, jobJson("done", 175, R"(,"canUndo":true)"));
    // Without --wait the job is read once. Done with 175 of 175 reads as all 175 countries, and
    // canUndo true adds both the Undo row and the closing hint with the ID lowered.
    auto result = Run{"prices", "status", upperId, "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "The subscription's price change   1b4e28ba-2fa1-11d2-883f-0016d3cca427\n"
                          "\n"
                          "Progress  \u25CF done, all 175 countries\n"
                          "Undo      until it starts\n"
                          "\n"
                          "Undo: morvu prices undo 1b4e28ba-2fa1-11d2-883f-0016d3cca427\n");
    EXPECT_EQ(service.requests("GET", jobPath).size(), 1u);
}

TEST_F(PricesJobs, TheJobsDetailsReachTheTerminalWithoutControlCharacters) {
    // As JSON escapes: ESC ] 0 ; … BEL retitles the terminal, ESC [ 2 J clears it, U+009B is CSI.
    const std::string probe = R"(\u001b]0;owned\u0007\u001b[2J\u009b1m)";
    // The probe's bytes after JSON unescaping, with U+009B as its two UTF-8 bytes. The --json run
    // below must return exactly these.
    const std::string sent = "\x1b]0;owned\x07\x1b[2J\xc2\x9b" "1m";
    FakeService service;
    // The probe is appended to every text the card can show, both at the top level and in details,
    // so each field must be cleaned on its own way out.
    service.on("GET", jobPath)
        .json(200, jobJson("running", 3,
                           R"(,"startsOn":"2031)" + probe + R"(","details":{"productName":"Pro)" + probe +
                               R"(","price":"1.99","currency":"EU)" + probe + R"(","storefront":"FR)" + probe +
                               R"(","startsOn":"2031)" + probe + R"("})"));
    auto result = Run{"prices", "status", jobId, "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(result.exit, 0) << result.err;
    // Only the control bytes are dropped, so their printable neighbours stay, and the product name
    // heads the title.
    EXPECT_TRUE(result.out.starts_with("Pro]0;owned[2J1m's price change")) << result.out;
    // The storefront is upper-cased for display, and the leftover probe text with it, hence OWNED
    // and 1M in the FR line.
    for (const char* shown : {"EU]0;owned[2J1m", "in FR]0;OWNED[2J1M", "from 2031]0;owned[2J1m"})
        EXPECT_NE(result.out.find(shown), std::string::npos) << shown << " in " << result.out;
    // Scans the whole text output rather than the fields found above, so a control byte surviving
    // from any field fails here.
    EXPECT_FALSE(morvu::Unicode::hasControls(result.out, "\n")) << result.out;

    auto json = Run{"prices", "status", jobId, "--app", "1234567", "--json"}.service(service).token("t").go();
    const Json answer = Json::parse(json.out);
    EXPECT_EQ(answer["details"]["productName"], "Pro" + sent) << "JSON keeps the texts as sent";
    EXPECT_EQ(answer["details"]["storefront"], "FR" + sent);
}

TEST_F(PricesJobs, AFailedJobExitsOneWithItsUndoHint) {
    FakeService service;
    service.on("GET", jobPath).json(200, jobJson("failed", 3, R"(,"canUndo":true,"error":"refused")"));
    // A failed job still prints its card on standard output but exits 1. The cause goes to
    // standard error, and because canUndo is true, the undo command follows it.
    auto result = Run{"prices", "status", jobId, "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(result.exit, 1);
    EXPECT_NE(result.out.find("The subscription's price change"), std::string::npos) << result.out;
    EXPECT_NE(result.err.find("It stopped at App Store Connect's refusal. morvu prices undo " + std::string(jobId) +
                              " takes back what it set."),
              std::string::npos)
        << result.err;

    // Without canUndo the stop message stays but the undo clause is left out, and --json keeps
    // exit 1.
    FakeService final;
    final.on("GET", jobPath).json(200, jobJson("failed", 3));
    auto json = Run{"prices", "status", jobId, "--app", "1234567", "--json"}.service(final).token("t").go();
    EXPECT_EQ(json.exit, 1);
    EXPECT_EQ(Json::parse(json.out)["state"], "failed");
    EXPECT_NE(json.err.find("It stopped at App Store Connect's refusal."), std::string::npos);
    EXPECT_EQ(json.err.find("takes back"), std::string::npos) << json.err;
}

TEST_F(PricesJobs, WaitFollowsThroughTheClockUntilTheJobStops) {
    FakeService service;
    // Answers chained with then() are served one per request, in order: two at 10, a 503, one at
    // 90, then done, which ends the wait.
    service.on("GET", jobPath)
        .json(200, jobJson("running", 10))
        .then()
        .json(200, jobJson("running", 10))
        .then()
        .status(503)
        .then()
        .json(200, jobJson("running", 90))
        .then()
        .json(200, jobJson("done", 175));
    PauseLog pauses;
    auto result = Run{"prices", "status", jobId, "--app", "1234567", "--wait", "--json"}
                      .service(service)
                      .token("t")
                      .env(pauses.variable(), pauses.file())
                      .go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(Json::parse(result.out)["state"], "done");
    EXPECT_EQ(Json::parse(result.out).contains("next"), false);
    // Each progress line once, on standard error.
    EXPECT_NE(result.err.find("10 of 175"), std::string::npos) << result.err;
    // find and rfind agreeing means the count of 10 is printed once, though two answers report it.
    EXPECT_EQ(result.err.find("10 of 175"), result.err.rfind("10 of 175")) << result.err;
    EXPECT_NE(result.err.find("90 of 175"), std::string::npos) << result.err;
    const auto taken = pauses.taken();
    // Worked through: the answers at 10, 10 and 90 are each followed by a 15 s poll, three in all,
    // and the 503 brings a 10 s pause.
    EXPECT_EQ(std::count(taken.begin(), taken.end(), 15000ms), 3) << ::testing::PrintToString(taken);
    EXPECT_GE(std::count(taken.begin(), taken.end(), 10000ms), 1) << ::testing::PrintToString(taken);
}

TEST_F(PricesJobs, WaitRidesOutConnectionsTheServiceDrops) {
    FakeService service;
    // Three dropped connections sit between 10 and 90 done. The wait has to retry through them
    // without failing or mentioning them.
    service.on("GET", jobPath)
        .json(200, jobJson("running", 10))
        .then()
        .drop()
        .then()
        .drop()
        .then()
        .drop()
        .then()
        .json(200, jobJson("running", 90))
        .then()
        .json(200, jobJson("done", 175));
    PauseLog pauses;
    auto result = Run{"prices", "status", jobId, "--app", "1234567", "--wait"}
                      .service(service)
                      .token("t")
                      .env(pauses.variable(), pauses.file())
                      .go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_NE(result.out.find("Progress  \u25CF done, all 175 countries"), std::string::npos) << result.out;
    // Nothing said of the dropped connections: the progress lines alone, each once.
    const auto first = result.err.find("10 of 175");
    const auto second = result.err.find("90 of 175");
    EXPECT_NE(first, std::string::npos) << result.err;
    EXPECT_NE(second, std::string::npos) << result.err;
    EXPECT_EQ(first, result.err.rfind("10 of 175")) << result.err;
    // Two newlines, one progress line each for 10 and 90. The finished card goes to standard
    // output instead.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 2) << result.err;
    EXPECT_EQ(service.requests("GET", jobPath).size(), 6u) << "every answer was asked for, the last one once";
    // A poll after each answer, a shorter pause after each failed request.
    EXPECT_EQ(pauses.taken(), (std::vector<std::chrono::milliseconds>{15s, 10s, 10s, 10s, 15s}));
}

TEST_F(PricesJobs, ATimeoutOfZeroEndsAtOnceWithExitTen) {
    FakeService service;
    service.on("GET", jobPath).json(200, jobJson("running", 10));
    PauseLog pauses;
    // A zero timeout allows only the first read: one GET, no pause, exit 10.
    auto result = Run{"prices", "status", jobId, "--app", "1234567", "--wait", "--timeout", "0"}
                      .service(service)
                      .token("t")
                      .env(pauses.variable(), pauses.file())
                      .go();
    EXPECT_EQ(result.exit, 10);
    EXPECT_NE(result.err.find("The time ran out with it still on its way. Run it again to keep waiting."),
              std::string::npos)
        << result.err;
    EXPECT_TRUE(pauses.taken().empty());
    EXPECT_EQ(service.requests("GET", jobPath).size(), 1u);
}

TEST_F(PricesJobs, UndoPostsAndSaysWhatComesNext) {
    FakeService service;
    service.on("POST", std::string(jobPath) + "/undo").json(200, "{}");
    // The upper-case ID is lowered into the POST path, the only one the fake answers.
    auto result = Run{"prices", "undo", upperId, "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "\u2713 Undoing it: morvu deletes what it set over the next few minutes.\n"
                          "Next: morvu prices status 1b4e28ba-2fa1-11d2-883f-0016d3cca427\n");
    EXPECT_EQ(service.requests("POST", std::string(jobPath) + "/undo").size(), 1u);
}

TEST_F(PricesJobs, UndoWithWaitFollowsTheJob) {
    FakeService service;
    service.on("POST", std::string(jobPath) + "/undo").json(200, "{}");
    // With --wait, undo then polls the job through undoing to undone. The first line shortens to
    // Undoing it., and the card follows it.
    service.on("GET", jobPath).json(200, jobJson("undoing", 175)).then().json(200, jobJson("undone", 175));
    PauseLog pauses;
    auto result = Run{"prices", "undo", jobId, "--app", "1234567", "--wait"}
                      .service(service)
                      .token("t")
                      .env(pauses.variable(), pauses.file())
                      .go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_TRUE(result.out.starts_with("\u2713 Undoing it.\n")) << result.out;
    EXPECT_NE(result.out.find("The subscription's price change"), std::string::npos) << result.out;
}

TEST_F(PricesJobs, ABadJobIdIsAUsageErrorBeforeAnyRequest) {
    FakeService service;
    // A malformed ID is a usage error, exit 2, raised before any request.
    auto result = Run{"prices", "status", "not-a-job", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(result.exit, 2);
    EXPECT_NE(result.err.find("That isn't a job's ID, which the command that started it printed."), std::string::npos)
        << result.err;
    EXPECT_TRUE(service.requests().empty());
}

} // namespace morvu::PricesJobsTests
