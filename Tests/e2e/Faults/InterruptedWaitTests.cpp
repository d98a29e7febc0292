// Ctrl-C, Ctrl-\, a kill or a closed terminal while the tool waits with its spinner turning: the
// tool ends as that signal ends a program, and the line it drew on is left erased, so the shell's
// prompt starts on a clean line instead of after the last frame. A terminal that holds the tool's
// output (Ctrl-S) never keeps it from ending.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/Answers.h"
#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace InterruptedWaitTests {

using morvu::test::FakeService;
namespace Answers = morvu::test::Answers;

using InterruptedWaits = morvu::test::ToolTest;

// Where a frame of the spinner starts: "\r[" and a stroke; nothing else the tool writes has it.
constexpr std::string_view frameStart = "\r[";
// The line erased, and any style closed.
constexpr std::string_view cleared = "\r\x1b[2K\x1b[0m";

const std::string versionsPath = "/v1/apps/1234567/versions";
const std::string versions = R"({"primaryLocale":"en-US","versions":[
  {"versionId":"v-ios-13","platform":"ios","version":"1.3","state":"prepareforsubmission","editable":true,
   "deletable":true,"texts":[]}]})";

// A wait that doesn't end by itself, the command that waits, and the request that shows the wait
// has begun: a signal sent on a frame of an earlier step could meet that step's spinner ending by
// itself, erasing its line in the ordinary way, and the end would then find nothing to tidy.
struct Wait {
    std::string what;
    std::function<void(FakeService&)> serve;
    std::vector<std::string> words;
    std::string begunMethod, begunPath;
};

bool received(const FakeService& service, const Wait& wait) {
    for (const auto& request : service.requests())
        if (request.method == wait.begunMethod && request.path == wait.begunPath) return true;
    return false;
}

std::vector<Wait> waits() {
    return {
        {"the approval of a change",
         [](FakeService& s) {
             s.on("GET", versionsPath).json(200, versions);
             Answers::holdForApproval(s, "DELETE", versionsPath + "/v-ios-13", {"waiting"});
         },
         {"versions", "delete", "1.3", "--app", "1234567"},
         "GET",
         Answers::planPath()},
        {"a download of offer codes",
         [](FakeService& s) {
             const std::string offers = "/v1/apps/1234567/products/pro.monthly/offers";
             s.on("GET", offers)
                 .json(200, R"({"offers":[{"offerId":"o1","name":"Summer","active":true,"eligibilities":["new"],
                               "codes":[{"id":"live","active":true,"created":"2026-02-01T00:00:00Z"}]}]})");
             s.on("POST", offers + "/o1/codes/live/download").delay(std::chrono::seconds(30)).body("text/csv", "Code\n");
         },
         {"offer-codes", "download", "pro.monthly", "--offer", "Summer", "--file", "c.csv", "--app", "1234567"},
         "POST",
         "/v1/apps/1234567/products/pro.monthly/offers/o1/codes/live/download"},
    };
}

TEST_F(InterruptedWaits, ASignalWhileTheSpinnerTurnsEndsTheToolWithItsLineErased) {
    morvu::test::TempDir folder;
    for (const Wait& wait : waits())
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
            SCOPED_TRACE(wait.what + ", " + sigabbrev_np(signal));
            FakeService service;
            wait.serve(service);
            const auto result = Run(wait.words)
                                    .service(service)
                                    .token("t")
                                    .cwd(folder.path())
                                    .terminal(80)
                                    .signalWhenShown(std::string(frameStart), signal,
                                                     [&] { return received(service, wait); })
                                    .go();
            EXPECT_EQ(result.signal, signal) << "exit " << result.exit << "\n" << result.out;
            const auto lastFrame = result.out.rfind(frameStart);
            ASSERT_NE(lastFrame, std::string::npos) << result.out;
            // Nothing after the last frame but its erasing: the prompt comes next.
            const std::string after = result.out.substr(result.out.find(']', lastFrame) + 1);
            EXPECT_EQ(after, cleared) << result.out;
        }
}

// Ctrl-S stops the terminal's output while the spinner turns, then a kill, a supervisor or
// `timeout` sends a signal: the tool ends by it at once, whatever it still had to say to the
// terminal, and leaves nothing in its temporary folder or the working folder.
TEST_F(InterruptedWaits, ASignalEndsTheToolWhileTheTerminalHoldsItsOutput) {
    for (const Wait& wait : waits())
        for (int signal : {SIGTERM, SIGHUP}) {
            SCOPED_TRACE(wait.what + ", " + sigabbrev_np(signal));
            morvu::test::TempDir folder, temporary;
            FakeService service;
            wait.serve(service);
            const auto result = Run(wait.words)
                                    .service(service)
                                    .token("t")
                                    .cwd(folder.path())
                                    .env("TMPDIR", temporary.path().string())
                                    .terminal(80)
                                    .stopOutputWhenShown(std::string(frameStart))
                                    .signalWhenShown(std::string(frameStart), signal)
                                    .timeLimit(std::chrono::seconds(20))
                                    .go();
            EXPECT_FALSE(result.timedOut) << "the tool waited on the stopped terminal";
            EXPECT_EQ(result.signal, signal) << "exit " << result.exit << "\n" << result.out;
            EXPECT_EQ(morvu::test::pathsBelow(folder.path()), std::vector<std::string>{});
            EXPECT_EQ(morvu::test::pathsBelow(temporary.path()), std::vector<std::string>{});
        }
}

} // namespace InterruptedWaitTests
