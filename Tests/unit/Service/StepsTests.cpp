/*
 * Checks Steps, which records each step of a change in its report, tells people about it on
 * standard error, and renders the report as JSON. skip, unchanged and planned only record and
 * print. change sends a request through Client, follows an approval plan when the answer carries
 * one, and records the step only once it is applied or in a dry run. finish prints the JSON
 * document to standard output only in JSON mode. The StepsChange fixture runs change against a
 * fake service with the clock speed set to 100.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Service/Steps.h"
#include "support/FakeService.h"
#include "support/Pipes.h"

namespace morvu::StepsTests {
namespace {

using namespace std::chrono_literals;

// An Output whose json() answer the test sets; nothing else of Output is overridden.
struct FakeOutput : Output {
    bool asJson = false;
    bool json() const override { return asJson; }
};

// A fixed plan id in lower case; the document test expects it back in upper case.
constexpr const char* planId = "6f1d2c3b-4a59-4e8f-9d0c-1b2a3f4e5d6c";

// With no lines the text ends in a full stop. With lines it ends in a colon, followed by each line
// after a newline and no trailing newline.
TEST(Steps, SaidJoinsTextAndLines) {
    EXPECT_EQ(Steps::said("Pushed", {}), "Pushed.");
    EXPECT_EQ(Steps::said("Pushed", {"a", "b"}), "Pushed:\na\nb");
}

// unchanged takes a list of step names and one summary: it prints one line but records each name
// on its own. With no names it prints the summary and records nothing. skip records "skipped" and
// planned records "dryrun", even though the dry-run flag is off here, and none of them has a plan.
TEST(Steps, RecordsEachKindOfStepAndSaysIt) {
    FakeOutput output;
    output.asJson = true;
    Steps steps(output, false);
    auto said = test::consoleError([&] {
        steps.skip("set the copyright", "the repo has none");
        steps.unchanged({"set en-US's texts", "set de-DE's texts"}, "Texts of 2 languages");
        steps.unchanged({}, "Content Rights");
        steps.planned("set the review information", {"  notes"});
    });
    EXPECT_EQ(said, "\u00B7 set the copyright: the repo has none\n"
                    "\u00B7 Texts of 2 languages: unchanged.\n"
                    "\u00B7 Content Rights: unchanged.\n"
                    "Dry run: would set the review information:\n  notes\n");
    EXPECT_EQ(steps.report, (std::vector<Steps::Step>{
                                {"set the copyright", "skipped", std::nullopt},
                                {"set en-US's texts", "unchanged", std::nullopt},
                                {"set de-DE's texts", "unchanged", std::nullopt},
                                {"set the review information", "dryrun", std::nullopt},
                            }));
}

// The probe holds escape sequences and a C1 control in UTF-8. Every control byte is removed from
// reasons and plan lines, while tabs, carriage returns and the Unicode line separator become
// spaces.
TEST(Steps, LinesAndReasonsReachTheTerminalWithoutControlCharacters) {
    FakeOutput output;
    output.asJson = true; // human lines on standard error
    Steps steps(output, true);
    const std::string probe = "\x1b]0;owned\x07\x1b[2J\xc2\x9b" "1m";
    auto said = test::consoleError([&] {
        steps.skip("set the copyright", "App Store Connect said " + probe + "no");
        steps.planned("set the texts", {"  Name: Koala" + probe, "  Notes:\tone\rtwo\u2028three"});
    });
    // Each is one line: a line break or a tab in it shows as a space.
    EXPECT_EQ(said, "\u00B7 set the copyright: App Store Connect said ]0;owned[2J1mno\n"
                    "Dry run: would set the texts:\n  Name: Koala]0;owned[2J1m\n  Notes: one two three\n");
}

// An empty report renders as an empty steps array. Members appear in alphabetical order, and plan
// is written only when the step has one, as an upper-case UUID.
TEST(Steps, DocumentWritesThePlanInUpperCaseAndLeavesOutAMissingOne) {
    FakeOutput output;
    Steps steps(output, false);
    EXPECT_EQ(steps.document(), "{\n  \"steps\": []\n}");
    steps.report.push_back({"set the copyright", "applied", UUID::parse(planId)});
    steps.report.push_back({"set a/b", "unchanged", std::nullopt});
    EXPECT_EQ(steps.document(), "{\n"
                                "  \"steps\": [\n"
                                "    {\n"
                                "      \"plan\": \"6F1D2C3B-4A59-4E8F-9D0C-1B2A3F4E5D6C\",\n"
                                "      \"state\": \"applied\",\n"
                                "      \"step\": \"set the copyright\"\n"
                                "    },\n"
                                "    {\n"
                                "      \"state\": \"unchanged\",\n"
                                "      \"step\": \"set a/b\"\n"
                                "    }\n"
                                "  ]\n"
                                "}");
}

// In human mode finish writes nothing; in JSON mode it writes the document and a newline to
// standard output.
TEST(Steps, FinishPrintsOnlyForJsonOutput) {
    FakeOutput output;
    Steps steps(output, false);
    steps.report.push_back({"set the copyright", "applied", std::nullopt});
    testing::internal::CaptureStdout();
    steps.finish();
    // Flushing before the capture ends makes sure buffered text is included.
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "people saw every step already";

    output.asJson = true;
    testing::internal::CaptureStdout();
    steps.finish();
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), steps.document() + "\n");
}

class StepsChange : public ::testing::Test {
protected:
    // Speeding the clock up shortens the waits inside change. TearDown sets the speed back to 1 so
    // later tests run at normal speed.
    void SetUp() override { Clock::setSpeed(100); }
    void TearDown() override { Clock::setSpeed(1); }

    // A client for the fake service, with "t" as its token.
    Client client() const { return Client{std::string("t"), service.url()}; }

    test::FakeService service;
    FakeOutput output;
};

// The PATCH answers with a waiting plan that expires three days out, and change then fetches the
// plan and finds it applied. It prints the waiting line with the expiry and the done line with the
// step's lines, records the plan id, and sends the JSON body to the service unchanged.
TEST_F(StepsChange, AppliedAfterApprovalRecordsThePlan) {
    const auto expires = IsoDate::format(Clock::now() + 3 * 24h);
    service.on("PATCH", "/v1/apps/1/versions/v1")
        .json(200, Json{{"plan", {{"id", planId}, {"state", "waiting"}, {"expiresAt", expires}}}}.dump());
    service.on("GET", std::string("/v1/plans/") + planId)
        .json(200, Json{{"id", planId}, {"state", "applied"}, {"expiresAt", expires}}.dump());
    output.asJson = true;
    Steps steps(output, false);
    auto said = test::consoleError([&] {
        steps.change(client(), "PATCH", "/v1/apps/1/versions/v1", Json{{"copyright", "2026 Ada"}}, "Set the copyright",
                     "set the copyright", {"  2026 Ada"});
    });
    const auto until = Format::moment(*IsoDate::parse(expires), Clock::now());
    EXPECT_EQ(said, "\u25CF Waiting for your approval in the morvu app to set the copyright, until " + until +
                        "\u2026\n\u2713 Set the copyright:\n  2026 Ada\n")
        << "the expiry is named even days away";
    ASSERT_EQ(steps.report.size(), 1u);
    EXPECT_EQ(steps.report[0], (Steps::Step{"set the copyright", "applied", UUID::parse(planId)}));
    EXPECT_EQ(service.requests()[0].json(), (Json{{"copyright", "2026 Ada"}}));
}

// A dry run sends each request with dryRun=true and records "dryrun". An answer with waits set to
// true adds "after your approval" to the line. then() gives the second request its own answer.
TEST_F(StepsChange, DryRunSaysWhatWouldHappen) {
    service.on("PATCH", "/v1/apps/1/versions/v1").json(200, R"({"waits":true})").then().json(200, R"({})");
    output.asJson = true;
    Steps steps(output, true);
    auto said = test::consoleError([&] {
        steps.change(client(), "PATCH", "/v1/apps/1/versions/v1", std::nullopt, "Set it", "set the copyright", {});
        steps.change(client(), "PATCH", "/v1/apps/1/versions/v1", std::nullopt, "Set it", "set the build", {});
    });
    EXPECT_EQ(said, "Dry run: would set the copyright, after your approval.\nDry run: would set the build.\n");
    EXPECT_EQ(steps.report, (std::vector<Steps::Step>{{"set the copyright", "dryrun", std::nullopt},
                                                      {"set the build", "dryrun", std::nullopt}}));
    for (const auto& request : service.requests()) EXPECT_EQ(request.rawQuery, "dryRun=true");
}

// A 409 makes change throw the CLIError and leaves the report as it was.
TEST_F(StepsChange, AFailedChangeRecordsNothing) {
    service.on("PATCH", "/v1/apps/1/versions/v1").json(409, R"({"error":"conflict","message":"No."})");
    Steps steps(output, false);
    steps.report.push_back({"set the texts", "applied", std::nullopt});
    EXPECT_THROW(steps.change(client(), "PATCH", "/v1/apps/1/versions/v1", std::nullopt, "Set it", "set it", {}),
                 CLIError);
    EXPECT_EQ(steps.report.size(), 1u) << "the steps before stay";
}

// A plan already denied, expired or failed in the first answer ends change. Denied maps to
// Kind::denied and the other two to failed, and nothing is printed or recorded.
TEST_F(StepsChange, AFirstAnswerAlreadyDecidedFailsAndRecordsNothing) {
    const auto expires = IsoDate::format(Clock::now() + 1h);
    output.asJson = true; // every line on standard error
    for (const auto& [state, kind] : std::vector<std::pair<std::string, CLIError::Kind>>{
             {"denied", CLIError::Kind::denied}, {"expired", CLIError::Kind::failed}, {"failed", CLIError::Kind::failed}}) {
        service.on("PATCH", "/v1/apps/1/versions/v1")
            .json(200, Json{{"plan", {{"id", planId}, {"state", state}, {"expiresAt", expires}}}}.dump());
        Steps steps(output, false);
        std::optional<CLIError::Kind> failed;
        auto said = test::consoleError([&] {
            try {
                steps.change(client(), "PATCH", "/v1/apps/1/versions/v1", std::nullopt, "Set the copyright",
                             "set the copyright", {});
            } catch (const CLIError& error) {
                failed = error.kind();
            }
        });
        EXPECT_EQ(failed, kind) << state;
        EXPECT_EQ(said, "") << "no done line: " << state;
        EXPECT_TRUE(steps.report.empty()) << state;
    }
}

} // namespace
} // namespace morvu::StepsTests
