/*
 * Runs the intro-offers commands that change things (create, delete, undo and the job status card)
 * against a FakeService primed with canned replies, then checks the exit code, the printed text
 * and the exact requests sent. Most cases build their own FakeService, so the request log they
 * inspect holds only their own run. Exit codes seen here: 0 for success, 2 for a refused command
 * line, 5 when the question is declined, and 6 when a change needs an answer but `--json` was
 * given and no terminal was there to ask. A change without `--yes` first sends a request with
 * `dryRun=true` and sends the real one only once it is confirmed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "support/FakeService.h"
#include "support/Run.h"

namespace morvu::IntroOffersChangeTests {

using test::FakeService;

using IntroOffersChange = test::ToolTest;

// The endpoint that create POSTs to and delete sends DELETE to, for product pro.monthly of app
// 1234567.
constexpr const char* offersPath = "/v1/apps/1234567/subscriptions/pro.monthly/intro-offers";
// Canned reply from a change the service accepted: it names a job whose ID is in upper case.
constexpr const char* started = R"({"result":{"jobId":"1B4E28BA-2FA1-11D2-883F-0016D3CCA427","total":175}})";
// The ID from `started` in lower case; the tool is expected to print it this way in the Next and
// Undo lines.
constexpr const char* jobId = "1b4e28ba-2fa1-11d2-883f-0016d3cca427";

// Builds the create command for pro.monthly in app 1234567 and appends the given options after the
// fixed words.
std::vector<std::string> create(std::vector<std::string> more) {
    std::vector<std::string> words{"intro-offers", "create", "pro.monthly", "--app", "1234567"};
    words.insert(words.end(), more.begin(), more.end());
    return words;
}

// Each case checks how typed values become the body, with no dryRun query: "Free-Trial" and "pay
// up front" become freetrial and payupfront, 3d and 6m become threedays and sixmonths, a plain
// price such as 0.99 goes out as price while -25% goes out as discount 25, and --country goes out
// as territory. Free trial and pay up front send periods 1, and --regions "se,EU" is sent as
// ["se","eu"].
TEST_F(IntroOffersChange, CreateSendsTheBodyOfEachModeAndNamesTheJob) {
    struct Case {
        std::vector<std::string> options;
        const char* body;
        const char* summary;
    };
    const std::vector<Case> cases{
        {{"--mode", "Free-Trial", "--duration", "3d", "--from", "2031-05-01", "--until", "2031-06-01", "--regions", "se,EU"},
         R"({"mode":"freetrial","duration":"threedays","periods":1,"startDate":"2031-05-01","endDate":"2031-06-01",)"
         R"("countries":["se","eu"]})",
         "A free trial of 3 days, on pro.monthly from May 1, 2031 to Jun 1, 2031, in SE and eu."},
        {{"--mode", "payasyougo", "--periods", "3", "--price", "0.99", "--country", "SWE", "--from", "2031-05-01"},
         R"({"mode":"payasyougo","periods":3,"price":0.99,"territory":"SWE","startDate":"2031-05-01"})",
         "Pay as you go, 0.99 a period for 3 periods in SWE, on pro.monthly from May 1, 2031."},
        {{"--mode", "pay up front", "--duration", "6m", "--price", "-25%", "--from", "2031-05-01"},
         R"({"mode":"payupfront","duration":"sixmonths","periods":1,"discount":25,"startDate":"2031-05-01"})",
         "Pay up front, at least 25% off for 6 months, on pro.monthly from May 1, 2031."},
    };
    for (const auto& c : cases) {
        FakeService service;
        service.on("POST", offersPath).json(200, started);
        auto words = create(c.options);
        // With --yes the tool asks nothing, so the single POST is the real change.
        words.push_back("--yes");
        auto result = Run(words).service(service).token("t").go();
        EXPECT_EQ(result.exit, 0) << result.err;
        // The summary, a blank line, the check-mark line, then Next and Undo, each naming the job
        // in lower case.
        EXPECT_EQ(result.out, std::string(c.summary) +
                                  "\n\n\u2713 morvu makes it as your key's hour allows.\n"
                                  "Next: morvu intro-offers status " + jobId + "\nUndo: morvu intro-offers undo " +
                                  jobId + "\n");
        const auto sent = service.requests("POST", offersPath);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].rawQuery, "");
        EXPECT_EQ(sent[0].body, c.body);
    }
}

// Every malformed option ends in exit 2 and an empty request log. A date that does not exist,
// 2026-02-30, is refused, and --price followed by another option counts as --price with no value.
TEST_F(IntroOffersChange, CreateRefusesBeforeAnyRequest) {
    struct Case {
        std::vector<std::string> options;
        const char* says;
    };
    const std::vector<Case> cases{
        {{"--mode", "freetrial", "--duration", "1w", "--price", "--country", "se"},
         "--price needs a value: a price, as 0.99, or a discount, as -25%."},
        {{"--mode", "trial", "--duration", "1w"}, "--mode is freetrial, payasyougo or payupfront."},
        {{"--mode", "payupfront", "--price", "1"}, "Give --duration, how long it lasts: 3d, 1w, 2w, 1m, 2m, 3m, 6m or 1y."},
        {{"--mode", "payasyougo", "--price", "-12.5%"}, "--price -12.5%: a discount is in whole percent, as -25%."},
        {{"--mode", "payasyougo", "--price", "1", "--regions", "se,x"}, "regions are separated by commas"},
        {{"--mode", "payasyougo", "--price", "1", "--from", "2026-02-30"}, "--from is a date, as 2026-11-02, or soonest."},
        {{"--mode", "payasyougo", "--price", "1", "--periods", "x"}, "--periods"},
    };
    for (const auto& c : cases) {
        FakeService service;
        auto result = Run(create(c.options)).service(service).token("t").go();
        EXPECT_EQ(result.exit, 2) << result.err;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        EXPECT_TRUE(service.requests().empty());
    }
    // With no token and no --app, the hyphenated product ID is still refused as a usage error.
    FakeService service;
    auto bad = Run{"intro-offers", "create", "pro-monthly", "--mode", "freetrial", "--duration", "1w"}.service(service).go();
    EXPECT_EQ(bad.exit, 2);
    EXPECT_NE(bad.err.find("A product ID is letters"), std::string::npos) << bad.err;
}

// The same create runs three ways. With --json and no terminal it sends one dry run, prints the
// preview JSON on stdout and the summary on stderr, and exits 6. With --dry-run it sends one
// request and exits 0. With a terminal answering y it sends two POSTs. The preview's
// details.countries of 175 becomes "in 175 countries" in the summary and in the confirmation line.
TEST_F(IntroOffersChange, CreateAsksWithTheDryRunsDetails) {
    const char* preview = R"({"waits":true,"details":{"countries":175,"ending":2,"currency":"EUR"}})";
    const auto options = create({"--mode", "freetrial", "--duration", "1m", "--from", "2031-05-01"});

    FakeService unasked;
    unasked.on("POST", offersPath).json(200, preview);
    auto words = options;
    words.push_back("--json");
    auto noTerminal = Run(words).service(unasked).token("t").go();
    EXPECT_EQ(noTerminal.exit, 6);
    EXPECT_EQ(Json::parse(noTerminal.out), Json::parse(preview));
    EXPECT_TRUE(noTerminal.err.starts_with("A free trial of 1 month, on pro.monthly from May 1, 2031, in 175 countries.\n"))
        << noTerminal.err;
    EXPECT_TRUE(noTerminal.err.ends_with("Nothing sent. Run it again with --yes to send it for approval in the morvu app.\n"))
        << noTerminal.err;
    ASSERT_EQ(unasked.requests().size(), 1u);
    EXPECT_EQ(unasked.requests()[0].query("dryRun"), "true");

    FakeService dry;
    dry.on("POST", offersPath).json(200, preview);
    words = options;
    words.push_back("--dry-run");
    auto dryRun = Run(words).service(dry).token("t").go();
    EXPECT_EQ(dryRun.exit, 0) << dryRun.err;
    EXPECT_TRUE(dryRun.out.ends_with("Dry run: this would wait for your approval in the morvu app. Nothing changed.\n"))
        << dryRun.out;
    EXPECT_EQ(dry.requests().size(), 1u);

    FakeService service;
    // then() queues a second reply, so the first POST (the dry run) gets the preview and the
    // second gets the job.
    service.on("POST", offersPath).json(200, preview).then().json(200, started);
    // terminal() runs the tool at a terminal so it can ask, and answer() replies once the exact
    // prompt text has been written.
    auto yes = Run(options)
                   .service(service)
                   .token("t")
                   .terminal(120)
                   .answer("Send this for approval in the morvu app? [y/N] ", "y\n")
                   .go();
    EXPECT_EQ(yes.exit, 0) << yes.out;
    EXPECT_NE(yes.out.find(" morvu makes it in 175 countries as your key's hour allows."), std::string::npos)
        << yes.out;
    EXPECT_NE(yes.out.find("Undo: morvu intro-offers undo " + std::string(jobId)), std::string::npos) << yes.out;
    EXPECT_EQ(service.requests("POST", offersPath).size(), 2u);
}

// Deleting sends the regions as the query countries=se,eu, percent-encoded in the raw query, and
// no body. No Undo line is printed because a deletion can't be undone.
TEST_F(IntroOffersChange, DeleteWithYesSendsOneDeleteAndNoUndo) {
    FakeService service;
    service.on("DELETE", offersPath).json(200, started);
    auto result = Run{"intro-offers", "delete", "pro.monthly", "--regions", "se,eu", "--yes", "--app", "1234567"}
                      .service(service)
                      .token("t")
                      .go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "Takes pro.monthly's introductory offers off in SE and eu.\n"
                          "Those running now and those still to come, and it can't be undone.\n\n"
                          "\u2713 morvu takes them off as your key's hour allows.\n"
                          "Next: morvu intro-offers status " + std::string(jobId) + "\n");
    const auto sent = service.requests("DELETE", offersPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].rawQuery, "countries=se%2Ceu");
    EXPECT_EQ(sent[0].query("countries"), "se,eu");
    EXPECT_EQ(sent[0].body, "");
}

// With no --yes and a terminal, a dry run (query dryRun=true) comes first, and after "yes" the
// real DELETE follows with an empty query. With no --regions the summary says "everywhere", and
// the 12 countries come from the preview's details. The empty answer in the second run declines:
// exit 5 after the single dry-run request.
TEST_F(IntroOffersChange, DeleteAsksAndCountsTheDryRunsCountries) {
    const char* preview = R"({"waits":false,"details":{"countries":12}})";
    FakeService service;
    service.on("DELETE", offersPath).json(200, preview).then().json(200, started);
    auto result = Run{"intro-offers", "delete", "pro.monthly", "--app", "1234567"}
                      .service(service)
                      .token("t")
                      .terminal(120)
                      .answer("Make this change now? [y/N] ", "yes\n")
                      .go();
    EXPECT_EQ(result.exit, 0) << result.out;
    // Output that goes through the terminal ends its lines in \r\n, not \n.
    EXPECT_NE(result.out.find("Takes pro.monthly's introductory offers off everywhere.\r\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find(" morvu takes them off in 12 countries as your key's hour allows."), std::string::npos)
        << result.out;
    EXPECT_EQ(result.out.find("Undo:"), std::string::npos) << result.out;
    const auto sent = service.requests("DELETE", offersPath);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].rawQuery, "dryRun=true");
    EXPECT_EQ(sent[1].rawQuery, "");

    FakeService declined;
    declined.on("DELETE", offersPath).json(200, preview);
    auto no = Run{"intro-offers", "delete", "pro.monthly", "--app", "1234567"}
                  .service(declined)
                  .token("t")
                  .terminal(120)
                  .answer("Make this change now? [y/N] ", "\n")
                  .go();
    EXPECT_EQ(no.exit, 5);
    EXPECT_EQ(declined.requests().size(), 1u);
}

// In JSON mode stdout carries only the service's reply, with no added "next" key, and all the
// prose goes to stderr without the check-mark line. A reply with no job ID still succeeds, and the
// check-mark line then ends the output with no Next line.
TEST_F(IntroOffersChange, DeleteInJsonModeSaysEverythingOnStandardError) {
    FakeService service;
    service.on("DELETE", offersPath).json(200, started);
    auto result = Run{"intro-offers", "delete", "pro.monthly", "--yes", "--json", "--app", "1234567"}
                      .service(service)
                      .token("t")
                      .go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(Json::parse(result.out), Json::parse(started));
    EXPECT_EQ(result.out.find("next"), std::string::npos);
    EXPECT_EQ(result.err, "Takes pro.monthly's introductory offers off everywhere.\n"
                          "Those running now and those still to come, and it can't be undone.\n\n"
                          "Next: morvu intro-offers status " + std::string(jobId) + "\n");

    FakeService jobless;
    jobless.on("DELETE", offersPath).json(200, "{}");
    auto none = Run{"intro-offers", "delete", "pro.monthly", "--yes", "--app", "1234567"}.service(jobless).token("t").go();
    EXPECT_EQ(none.exit, 0);
    EXPECT_TRUE(none.out.ends_with("\u2713 morvu takes them off as your key's hour allows.\n")) << none.out;
}

// undo POSTs to the job's /undo path and points to intro-offers status. availability status reads
// the same job but shows no Undo line even though canUndo is true, intro-offers status shows one,
// and availability undo is refused with exit 2.
TEST_F(IntroOffersChange, TheJobCommandsSpeakOfTheFamilysOwnJobs) {
    const std::string jobPath = "/v1/apps/1234567/jobs/" + std::string(jobId);
    FakeService service;
    service.on("POST", jobPath + "/undo").json(200, "{}");
    auto undo = Run{"intro-offers", "undo", jobId, "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(undo.exit, 0) << undo.err;
    EXPECT_EQ(undo.out, "\u2713 Undoing it: morvu deletes what it made over the next few minutes.\n"
                        "Next: morvu intro-offers status " + std::string(jobId) + "\n");

    service.on("GET", jobPath).json(200, R"({"id":")" + std::string(jobId) +
                                             R"(","state":"done","done":2,"total":2,"canUndo":true})");
    auto status = Run{"availability", "status", jobId, "--app", "1234567"}.service(service).token("t").go();
    std::string asked;
    // Collects the method and path of every request, so that a failure also shows what the tool
    // asked for.
    for (const auto& request : service.requests()) asked += request.method + " " + request.path + "\n";
    EXPECT_EQ(status.exit, 0) << status.err << asked;
    EXPECT_NE(status.out.find("Progress"), std::string::npos) << status.out;
    EXPECT_EQ(status.out.find("ndo"), std::string::npos)
        << "availability has no undo, so the card names none even when the service says it can: " << status.out;
    auto intro = Run{"intro-offers", "status", jobId, "--app", "1234567"}.service(service).token("t").go();
    EXPECT_NE(intro.out.find("Undo: morvu intro-offers undo " + std::string(jobId)), std::string::npos) << intro.out;
    auto noUndo = Run{"availability", "undo", jobId, "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(noUndo.exit, 2) << "availability has no undo";
}

} // namespace morvu::IntroOffersChangeTests
