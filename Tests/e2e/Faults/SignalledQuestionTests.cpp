// The tool asks whether to make a change and stops before the answer: Ctrl-Z at the question, or
// a question asked from the background (`morvu … &`), where reading the terminal stops it. The
// shell says the job stopped and, on `fg`, echoes the command below the question, so the question
// is asked again there; without it the tool waits for an answer to a question no longer in sight.
// The tool runs as a job of a shell with job control, as at a prompt.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace morvu::SignalledQuestionTests {

using test::FakeService;
using test::TempDir;

constexpr const char* appPath = "/v1/apps/1234567/availability";
constexpr const char* preview = R"({"waits":false,"details":{"addedCountries":["se","no"]}})";
constexpr const char* started = R"({"result":{"jobId":"1B4E28BA-2FA1-11D2-883F-0016D3CCA427","total":2}})";
const std::string question = "Make this change now? [y/N] ";
const std::string words = "availability set --regions se,no --app 1234567";
const std::string stopped = "the job stopped";

struct Stop {
    std::string what;
    std::string start; // the lines of the script that start the tool and wait for its stop
    std::vector<std::pair<std::string, std::string>> keys; // typed at the terminal until the stop
};

using SignalledQuestion = test::ToolTest;

TEST_F(SignalledQuestion, AfterFgTheQuestionIsAskedAgainAndItsAnswerCounts) {
    const std::vector<Stop> stops{
        {"Ctrl-Z at the question", "\"$TOOL\" " + words + "\n", {{question, "\x1a"}}},
        {"asked from the background",
         "\"$TOOL\" " + words + " &\n"
         "until read -r _ _ state _ < /proc/$!/stat && [ \"$state\" = T ]; do sleep 0.1; done\n",
         {}},
    };
    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.what);
        FakeService service;
        service.on("PUT", appPath).json(200, preview).then().json(200, started);
        TempDir home;
        Run run{"-c", "set -m\n" + stop.start + "echo \"" + stopped + "\"\nfg\necho \"done with $?\"\n"};
        run.program("bash")
            .service(service)
            .token("t")
            .home(home.path())
            .env("TOOL", MORVU_BINARY)
            .terminal(100, 40)
            .timeLimit(std::chrono::seconds(20));
        for (const auto& [shown, typed] : stop.keys) run.answer(shown, typed);
        run.answer(stopped, "").answer(question, "y\n");
        const auto result = run.go();
        EXPECT_FALSE(result.timedOut) << "the question wasn't asked again after fg:\n" << result.out;
        EXPECT_EQ(result.exit, 0) << result.out;
        const auto stoppedAt = result.out.find(stopped);
        ASSERT_NE(stoppedAt, std::string::npos) << result.out;
        // Asked again below the shell's echo of the command, once.
        const auto echoed = result.out.find(words, stoppedAt);
        ASSERT_NE(echoed, std::string::npos) << result.out;
        const auto again = result.out.find(question, echoed);
        EXPECT_NE(again, std::string::npos) << result.out;
        EXPECT_EQ(result.out.find(question, again + 1), std::string::npos) << result.out;
        EXPECT_NE(result.out.find("done with 0"), std::string::npos) << result.out;
        EXPECT_EQ(service.requests("PUT", appPath).size(), 2u) << "the answer after fg sends the change";
    }
}

} // namespace morvu::SignalledQuestionTests
