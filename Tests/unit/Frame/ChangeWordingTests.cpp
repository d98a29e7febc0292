/*
 * Runs ChangeOptions::change against a fake service and checks what a change prints: the waiting
 * line while approval is pending, the done line, the dry-run sentences, the errors for plans
 * already decided, and which stream each goes to when JSON output is asked for. The fixture speeds
 * the clock and turns styling off, so output compares as plain text. send captures both streams
 * around one change. approvalIn answers the POST with a waiting plan and the poll with an applied
 * one, so a change that waits ends after a single poll.
 */
#include <gtest/gtest.h>
#include <sstream>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "morvu/Frame/Options.h"
#include "support/FakeService.h"

namespace ChangeWordingTests {

using namespace morvu;
using namespace std::chrono_literals;
using morvu::test::FakeService;

namespace {

// The poll routes below use this id in lowercase.
const char* planId = "0F8FAD5B-D9CB-469F-A165-70867728950E";
const std::string waitingStart = "\u25cf Waiting for your approval in the morvu app";

// Builds a plan as the service sends it: the id, the state, and the expiry written as an ISO date.
std::string plan(const std::string& state, Clock::Moment expiresAt) {
    return Json{{"id", planId}, {"state", state}, {"expiresAt", IsoDate::format(expiresAt)}}.dump();
}

class ChangeWording : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::setSpeed(200);
        // With styling off, no escape sequences are added, so a test can look for control bytes
        // and find only those that came from the service.
        TextStyle::current().on = false;
    }
    // The speed goes back to 1 so that later tests see the normal clock.
    void TearDown() override { Clock::setSpeed(1); }

    // Sends the change with the options and gives what reached standard output and standard error.
    std::pair<std::string, std::string> send(const ChangeOptions& options, Change change) {
        Client client{std::string("t"), service.url()};
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        try {
            options.change(client, change);
        } catch (...) {
            // Both captures are ended before the exception is rethrown, so a failing change does
            // not leave the streams captured for the next test.
            testing::internal::GetCapturedStdout();
            testing::internal::GetCapturedStderr();
            throw;
        }
        // Flushing first makes sure text still buffered in stdout is in the captured output.
        std::fflush(stdout);
        auto out = testing::internal::GetCapturedStdout();
        return {out, testing::internal::GetCapturedStderr()};
    }

    // A change whose approval is asked for, then given at the first poll.
    void approvalIn(std::chrono::seconds fromNow) {
        auto expires = Clock::now() + fromNow;
        // The insert at position 1 puts a result member just after the plan's opening brace, so
        // the applied plan carries version 1.2.
        service.on("POST", "/v1/apps/1/versions").json(200, R"({"plan":)" + plan("waiting", expires) + "}");
        service.on("GET", "/v1/plans/0f8fad5b-d9cb-469f-a165-70867728950e")
            .json(200, plan("applied", expires).insert(1, R"("result":{"version":"1.2"},)"));
    }

    Change versionChange() {
        Change change;
        change.method = "POST";
        change.path = "/v1/apps/1/versions";
        change.body = Json{{"version", "1.2"}};
        change.done = "\u2713 Version 1.2 made.";
        return change;
    }

    FakeService service;
};

bool startsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

TEST_F(ChangeWording, ANearDeadlineIsNamedOnTheWaitingLine) {
    // With two hours left, the deadline is named after ", until ", and the line still ends with
    // the ellipsis.
    approvalIn(2h);
    auto [out, err] = send(ChangeOptions{}, versionChange());
    std::istringstream lines(out);
    std::string waiting, done;
    std::getline(lines, waiting);
    std::getline(lines, done);
    EXPECT_TRUE(startsWith(waiting, waitingStart + ", until ")) << waiting;
    // U+2026 is three bytes in UTF-8, so it is the last three bytes of the line.
    EXPECT_EQ(waiting.substr(waiting.size() - 3), "\u2026");
    EXPECT_EQ(done, "\u2713 Version 1.2 made.");
    EXPECT_EQ(err, "");
}

TEST_F(ChangeWording, AFarDeadlineIsLeftOut) {
    for (auto away : {72h, 24h}) {
        // Deadlines a minute past one day and past three days are both left off the waiting line.
        // The line is the plain text, then the ellipsis, then a newline.
        approvalIn(std::chrono::duration_cast<std::chrono::seconds>(away) + 60s);
        auto [out, err] = send(ChangeOptions{}, versionChange());
        EXPECT_TRUE(startsWith(out, waitingStart + "\u2026\n")) << out;
    }
}

TEST_F(ChangeWording, JsonKeepsHumanLinesOffStandardOutput) {
    approvalIn(2h);
    ChangeOptions options;
    // With JSON output only the answer goes to stdout, carrying the plan's result and the change's
    // next commands. The waiting line moves to stderr.
    options.output.jsonShort = true;
    auto change = versionChange();
    change.next = {{"submit", "morvu submit send 1.2"}};
    auto [out, err] = send(options, change);
    auto answer = JsonText::parse(out);
    EXPECT_EQ(answer["result"]["version"], "1.2");
    EXPECT_EQ(answer["next"]["submit"], "morvu submit send 1.2");
    EXPECT_TRUE(startsWith(err, waitingStart)) << err;
}

TEST_F(ChangeWording, DryRunSaysWhetherItWouldWait) {
    ChangeOptions options;
    options.dryRun = true;
    // A dry run sends one POST with dryRun=true and words its sentence from the answer's waits
    // flag without polling.
    service.on("POST", "/v1/apps/1/versions").json(200, R"({"waits":true})");
    auto [out, err] = send(options, versionChange());
    EXPECT_EQ(out, "Dry run: this would wait for your approval in the morvu app. Nothing changed.\n");
    EXPECT_EQ(service.requests().at(0).rawQuery, "dryRun=true");
    EXPECT_EQ(service.requests().size(), 1u) << "a dry run polls nothing";

    service.on("POST", "/v1/apps/1/versions").json(200, R"({"waits":false})");
    EXPECT_EQ(send(options, versionChange()).first, "Dry run: morvu would apply this at once. Nothing changed.\n");
}

TEST_F(ChangeWording, PlanDetailsAreShownWithoutControlCharacters) {
    // ESC ] 0 ; … BEL retitles the terminal, ESC [ 2 J clears it, U+009B is CSI.
    const std::string probe = R"(\u001b]0;owned\u0007\u001b[2J\u009b1mXQ)"; // JSON escapes
    // Every text in the plan details carries the probe, so each field has to be cleaned before the
    // human output prints it.
    const std::string details = R"({"product":"p1","productName":")" + probe + R"(","storefront":")" + probe +
                                R"(","startsOn":"2031-05-01","countries":3,"changes":[{"storefront":")" + probe +
                                R"(","to":"1.99","currency":")" + probe + R"(","how":")" + probe + R"("}]})";
    ChangeOptions options;
    options.dryRun = true;
    service.on("POST", "/v1/apps/1/versions").json(200, R"({"waits":false,"details":)" + details + "}");
    auto [out, err] = send(options, versionChange());
    EXPECT_NE(out.find("]0;owned[2J1mXQ"), std::string::npos) << "the texts are there, without their controls: " << out;
    EXPECT_EQ(out.find_first_of("\x1b\x07"), std::string::npos) << out;
    EXPECT_EQ(out.find("\xc2\x9b"), std::string::npos) << out;

    // With JSON output the answer is printed as the service sent it.
    options.output.jsonShort = true;
    // JSON output prints the controls as the service sent them, while stderr stays free of them.
    auto [json, said] = send(options, versionChange());
    EXPECT_EQ(JsonText::parse(json)["details"]["changes"][0]["storefront"], "\x1b]0;owned\x07\x1b[2J\xc2\x9b" "1mXQ");
    EXPECT_EQ(said.find_first_of("\x1b\x07"), std::string::npos) << said;
}

TEST_F(ChangeWording, AStillWaitingAnswerEndsWithTheLeftLine) {
    service.on("POST", "/v1/apps/1/versions").json(200, R"({"plan":)" + plan("waiting", Clock::now() + 72h) + "}");
    auto change = versionChange();
    // With wait off there is no polling. The last line is the waiting line ending in a period
    // instead of the ellipsis.
    change.wait = false;
    auto [out, err] = send(ChangeOptions{}, change);
    // Starting the rfind at size - 2 skips the final newline, so the substring is the whole last
    // line.
    EXPECT_EQ(out.substr(out.rfind('\n', out.size() - 2) + 1), "\u25cf Waiting for your approval in the morvu app.\n");
}

TEST_F(ChangeWording, AFirstAnswerAlreadyDecidedEndsAsAWaitWould) {
    struct Case {
        std::string answer;
        bool wait;
        CLIError::Kind kind;
        std::string text;
    };
    auto decided = [](const std::string& state, const std::string& error = "") {
        Json p{{"id", planId}, {"state", state}, {"expiresAt", IsoDate::format(Clock::now() + 1h)}};
        if (!error.empty()) p["error"] = error;
        return Json{{"plan", p}}.dump();
    };
    // Each decided plan in the first answer throws a CLIError of the given kind and text, whatever
    // wait says. A "failed" plan shows its error word in parentheses, except "changed", which has
    // its own sentence. "Waiting" is not the lowercase waiting state, so it counts as a failure.
    for (const auto& c : std::vector<Case>{
             {decided("denied"), true, CLIError::Kind::denied, "Denied in the morvu app. Nothing changed."},
             {decided("denied"), false, CLIError::Kind::denied, "Denied in the morvu app. Nothing changed."},
             {decided("expired"), true, CLIError::Kind::failed,
              "No one decided it in time, so nothing changed. Run it again to ask again."},
             {decided("failed", "changed"), true, CLIError::Kind::failed,
              "It changed in morvu since you asked, so nothing was applied. Look again, then run it again."},
             {decided("failed", "asc_refused"), false, CLIError::Kind::failed,
              "morvu couldn't apply it (asc_refused). Nothing changed."},
             {decided("Waiting"), true, CLIError::Kind::failed, "morvu couldn't apply it (Waiting). Nothing changed."},
         }) {
        service.on("POST", "/v1/apps/1/versions").json(200, c.answer);
        for (bool json : {false, true}) {
            ChangeOptions options;
            options.output.jsonShort = json;
            auto change = versionChange();
            change.wait = c.wait;
            testing::internal::CaptureStdout();
            testing::internal::CaptureStderr();
            try {
                options.change(Client{std::string("t"), service.url()}, change);
                // Getting here means change returned normally, which these answers never allow.
                ADD_FAILURE() << "reported as done: " << c.answer;
            } catch (const CLIError& error) {
                EXPECT_EQ(error.kind(), c.kind) << c.answer;
                EXPECT_EQ(error.description(), c.text) << c.answer;
            }
            std::fflush(stdout);
            auto said = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
            // Both modes must print nothing: no done line, and in JSON mode no answer either.
            EXPECT_EQ(said, "") << "no done line, no answer printed: " << c.answer;
        }
    }
    EXPECT_TRUE(service.requests("GET", "/v1/plans/0f8fad5b-d9cb-469f-a165-70867728950e").empty())
        << "a decided plan is never polled";

    // No plan, or one applied at once, is the done line; so is a dry run, which changes nothing.
    for (const auto& answer : {std::string("{}"), decided("applied")}) {
        // An empty answer has no plan, and an applied plan is done at once. Both print only the
        // done line.
        service.on("POST", "/v1/apps/1/versions").json(200, answer);
        EXPECT_EQ(send(ChangeOptions{}, versionChange()).first, "\u2713 Version 1.2 made.\n") << answer;
    }
    ChangeOptions dry;
    dry.dryRun = true;
    // The dry-run sentence depends only on waits, which is absent here and so false. The denied
    // plan is not reported.
    service.on("POST", "/v1/apps/1/versions").json(200, decided("denied"));
    EXPECT_EQ(send(dry, versionChange()).first, "Dry run: morvu would apply this at once. Nothing changed.\n");
}

TEST_F(ChangeWording, OneOfASeriesOnlySaysItsDoneLine) {
    service.on("POST", "/v1/apps/1/versions").json(200, R"({})");
    ChangeOptions options;
    options.output.jsonShort = true;
    auto change = versionChange();
    // last set to false marks a change in the middle of a series. In JSON mode it prints no answer
    // on stdout and only its done line on stderr.
    change.last = false;
    auto [out, err] = send(options, change);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "\u2713 Version 1.2 made.\n");
}

} // namespace
} // namespace ChangeWordingTests
