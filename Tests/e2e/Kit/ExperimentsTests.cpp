/*
 * End-to-end tests of `kit experiments`: the listing in text, CSV and JSON, and the end, rerun and
 * delete changes with the requests they send and the lines they print. Each test registers answers
 * on a FakeService, runs the tool with a token and checks exit codes, output and the recorded
 * requests. The Answers helper scripts a change through approval states, and the tool prints its
 * done line only once the change is applied. A dry run or a denial ends without the done line. A
 * refused key, a missing winner or a missing sign-in end before anything is sent.
 */
#include <gtest/gtest.h>

#include <string>

#include "MorvuCLI/Core/Json.h"
#include "support/Answers.h"
#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace ExperimentsTests {
namespace {

namespace Answers = morvu::test::Answers;
using morvu::Json;
using morvu::test::FakeService;
using morvu::test::TempDir;

using KitExperiments = morvu::test::ToolTest;

// List path for app 1234567; end PUTs to the winner path and rerun DELETEs it.
constexpr const char* listPath = "/v1/apps/1234567/experiments";
constexpr const char* winnerPath = "/v1/apps/1234567/experiments/onboarding/winner";

const char* const oneEnded = R"({"experiments":[{"key":"onboarding","winner":"short","live":[
  {"name":"control","people":1234,"goals":[{"kind":"paid","reached":12,"conversion":0.25,"chanceToBeatControl":0.5}]}]}]})";

} // namespace

TEST_F(KitExperiments, AloneListsForPeopleRowsOrJson) {
    FakeService service;
    service.on("GET", listPath).json(200, oneEnded);
    // No subcommand word: bare `kit experiments` lists, the same as the csv run below that says
    // `list`.
    auto text = Run{"kit", "experiments", "--app", "1234567"}.service(service).token("t").go();
    ASSERT_EQ(text.exit, 0) << text.err;
    EXPECT_EQ(text.out, "\u25CB onboarding  ended, short won\n"
                        "  Variant  Users  Paid\n"
                        "  control  1,234  25%, 50% to beat the control\n");

    auto csv = Run{"kit", "experiments", "list", "--app", "1234567", "-o", "csv"}.service(service).token("t").go();
    ASSERT_EQ(csv.exit, 0) << csv.err;
    EXPECT_EQ(csv.out, "Experiment,State,Winner,Variant,Users,Goal,Reached,Conversion,Chance to Beat Control\n"
                       "onboarding,ended,short,control,1234,Paid,12,0.2500,0.5000\n");

    auto json = Run{"kit", "experiments", "--json", "--app", "1234567"}.service(service).token("t").go();
    ASSERT_EQ(json.exit, 0) << json.err;
    // --json prints the service's answer unchanged, and no request carries a query string, so
    // nothing asks for a further page.
    EXPECT_EQ(Json::parse(json.out), Json::parse(oneEnded)) << "the answer as it came, no next";
    for (const auto& request : service.requests()) EXPECT_EQ(request.rawQuery, "");

    // --json and -o both pick a format, so together they are refused with exit 2, and the count
    // stays at three, one request per earlier run.
    auto both = Run{"kit", "experiments", "--json", "-o", "md", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(both.exit, 2);
    EXPECT_EQ(service.requests().size(), 3u);
}

TEST_F(KitExperiments, NoExperimentsYet) {
    FakeService service;
    service.on("GET", listPath).json(200, R"({"experiments":[]})");
    auto text = Run{"kit", "experiments", "--app", "1234567"}.service(service).token("t").go();
    // With no experiments, text gives a hint, while CSV still prints its header row.
    EXPECT_EQ(text.out, "No experiments yet: they start once the app's code ships one.\n");
    auto csv = Run{"kit", "experiments", "--app", "1234567", "--output", "csv"}.service(service).token("t").go();
    EXPECT_EQ(csv.out, "Experiment,State,Winner,Variant,Users,Goal,Reached,Conversion,Chance to Beat Control\n");
    // An experiment with only a key lacks the fields the listing needs, and the run ends with exit
    // 9 instead of printing a partial table.
    service.on("GET", listPath).json(200, R"({"experiments":[{"key":"k"}]})");
    auto odd = Run{"kit", "experiments", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(odd.exit, 9) << odd.err;
}

TEST_F(KitExperiments, EndRerunAndDeleteSendTheirChanges) {
    FakeService service;
    service.on("PUT", winnerPath).json(200, "{}");
    service.on("DELETE", winnerPath).json(200, "{}");
    service.on("DELETE", "/v1/apps/1234567/experiments/onboarding").json(200, R"({"done":true})");

    // end sends the chosen variant as the JSON body of a PUT, with no query string.
    auto end = Run{"kit", "experiments", "end", "onboarding", "--winner", "short", "--app", "1234567"}.service(service).token("t").go();
    ASSERT_EQ(end.exit, 0) << end.err;
    EXPECT_EQ(end.out, "\u2713 Ended onboarding: everyone gets short from now on.\n");
    const auto put = service.requests("PUT", winnerPath).at(0);
    EXPECT_EQ(put.json(), (Json{{"variant", "short"}}));
    EXPECT_EQ(put.rawQuery, "");

    auto rerun = Run{"kit", "experiments", "rerun", "onboarding", "--app", "1234567"}.service(service).token("t").go();
    ASSERT_EQ(rerun.exit, 0) << rerun.err;
    EXPECT_EQ(rerun.out, "\u2713 Started onboarding again, split as its code has it.\n");

    // delete with --json prints the service's answer rather than the done line.
    auto remove = Run{"kit", "experiments", "delete", "onboarding", "--app", "1234567", "--json"}.service(service).token("t").go();
    ASSERT_EQ(remove.exit, 0) << remove.err;
    EXPECT_EQ(Json::parse(remove.out), (Json{{"done", true}})) << "the service's answer, not the done line";

    // Both DELETEs, rerun's and delete's, go out with an empty body and no Content-Type header.
    for (const auto* path : {winnerPath, "/v1/apps/1234567/experiments/onboarding"}) {
        const auto deletes = service.requests("DELETE", path);
        ASSERT_EQ(deletes.size(), 1u) << path;
        EXPECT_EQ(deletes[0].body, "");
        EXPECT_FALSE(deletes[0].header("Content-Type")) << path;
    }
}

TEST_F(KitExperiments, ADryRunNeverSaysDone) {
    FakeService service;
    // The answer says waits:true, so the dry run promises only a wait for approval; the request
    // carries dryRun=true.
    service.on("PUT", winnerPath).json(200, R"({"waits":true})");
    auto dry = Run{"kit", "experiments", "end", "onboarding", "--winner", "short", "--dry-run", "--app", "1234567"}
                   .service(service)
                   .token("t")
                   .go();
    ASSERT_EQ(dry.exit, 0) << dry.err;
    EXPECT_EQ(dry.out, "Dry run: this would wait for your approval in the morvu app. Nothing changed.\n");
    EXPECT_EQ(service.requests().at(0).rawQuery, "dryRun=true");
}

TEST_F(KitExperiments, AnApprovedEndSaysDoneOnlyOnceApplied) {
    FakeService service;
    TempDir dir;
    // The change is scripted to wait once and then be applied; the waiting line comes first and
    // the done line last.
    Answers::holdForApproval(service, "PUT", winnerPath, {"waiting", "applied"});
    auto run = Run{"kit", "experiments", "end", "onboarding", "--winner", "short", "--app", "1234567"}
                   .service(service)
                   .token("t")
                   .env("MORVU_CLOCK_PAUSES", (dir.path() / "pauses").string())
                   .go();
    ASSERT_EQ(run.exit, 0) << run.err;
    EXPECT_NE(run.out.find("\u25CF Waiting for your approval in the morvu app"), std::string::npos) << run.out;
    EXPECT_TRUE(run.out.ends_with("\u2713 Ended onboarding: everyone gets short from now on.\n")) << run.out;

    Answers::holdForApproval(service, "DELETE", winnerPath, {"denied"});
    auto denied = Run{"kit", "experiments", "rerun", "onboarding", "--app", "1234567"}
                      .service(service)
                      .token("t")
                      .env("MORVU_CLOCK_PAUSES", (dir.path() / "pauses2").string())
                      .go();
    // A denied approval ends with exit 5 and no check mark anywhere in the output.
    EXPECT_EQ(denied.exit, 5);
    EXPECT_EQ(denied.out.find("\u2713"), std::string::npos) << denied.out;
}

TEST_F(KitExperiments, KeysStayOneSegmentAndAddressesAreRefused) {
    FakeService service;
    service.onPrefix("PUT", "/v1/apps/1234567/experiments/").json(200, "{}");
    // A key with a slash and a space stays one path segment, because both are percent-encoded:
    // a%2Fb%20c.
    auto slash = Run{"kit", "experiments", "end", "a/b c", "--winner", "x", "--app", "1234567"}.service(service).token("t").go();
    ASSERT_EQ(slash.exit, 0) << slash.err;
    EXPECT_EQ(service.requests().at(0).path, "/v1/apps/1234567/experiments/a%2Fb%20c/winner");

    // Dot segments and keys holding ? or # are refused with exit 2 before sending, so the total
    // stays at the one PUT above.
    for (const char* key : {"..", ".", "a?b", "x#y"}) {
        auto refused = Run{"kit", "experiments", "delete", key, "--app", "1234567"}.service(service).token("t").go();
        EXPECT_EQ(refused.exit, 2) << key;
        EXPECT_NE(refused.err.find("can't be an experiment's key"), std::string::npos) << refused.err;
    }
    EXPECT_EQ(service.requests().size(), 1u) << "nothing sent for a refused key";

    // A missing --winner is a usage error with exit 2, and no token ends the run with exit 3;
    // neither sends a request.
    auto noWinner = Run{"kit", "experiments", "end", "onboarding", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(noWinner.exit, 2);
    auto signedOut = Run{"kit", "experiments", "end", "onboarding", "--winner", "x", "--app", "1234567"}.service(service).go();
    EXPECT_EQ(signedOut.exit, 3);
    EXPECT_EQ(service.requests().size(), 1u);
}

} // namespace ExperimentsTests
