/*
 * End-to-end tests of the metadata push command, run against a fake App Store Connect service.
 * Each test registers canned answers on a FakeService and writes a repo listing into a temporary
 * directory. It then runs the tool through test::Run and checks the exit code, both output
 * streams, and the exact order and bodies of the requests the service recorded. listingAnswer,
 * Repo, push and answerChanges supply the shared setup, and tests change one thing (the version's
 * state, a repo file or a flag) to show which pieces are compared, skipped, checked or sent.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "support/Answers.h"
#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/PauseLog.h"
#include "support/Run.h"

namespace morvu::MetadataPushTests {
namespace {

namespace Answers = morvu::test::Answers;

using test::FakeService;
using test::PauseLog;
using test::RunResult;
using test::TempDir;

using MetadataPush = test::ToolTest;

// These paths must agree with the ids in listingAnswer (app 1234567, version v-ios-20), because
// the fake service answers only the paths registered on it.
constexpr const char* listingPath = "/v1/apps/1234567/listing";
constexpr const char* textsPath = "/v1/apps/1234567/versions/v-ios-20/texts";
constexpr const char* versionPath = "/v1/apps/1234567/versions/v-ios-20";
constexpr const char* reviewPath = "/v1/apps/1234567/versions/v-ios-20/review";
constexpr const char* rightsPath = "/v1/apps/1234567/content-rights";
// Reaches the tool only through MORVU_REVIEW_DEMO_PASSWORD in push(); expectNoPassword and the
// body checks make sure it shows up only in the App Review request.
constexpr const char* password = "koala-pass-77";

// iOS 2.0 being prepared and 1.0 out, with the same texts; German only at App Store Connect.
Json listingAnswer() {
    // de-DE has no keywords, whatsNew or promotionalText, so a repo that leaves those out for
    // de-DE still matches.
    const Json texts = Json::parse(R"([
      {"locale":"en-US","description":"Trees and koalas.","keywords":"koala,tree","whatsNew":"Fixes.",
       "promotionalText":"New leaves.","supportUrl":"https://koala.example/help"},
      {"locale":"de-DE","description":"B\u00e4ume und Koalas.","supportUrl":"https://koala.example/hilfe"}])");
    // contentRights is in App Store Connect's lowercase form while the repo's app.json uses the
    // upper-case underscored form. NothingToSend finds them equal, and the first test sends
    // "USES_THIRD_PARTY_CONTENT" as "usesthirdpartycontent", so the tool converts between the two.
    Json answer = Json::parse(R"({"primaryLocale":"en-US","contentRights":"doesnotusethirdpartycontent",
      "infos":[{"texts":[{"locale":"en-US","name":"Koala","subtitle":"Trees"},{"locale":"de-DE","name":"Koala"}]}],
      "versions":[
        {"versionId":"v-ios-20","platform":"ios","version":"2.0","state":"prepareforsubmission","editable":true,
         "textEditable":true,"copyright":"2025 Quillon Works",
         "review":{"contactFirstName":"Ada","contactLastName":"Lovelace","contactEmail":"ada@example.com",
                   "demoAccountName":"reviewer","demoAccountRequired":true,"notes":"Tap twice."}},
        {"versionId":"v-ios-10","platform":"ios","version":"1.0","state":"readyforsale","live":true,
         "copyright":"2024 Quillon Works"}]})");
    // Gives both versions the same texts by reference, so tests that keep only 1.0 still compare
    // against equal text.
    for (auto& version : answer["versions"]) version["texts"] = texts;
    return answer;
}

// The repository's listing in morvu's layout, equal to App Store Connect's.
struct Repo {
    // Owns the temporary repo root. The constructor writes files that match listingAnswer field
    // for field, so a push right after construction has nothing to send. There is no de-DE file,
    // and NothingToSend shows that a locale missing from the repo is not sent.
    TempDir dir;
    Repo() {
        // name and subtitle sit in the same file as the version texts, but they are compared with
        // the "infos" texts in listingAnswer.
        dir.write("metadata/listing/en-US.json", R"({"name":"Koala","subtitle":"Trees","description":"Trees and koalas.",
            "keywords":"koala,tree","whatsNew":"Fixes.","promotionalText":"New leaves.",
            "supportUrl":"https://koala.example/help"})");
        dir.write("metadata/app.json",
                  R"({"copyright":"2025 Quillon Works","contentRightsDeclaration":"DOES_NOT_USE_THIRD_PARTY_CONTENT"})");
        // No demo password here; it comes from the environment and goes out only when some other
        // review field differs.
        dir.write("metadata/review.json", R"({"contactFirstName":"Ada","contactLastName":"Lovelace",
            "contactEmail":"ada@example.com","demoAccountName":"reviewer","demoAccountRequired":true,"notes":"Tap twice."})");
    }
    // Every piece differs from App Store Connect's: en-US's description, Content Rights, the
    // copyright and the App Review notes.
    void differ() const {
        // Each write replaces the whole file, so en-US keeps only name and description. The first
        // test sends only description, which shows that a field missing from the file is left
        // alone rather than cleared.
        dir.write("metadata/listing/en-US.json", R"({"name":"Koala","description":"Koalas and trees."})");
        dir.write("metadata/app.json",
                  R"({"copyright":"2026 Quillon Works","contentRightsDeclaration":"USES_THIRD_PARTY_CONTENT"})");
        // Only notes differs. The expected review body carries notes plus the password and none of
        // the fields that were removed.
        dir.write("metadata/review.json", R"({"notes":"Tap three times."})");
    }
};

// Extra words go after "--app 1234567", so a version name such as "2.0" or flags like --json and
// --dry-run follow it. The working directory is the repo root, so relative metadata/ paths resolve
// there.
RunResult push(const FakeService& service, const Repo& repo, std::vector<std::string> more = {}) {
    std::vector<std::string> words{"metadata", "push", "--app", "1234567"};
    words.insert(words.end(), more.begin(), more.end());
    return test::Run(words)
        .service(service)
        .token("t")
        .cwd(repo.dir.path())
        .env("MORVU_REVIEW_DEMO_PASSWORD", password)
        .go();
}

// Each piece's change answered at once.
void answerChanges(FakeService& service) {
    // Answers the four change endpoints with 200 and an empty object. DryRun registers rights
    // again afterwards and expects the later answer to apply.
    for (const auto& [method, path] : std::vector<std::pair<std::string, std::string>>{
             {"PUT", textsPath}, {"PUT", rightsPath}, {"PATCH", versionPath}, {"PUT", reviewPath}})
        service.on(method, path).json(200, "{}");
}

// Reduces each recorded request to "METHOD path", leaving out query and body, so order checks
// don't depend on dryRun=true.
std::vector<std::string> sent(const FakeService& service) {
    std::vector<std::string> out;
    for (const auto& request : service.requests()) out.push_back(request.method + " " + request.path);
    return out;
}

// Checks both streams, since the step lines and the wait lines can go to either one.
void expectNoPassword(const RunResult& result) {
    EXPECT_EQ(result.out.find(password), std::string::npos) << result.out;
    EXPECT_EQ(result.err.find(password), std::string::npos) << result.err;
}

TEST_F(MetadataPush, SendsEachPieceInOrderWithExactBodies) {
    FakeService service;
    service.on("GET", listingPath).json(200, listingAnswer().dump());
    answerChanges(service);
    Repo repo;
    repo.differ();
    auto result = push(service, repo);
    ASSERT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "\u2713 Set the text in en-US.\n"
                          "\u2713 Answered Content Rights.\n"
                          "\u2713 Set the copyright.\n"
                          "\u2713 Set what App Review is told.\n"
                          "Next: morvu release check --app 1234567\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(sent(service), (std::vector<std::string>{"GET /v1/apps/1234567/listing", std::string("PUT ") + textsPath,
                                                       std::string("PUT ") + rightsPath, std::string("PATCH ") + versionPath,
                                                       std::string("PUT ") + reviewPath}));
    const auto requests = service.requests();
    // Only the changed field goes, with its locale. Name is equal and the missing fields are left
    // alone.
    EXPECT_EQ(requests[1].body, R"({"texts":[{"locale":"en-US","description":"Koalas and trees."}]})");
    EXPECT_EQ(requests[2].body, R"({"contentRights":"usesthirdpartycontent"})");
    EXPECT_EQ(requests[3].body, R"({"copyright":"2026 Quillon Works"})");
    EXPECT_EQ(requests[4].body, R"({"fields":{"notes":"Tap three times.","demoAccountPassword":"koala-pass-77"}})")
        << "the password goes only with other App Review changes, and only in this body";
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(requests[i].body.find(password), std::string::npos);
    // Outside a dry run no request has a query string.
    for (const auto& request : requests) EXPECT_EQ(request.rawQuery, "");
    expectNoPassword(result);
}

TEST_F(MetadataPush, JsonPrintsOnlyTheStepReportAndWaitsWithLinesOnStandardError) {
    FakeService service;
    service.on("GET", listingPath).json(200, listingAnswer().dump());
    answerChanges(service);
    // Makes the text PUT wait for approval before it reports "applied". Only that step gets a
    // "plan" field in the JSON report.
    Answers::holdForApproval(service, "PUT", textsPath, {"applied"});
    Repo repo;
    repo.differ();
    // Its variable and file go into the environment as a pair, so the run records its waits.
    PauseLog pauses;
    auto result = test::Run{"metadata", "push", "--app", "1234567", "--json"}
                      .service(service)
                      .token("t")
                      .cwd(repo.dir.path())
                      .env("MORVU_REVIEW_DEMO_PASSWORD", password)
                      .env(pauses.variable(), pauses.file())
                      .go();
    ASSERT_EQ(result.exit, 0) << result.err;
    // Comparing parsed JSON keeps the check independent of key order and whitespace.
    EXPECT_EQ(Json::parse(result.out), Json::parse(R"({"steps":[
        {"step":"set the text in en-US","state":"applied","plan":"6F1D2C3B-4A59-4E8F-9D0C-1B2A3F4E5D6C"},
        {"step":"answer Content Rights","state":"applied"},
        {"step":"set the copyright","state":"applied"},
        {"step":"set what App Review is told","state":"applied"}]})"));
    // The wait line ends with a time, so only its start and end are compared.
    EXPECT_TRUE(result.err.starts_with("\u25CF Waiting for your approval in the morvu app to set the text in en-US, until "))
        << result.err;
    EXPECT_TRUE(result.err.ends_with("\u2026\n\u2713 Set the text in en-US.\n\u2713 Answered Content Rights.\n"
                                     "\u2713 Set the copyright.\n\u2713 Set what App Review is told.\n"))
        << "no Next: line with JSON output: " << result.err;
    expectNoPassword(result);
}

TEST_F(MetadataPush, DryRunSendsWithTheQueryItemAndSaysWhatItWouldDo) {
    FakeService service;
    service.on("GET", listingPath).json(200, listingAnswer().dump());
    answerChanges(service);
    // A later registration replaces answerChanges' rights answer. {"waits":true} makes the dry-run
    // line add "after your approval".
    service.on("PUT", rightsPath).json(200, R"({"waits":true})");
    Repo repo;
    repo.differ();
    auto result = push(service, repo, {"--dry-run"});
    ASSERT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "Dry run: would set the text in en-US.\n"
                          "Dry run: would answer Content Rights, after your approval.\n"
                          "Dry run: would set the copyright.\n"
                          "Dry run: would set what App Review is told.\n")
        << "no Next: line on a dry run";
    const auto requests = service.requests();
    // Asserting the count first keeps the index loop within the GET plus four change requests.
    ASSERT_EQ(requests.size(), 5u);
    // Starts at 1 because the listing GET at index 0 carries no dry-run query.
    for (size_t i = 1; i < requests.size(); ++i) EXPECT_EQ(requests[i].rawQuery, "dryRun=true") << requests[i].path;
    expectNoPassword(result);
}

TEST_F(MetadataPush, AVersionWaitingForReviewTakesOnlyItsOwnText) {
    FakeService service;
    auto answer = listingAnswer();
    answer["versions"][0]["state"] = "waitingforreview";
    answer["versions"][0]["editable"] = false;
    service.on("GET", listingPath).json(200, answer.dump());
    answerChanges(service);
    Repo repo;
    repo.differ();
    // Rewritten after differ so the name also differs ("Koalas" against "Koala"). That difference
    // is reported as waiting, not sent.
    repo.dir.write("metadata/listing/en-US.json", R"({"name":"Koalas","description":"Koalas and trees."})");
    // A version that isn't being prepared must be named on the command line.
    auto result = push(service, repo, {"2.0"}); // not being prepared, so only named
    ASSERT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "\u00B7 The name, subtitle and privacy links in en-US: iOS 2.0 is waiting for App Review, so "
                          "only its own text can change; the rest waits until it's editable again.\n"
                          "\u2713 Set the text in en-US.\n"
                          "\u2713 Answered Content Rights.\n")
        << "copyright and App Review information aren't compared, and no Next: line";
    EXPECT_EQ(sent(service), (std::vector<std::string>{"GET /v1/apps/1234567/listing", std::string("PUT ") + textsPath,
                                                       std::string("PUT ") + rightsPath}));
    EXPECT_EQ(service.requests()[1].body, R"({"texts":[{"locale":"en-US","description":"Koalas and trees."}]})");
}

TEST_F(MetadataPush, AVersionThatsOutTakesOnlyPromotionalText) {
    FakeService service;
    auto answer = listingAnswer();
    // Removes 2.0, leaving only 1.0 with "live": true; only its texts path is registered.
    answer["versions"].erase(0); // only 1.0, out on the App Store
    service.on("GET", listingPath).json(200, answer.dump());
    service.on("PUT", "/v1/apps/1234567/versions/v-ios-10/texts").json(200, "{}");
    Repo repo;
    repo.differ();
    // Leaves Content Rights out of app.json, so no rights request is expected either.
    repo.dir.write("metadata/app.json", R"({"copyright":"2026 Quillon Works"})");
    auto result = push(service, repo);
    ASSERT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "\u00B7 The text in en-US: iOS 1.0 is out, so only its promotional text can change; the rest "
                          "goes with the next version.\n")
        << "a skip is a record, so no nothing-to-send line; copyright and review never go";
    EXPECT_EQ(sent(service), (std::vector<std::string>{"GET /v1/apps/1234567/listing"}));

    // Now only promotionalText differs ("Half price." against "New leaves."), which a live version
    // still takes.
    repo.dir.write("metadata/listing/en-US.json", R"({"promotionalText":"Half price."})");
    result = push(service, repo);
    ASSERT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "\u2713 Set the text in en-US.\n");
    EXPECT_EQ(service.requests().back().body, R"({"texts":[{"locale":"en-US","promotionalText":"Half price."}]})");
}

// Here not even the text can change. Content Rights is answered first, then the run fails with
// exit 1, and the JSON report lists only that step.
TEST_F(MetadataPush, AVersionPastChangingStillAnswersContentRightsThenFails) {
    FakeService service;
    auto answer = listingAnswer();
    answer["versions"][0]["state"] = "inreview";
    answer["versions"][0]["editable"] = false;
    answer["versions"][0]["textEditable"] = false;
    answer["versions"][0]["inReview"] = true;
    service.on("GET", listingPath).json(200, answer.dump());
    answerChanges(service);
    Repo repo;
    repo.differ();
    auto result = push(service, repo, {"2.0", "--json"});
    EXPECT_EQ(result.exit, 1);
    EXPECT_EQ(Json::parse(result.out), Json::parse(R"({"steps":[{"step":"answer Content Rights","state":"applied"}]})"))
        << "the report is finished before the failure";
    EXPECT_EQ(result.err, "\u2713 Answered Content Rights.\niOS 2.0 is in review, past changing.\n");
    EXPECT_EQ(sent(service), (std::vector<std::string>{"GET /v1/apps/1234567/listing", std::string("PUT ") + rightsPath}));
}

TEST_F(MetadataPush, TextOverApplesLimitSendsNothingAtAll) {
    FakeService service;
    service.on("GET", listingPath).json(200, listingAnswer().dump());
    answerChanges(service);
    Repo repo;
    repo.differ();
    // 101 bytes against a limit of 100. fr-FR doesn't exist at App Store Connect and has a bad
    // support URL. Both problems are listed together, and nothing is sent.
    repo.dir.write("metadata/listing/de-DE.json", R"({"keywords":")" + std::string(101, 'k') + R"("})");
    repo.dir.write("metadata/listing/fr-FR.json", R"({"supportUrl":"help desk"})");
    auto result = push(service, repo, {"--json"});
    EXPECT_EQ(result.exit, 1);
    EXPECT_EQ(result.out, "") << "a failed push prints no report";
    EXPECT_EQ(result.err, "Apple wouldn't take the text, so nothing was sent:\n"
                          "  de-DE: keywords are 101 bytes, 100 at most.\n"
                          "  fr-FR: support URL isn't a web address: help desk\n");
    EXPECT_EQ(sent(service), (std::vector<std::string>{"GET /v1/apps/1234567/listing"}))
        << "not even Content Rights, which comes after the texts";
}

// No metadata/ directory at all. The listing is still fetched before the tool fails with exit 7.
TEST_F(MetadataPush, NoListingInTheRepo) {
    FakeService service;
    service.on("GET", listingPath).json(200, listingAnswer().dump());
    TempDir empty;
    auto result = test::Run{"metadata", "push", "--app", "1234567"}.service(service).token("t").cwd(empty.path()).go();
    EXPECT_EQ(result.exit, 7);
    EXPECT_EQ(result.err, "No listing in the repo. morvu metadata pull writes one in morvu's layout (metadata/).\n");
    EXPECT_EQ(sent(service), (std::vector<std::string>{"GET /v1/apps/1234567/listing"}));
}

TEST_F(MetadataPush, NothingToSend) {
    FakeService service;
    service.on("GET", listingPath).json(200, listingAnswer().dump());
    Repo repo;
    // The repo matches, so even with the password set nothing goes. Naming 2.0 carries into the
    // Next line.
    auto people = push(service, repo, {"2.0"});
    ASSERT_EQ(people.exit, 0) << people.err;
    EXPECT_EQ(people.out, "\u2713 App Store Connect has what the repo has: nothing to send.\n"
                          "Next: morvu release check 2.0 --app 1234567\n")
        << "the review equals App Store Connect's, so the password alone isn't sent";

    auto json = push(service, repo, {"--json"});
    ASSERT_EQ(json.exit, 0) << json.err;
    // With --json the empty report goes to standard output with two-space indentation, and the
    // nothing-to-send line moves to standard error.
    EXPECT_EQ(json.out, "{\n  \"steps\": []\n}\n");
    EXPECT_EQ(json.err, "\u2713 App Store Connect has what the repo has: nothing to send.\n");
    // One listing GET per run, and no changes.
    EXPECT_EQ(sent(service), (std::vector<std::string>(2, "GET /v1/apps/1234567/listing")));
}

TEST_F(MetadataPush, AFilesByteOrderMarkIsNeverSent) {
    // fastlane's name file as an editor that marks its UTF-8 files saves it.
    FakeService service;
    service.on("GET", listingPath).json(200, listingAnswer().dump());
    answerChanges(service);
    TempDir root;
    // Fastlane layout: one file per field, with a leading mark and a trailing newline. "Quill"
    // differs from "Koala", so the name goes without the mark or newline. The description matches
    // once both are stripped.
    root.write("fastlane/metadata/en-US/name.txt", "\xEF\xBB\xBFQuill\n");
    root.write("fastlane/metadata/en-US/description.txt", "\xEF\xBB\xBFTrees and koalas.\n");
    auto result = test::Run{"metadata", "push", "--app", "1234567"}.service(service).token("t").cwd(root.path()).go();
    ASSERT_EQ(result.exit, 0) << result.err;
    // Filters the recorded requests by method and path, then takes the first one.
    EXPECT_EQ(service.requests("PUT", textsPath).at(0).body, R"({"texts":[{"locale":"en-US","name":"Quill"}]})")
        << "the description is App Store Connect's, mark or not";
}

// What a pull writes, a dry-run push finds equal: in each layout.
TEST_F(MetadataPush, PullThenPushOfTheUntouchedFilesHasNothingToSend) {
    FakeService service;
    auto answer = listingAnswer();
    // Only version 2.0's de-DE gets an empty promotionalText, so each layout has to write it back
    // in a form the push reads as equal.
    answer["versions"][0]["texts"][1]["promotionalText"] = ""; // an empty text at App Store Connect
    service.on("GET", listingPath).json(200, answer.dump());
    // Each layout pulls into its own fresh directory. --app-review-info makes the pull write
    // review data, so the push compares that too.
    for (const char* layout : {"morvu", "fastlane", "json"}) {
        TempDir root;
        auto pulled = test::Run{"metadata", "pull", "--app", "1234567", "--layout", layout, "--app-review-info"}
                          .service(service)
                          .token("t")
                          .cwd(root.path())
                          .go();
        ASSERT_EQ(pulled.exit, 0) << layout << ": " << pulled.err;
        auto pushed = test::Run{"metadata", "push", "--app", "1234567", "--dry-run"}
                          .service(service)
                          .token("t")
                          .cwd(root.path())
                          .go();
        EXPECT_EQ(pushed.exit, 0) << layout << ": " << pushed.err;
        EXPECT_EQ(pushed.out, "\u2713 App Store Connect has what the repo has: nothing to send.\n") << layout;
    }
    // Across all pulls and dry-run pushes, every recorded request is a GET, so matching files lead
    // to no change requests, not even dry-run ones.
    for (const auto& request : service.requests()) EXPECT_EQ(request.method, "GET") << request.path;
}

} // namespace
} // namespace morvu::MetadataPushTests
