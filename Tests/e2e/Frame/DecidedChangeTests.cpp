/*
 * Checks that a change command whose very first reply already holds a settled plan ends with that
 * plan's exit status and message, prints nothing to standard output and never polls the plan. Each
 * case in the shared table is run through `versions delete`, in text and `--json` modes, and
 * through `testers remove`. An applied plan in the first reply is checked to end like an ordinary
 * success. `decided` builds each reply body that the fake service hands back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Answers.h"
#include "support/FakeService.h"
#include "support/Run.h"

// A change whose very first answer holds a plan someone already decided: the command ends as it
// would after waiting for that decision, never with its done line.
namespace DecidedChangeTests {
namespace {

namespace Answers = morvu::test::Answers;

using morvu::test::FakeService;
using morvu::test::RunResult;

using DecidedChange = morvu::test::ToolTest;

constexpr const char* versionsPath = "/v1/apps/1234567/versions";
constexpr const char* deletePath = "/v1/apps/1234567/versions/v-ios-20";
constexpr const char* removePath = "/v1/apps/1234567/testflight/testers/remove";

// {"plan": …} already in `state`, with the plan's error when given.
std::string decided(const std::string& state, const std::string& error = "") {
    // The plan is parsed rather than used as a string so that an error field can be added before
    // it is wrapped under "plan".
    auto plan = morvu::Json::parse(Answers::plan(state, Answers::inAnHour()));
    // An empty error adds no field, so only the "failed" case carries one.
    if (!error.empty()) plan["error"] = error;
    return morvu::Json{{"plan", plan}}.dump();
}

// One reply body paired with the exit status and the exact standard error it must produce.
struct Case {
    std::string answer;
    int exit;
    std::string err;
};

// Denied ends with 5, while expired and failed both end with 1, so the exit code alone cannot tell
// those two apart.
const std::vector<Case> cases{
    {decided("denied"), 5, "Denied in the morvu app. Nothing changed.\n"},
    {decided("expired"), 1, "No one decided it in time, so nothing changed. Run it again to ask again.\n"},
    {decided("failed", "interrupted"), 1,
     "morvu was interrupted applying it, so it may or may not have gone through. Look before running it again.\n"},
};

TEST_F(DecidedChange, VersionsDeleteIsNotReportedAsDone) {
    for (const auto& c : cases) {
        // The `--json` run must stay silent too, echoing neither the answer nor a done line.
        for (bool json : {false, true}) {
            FakeService service;
            // The versions listing is served so that the command gets as far as sending the DELETE
            // on `deletePath`.
            service.on("GET", versionsPath).json(200, Answers::preparedAndLive);
            service.on("DELETE", deletePath).json(200, c.answer);
            std::vector<std::string> words{"versions", "delete", "2.0", "--app", "1234567"};
            if (json) words.push_back("--json");
            auto result = Run(words).service(service).token("t").go();
            EXPECT_EQ(result.exit, c.exit) << c.answer;
            EXPECT_EQ(result.out, "") << "neither the done line nor the answer: " << c.answer;
            EXPECT_EQ(result.err, c.err) << c.answer;
            // No request to the plan path shows that the settled state came from the first answer
            // alone.
            EXPECT_TRUE(service.requests("GET", Answers::planPath()).empty()) << "a decided plan isn't polled";
        }
    }
}

TEST_F(DecidedChange, TestersRemoveIsNotReportedAsDone) {
    for (const auto& c : cases) {
        FakeService service;
        service.on("POST", removePath).json(200, c.answer);
        auto result = Run{"testers", "remove", "ada@example.com", "--app", "1234567"}.service(service).token("t").go();
        EXPECT_EQ(result.exit, c.exit) << c.answer;
        EXPECT_EQ(result.out, "") << c.answer;
        EXPECT_EQ(result.err, c.err) << c.answer;
    }

    // Applied in the first answer is done, as an answer without a plan is.
    FakeService service;
    // This is the contrast case: an "applied" plan must produce the done line and exit 0.
    service.on("POST", removePath).json(200, decided("applied"));
    auto applied = Run{"testers", "remove", "ada@example.com", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(applied.exit, 0) << applied.err;
    EXPECT_EQ(applied.out, "\u2713 Removed ada@example.com from every group of this app's TestFlight.\n"
                           "Their testing of your other apps stays.\n");
}

} // namespace
} // namespace DecidedChangeTests
