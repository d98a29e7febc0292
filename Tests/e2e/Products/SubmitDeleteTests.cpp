/*
 * Checks products submit and products delete end to end. It covers the body each sends, the line
 * printed on success, dry runs, and the wait for approval when the service answers that a change
 * waits. Answers::holdForApproval scripts the approval plan the tool polls, and each waiting run
 * gets the PauseLog's variable in its environment. In text mode the waiting line goes to standard
 * output and a refusal's closing line to standard error. With --json the waiting line moves to
 * standard error, so standard output holds one JSON answer.
 */
#include <gtest/gtest.h>

#include <string>

#include "MorvuCLI/Core/Json.h"
#include "support/Answers.h"
#include "support/FakeService.h"
#include "support/PauseLog.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace ProductSubmitDeleteTests {

namespace Answers = morvu::test::Answers;
using morvu::Json;
using morvu::test::FakeService;
using ProductChanges = morvu::test::ToolTest;

constexpr const char* productPath = "/v1/apps/1234567/products/pro.monthly";
// The submit route hangs off the product path, so the one product ID serves both commands.
const std::string submitPath = std::string(productPath) + "/submit";

TEST_F(ProductChanges, SubmitSendsThePlatformAndWithVersionOnlyWhenAsked) {
    FakeService service;
    service.on("POST", submitPath).json(200, R"({"waits":false})");
    // Without -p the platform sent is ios, and withVersion appears only when --with-version is
    // given.
    auto plain = Run{"products", "submit", "pro.monthly", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(plain.exit, 0) << plain.err;
    EXPECT_EQ(plain.out, "\u2713 Sent pro.monthly to App Review.\n");

    auto withVersion = Run{"products", "submit", "pro.monthly", "-p", "macos", "--with-version", "--app", "1234567"}
                           .service(service)
                           .token("t")
                           .go();
    EXPECT_EQ(withVersion.exit, 0) << withVersion.err;
    // With the version, the product does not go to review by itself, and the output points to the
    // command that sends both.
    EXPECT_EQ(withVersion.out, "\u2713 pro.monthly goes to App Review with the version.\n"
                               "Next: morvu submit, which sends them together\n");

    auto sent = service.requests("POST", submitPath);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].json(), (Json{{"platform", "ios"}}));
    EXPECT_EQ(sent[1].json(), (Json{{"platform", "macos"}, {"withVersion", true}}));
    EXPECT_EQ(sent[0].rawQuery, "");

    // watchos is refused with exit 2, and the POST count staying at two shows nothing was sent.
    auto badPlatform = Run{"products", "submit", "pro.monthly", "-p", "watchos", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(badPlatform.exit, 2);
    EXPECT_EQ(service.requests("POST", submitPath).size(), 2u);
}

TEST_F(ProductChanges, DeleteSendsNoBodyAndJsonHasNoNext) {
    FakeService service;
    service.on("DELETE", productPath).json(200, R"({"waits":false,"id":"x"})");
    auto text = Run{"products", "delete", "pro.monthly", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(text.exit, 0) << text.err;
    EXPECT_EQ(text.out, "\u2713 Deleted pro.monthly.\n");
    auto json = Run{"products", "delete", "pro.monthly", "--app", "1234567", "--json"}.service(service).token("t").go();
    EXPECT_EQ(json.exit, 0) << json.err;
    // --json prints the delete's answer as it came, adding no next key.
    EXPECT_EQ(Json::parse(json.out), (Json{{"waits", false}, {"id", "x"}}));

    auto sent = service.requests("DELETE", productPath);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].body, "");
    EXPECT_FALSE(sent[0].header("Content-Type")) << "no body at all, not an empty object";
}

TEST_F(ProductChanges, DryRunAsksWithDryRunTrueAndChangesNothing) {
    FakeService service;
    service.on("POST", submitPath).json(200, R"({"waits":true})");
    service.on("DELETE", productPath).json(200, R"({"waits":false})");
    auto submit = Run{"products", "submit", "pro.monthly", "--app", "1234567", "--dry-run"}.service(service).token("t").go();
    EXPECT_EQ(submit.exit, 0) << submit.err;
    // The dry-run line follows the answer's waits value: true gives the approval message, false
    // the apply-at-once one.
    EXPECT_EQ(submit.out, "Dry run: this would wait for your approval in the morvu app. Nothing changed.\n");
    auto remove = Run{"products", "delete", "pro.monthly", "--app", "1234567", "--dry-run"}.service(service).token("t").go();
    EXPECT_EQ(remove.out, "Dry run: morvu would apply this at once. Nothing changed.\n");
    EXPECT_EQ(service.requests("POST", submitPath).at(0).rawQuery, "dryRun=true");
    EXPECT_EQ(service.requests("DELETE", productPath).at(0).rawQuery, "dryRun=true");
}

TEST_F(ProductChanges, TheApprovalWaitEndsInTheDoneLineOrTheRefusal) {
    // Each case ends the plan in one state with its exit code and closing line. applied exits 0
    // and ends standard output, while denied (5) and expired (1) end standard error.
    struct Case {
        const char* last;
        int exit;
        std::string ending;
    } cases[] = {
        {"applied", 0, "\u2713 Deleted pro.monthly.\n"},
        {"denied", 5, "Denied in the morvu app. Nothing changed.\n"},
        {"expired", 1, "No one decided it in time, so nothing changed. Run it again to ask again.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.last);
        FakeService service;
        Answers::holdForApproval(service, "DELETE", productPath, {"waiting", c.last});
        morvu::test::PauseLog pauses;
        auto result = Run{"products", "delete", "pro.monthly", "--app", "1234567"}
                          .service(service)
                          .token("t")
                          .env(pauses.variable(), pauses.file())
                          .go();
        EXPECT_EQ(result.exit, c.exit) << result.err;
        EXPECT_TRUE(result.out.starts_with("\u25CF Waiting for your approval in the morvu app")) << result.out;
        EXPECT_TRUE((c.exit == 0 ? result.out : result.err).ends_with(c.ending)) << result.out << result.err;
        // The plan is fetched once per scripted state, waiting and then the last one, so the tool
        // stops polling as soon as a final state appears.
        EXPECT_EQ(service.requests("GET", Answers::planPath()).size(), 2u);
    }
}

TEST_F(ProductChanges, WaitingLinesGoToStandardErrorWithJson) {
    FakeService service;
    Answers::holdForApproval(service, "POST", submitPath, {"applied"});
    morvu::test::PauseLog pauses;
    auto result = Run{"products", "submit", "pro.monthly", "--app", "1234567", "--json"}
                      .service(service)
                      .token("t")
                      .env(pauses.variable(), pauses.file())
                      .go();
    EXPECT_EQ(result.exit, 0) << result.err;
    // state comes from the plan's last look, because with --json standard output holds only that
    // one answer.
    EXPECT_EQ(Json::parse(result.out)["state"], "applied") << "the applied plan as the last look gave it";
    EXPECT_FALSE(Json::parse(result.out).contains("next"));
    EXPECT_NE(result.err.find("\u25CF Waiting for your approval in the morvu app"), std::string::npos) << result.err;
}

} // namespace ProductSubmitDeleteTests
