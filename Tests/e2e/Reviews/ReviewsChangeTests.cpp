/*
 * Drives the two reviews commands that change things, mark-read and reply, end to end, and checks
 * what each run prints, its exit code and the requests the service records. Each test registers an
 * answer for a method and path on a FakeService, runs the CLI through Run with a token, and
 * compares the recorded requests' counts, bodies and queries with the words given. Refusals must
 * leave the request count unchanged, so a bad combination of words never reaches the service.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "support/Answers.h"
#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace ReviewsChangeTests {

using morvu::Json;
using morvu::test::FakeService;
using morvu::test::TempDir;
namespace Answers = morvu::test::Answers;

using Reviews = morvu::test::ToolTest;

// Both paths carry the app id 1234567 that every run passes with --app.
constexpr const char* readPath = "/v1/apps/1234567/reviews/read";
constexpr const char* repliesPath = "/v1/apps/1234567/reviews/replies";

// Each case appends its words after the app option. Ids go out in the order given, and a repeated
// id is sent twice rather than merged. --all sends an empty object.
TEST_F(Reviews, MarkReadSendsTheIdsGivenOrEveryReview) {
    FakeService service;
    service.on("POST", readPath).json(200, R"({"marked":2})");
    struct Case {
        std::vector<std::string> words;
        Json body;
        const char* out;
    };
    const std::vector<Case> cases{
        {{"42"}, Json{{"reviewIds", {42}}}, "\u2713 Marked 1 review read.\n"},
        {{"5", "5"}, Json{{"reviewIds", {5, 5}}}, "\u2713 Marked 2 reviews read.\n"},
        {{"--all"}, Json::object(), "\u2713 Marked every review read.\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> words{"reviews", "mark-read", "--app", "1234567"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        // Counting before each run lets the loop check that this run added exactly one request,
        // whatever the earlier cases sent.
        const auto before = service.requests("POST", readPath).size();
        auto result = morvu::test::Run(words).service(service).token("t").go();
        EXPECT_EQ(result.exit, 0) << result.err;
        EXPECT_EQ(result.out, c.out);
        const auto sent = service.requests("POST", readPath);
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(sent.back().json(), c.body);
    }
    // With --json the run prints the service's answer, the fake's count of 2, in place of the done
    // line.
    auto json = Run{"reviews", "mark-read", "7", "--app", "1234567", "--json"}.service(service).token("t").go();
    EXPECT_EQ(json.exit, 0) << json.err;
    EXPECT_EQ(Json::parse(json.out), (Json{{"marked", 2}})) << "the service's answer, no done line";

    // Naming neither ids nor --all, or naming both, exits with 2.
    for (const std::vector<std::string>& words : {std::vector<std::string>{"reviews", "mark-read", "--app", "1"},
                                                  std::vector<std::string>{"reviews", "mark-read", "3", "--all", "--app", "1"}}) {
        auto refused = Run(words).service(service).token("t").go();
        EXPECT_EQ(refused.exit, 2);
        EXPECT_NE(refused.err.find("Name the reviews, or --all, but not both."), std::string::npos) << refused.err;
    }
    // The three table runs and the --json run make 4 requests; the two refusals add none.
    EXPECT_EQ(service.requests("POST", readPath).size(), 4u);
}

// Only the last three cases are accepted. After every case, the recorded count must equal the
// accepted runs so far, so a refused case never posts.
TEST_F(Reviews, ReplyValidationTable) {
    FakeService service;
    service.on("POST", repliesPath).json(200, R"({"waits":false})");
    TempDir dir;
    // The first entry carries a member besides reviewId and body, which the posted request must
    // leave out.
    const auto file = dir.write("replies.json", R"([{"reviewId": 5, "body": "A", "extra": 1}, {"reviewId": 6, "body": "B"}])");
    struct Case {
        std::vector<std::string> words;
        bool accepted;
    };
    const std::vector<Case> cases{
        {{"123"}, false},
        {{"--text", "Thanks"}, false},
        {{}, false},
        {{"123", "--text", "Thanks", "--file", file.string()}, false},
        {{"--text", "Thanks", "--file", file.string()}, true},
        {{"123", "--file", file.string()}, true},
        {{"123", "--text", "Thanks"}, true},
    };
    std::size_t sent = 0;
    for (const auto& c : cases) {
        std::vector<std::string> words{"reviews", "reply", "--app", "1234567"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        auto result = Run(words).service(service).token("t").go();
        if (c.accepted) {
            ++sent;
            EXPECT_EQ(result.exit, 0) << result.err;
        } else {
            EXPECT_EQ(result.exit, 2) << result.out;
            EXPECT_NE(result.err.find("Give a review ID and --text, or --file, but not both."), std::string::npos)
                << result.err;
        }
        EXPECT_EQ(service.requests("POST", repliesPath).size(), sent);
    }
    const auto requests = service.requests("POST", repliesPath);
    // The first accepted case gave --text with no id next to the file and posted the file's
    // replies. The raw body is compared as a string, so key order and the dropped extra member
    // both count.
    EXPECT_EQ(requests[0].body, R"({"replies":[{"reviewId":5,"body":"A"},{"reviewId":6,"body":"B"}]})")
        << "the file decides";
    // The third accepted request, an id with --text, goes out as a one-item replies list.
    EXPECT_EQ(requests[2].json(), (Json{{"replies", {{{"reviewId", 123}, {"body", "Thanks"}}}}}));
}

// Five files each fail in their own way: an object instead of a list, a reply without a body, a
// string id, truncated JSON and a path that doesn't exist. All give exit 1 and the same message
// naming the file, and none posts.
TEST_F(Reviews, ReplyFilesThatAreNoListOfRepliesSendNothing) {
    FakeService service;
    service.on("POST", repliesPath).json(200, R"({"waits":false})");
    TempDir dir;
    std::vector<std::string> files{
        dir.write("object.json", R"({"reviewId": 5, "body": "A"})").string(),
        dir.write("nobody.json", R"([{"reviewId": 5}])").string(),
        dir.write("stringid.json", R"([{"reviewId": "5", "body": "A"}])").string(),
        dir.write("broken.json", "[{").string(),
        (dir.path() / "missing.json").string(),
    };
    for (const auto& file : files) {
        auto result = Run{"reviews", "reply", "--file", file, "--app", "1234567"}.service(service).token("t").go();
        EXPECT_EQ(result.exit, 1) << file;
        EXPECT_EQ(result.err, file + " isn't a JSON list of replies, each a reviewId and a body.\n");
    }
    EXPECT_TRUE(service.requests("POST", repliesPath).empty());

    // An empty list is no error: exit 0, with zero in the done line.
    const auto empty = dir.write("empty.json", "[]");
    auto none = Run{"reviews", "reply", "--file", empty.string(), "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(none.exit, 0) << none.err;
    EXPECT_EQ(none.out, "\u2713 Replied to 0 reviews. They appear on the App Store once Apple publishes them.\n");
}

// What is printed follows the answer. A reply held for approval prints the two waiting lines,
// "waits":false prints the count replied to, and --dry-run adds dryRun=true to the query and says
// nothing changed.
TEST_F(Reviews, ReplyWaitingAppliedAndDryRun) {
    FakeService service;
    service.on("POST", repliesPath).json(200, Answers::heldForApproval(Answers::inAnHour()));
    auto left = Run{"reviews", "reply", "9", "--text", "Thanks", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(left.exit, 0) << left.err;
    EXPECT_EQ(left.out, "\u25CF Your reply is waiting for your approval in the morvu app.\n"
                        "  Once you approve it, it appears on the App Store when Apple publishes it.\n");

    TempDir dir;
    const auto three = dir.write("three.json", R"([{"reviewId":1,"body":"a"},{"reviewId":2,"body":"b"},{"reviewId":3,"body":"c"}])");
    // Registering the path again changes the answer for the runs after it.
    service.on("POST", repliesPath).json(200, R"({"waits":false})");
    auto applied = Run{"reviews", "reply", "--file", three.string(), "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(applied.exit, 0) << applied.err;
    EXPECT_EQ(applied.out, "\u2713 Replied to 3 reviews. They appear on the App Store once Apple publishes them.\n");

    service.on("POST", repliesPath).json(200, R"({"waits":true})");
    auto dry = Run{"reviews", "reply", "9", "--text", "Thanks", "--app", "1234567", "--dry-run"}.service(service).token("t").go();
    EXPECT_EQ(dry.exit, 0) << dry.err;
    EXPECT_EQ(service.requests("POST", repliesPath).back().query("dryRun"), "true");
    EXPECT_EQ(dry.out, "Dry run: this would wait for your approval in the morvu app. Nothing changed.\n");
}

// holdForApproval is given the states waiting then applied. With --wait the output must contain
// the waiting line and end with the done line.
TEST_F(Reviews, ReplyWaitsUntilDecided) {
    FakeService service;
    Answers::holdForApproval(service, "POST", repliesPath, {"waiting", "applied"});
    auto approved = Run{"reviews", "reply", "9", "--text", "Thanks", "--wait", "--app", "1234567"}
                        .service(service)
                        .token("t")
                        .env("MORVU_CLOCK_SPEED", "1000")
                        .go();
    EXPECT_EQ(approved.exit, 0) << approved.err;
    EXPECT_NE(approved.out.find("\u25CF Waiting for your approval in the morvu app"), std::string::npos) << approved.out;
    const std::string done = "\u2713 Replied. It appears on the App Store once Apple publishes it.\n";
    ASSERT_GE(approved.out.size(), done.size());
    EXPECT_EQ(approved.out.substr(approved.out.size() - done.size()), done);

    // A separate service whose only state is denied makes the wait end with exit 5 and the denial
    // on standard error.
    FakeService denying;
    Answers::holdForApproval(denying, "POST", repliesPath, {"denied"});
    auto denied = Run{"reviews", "reply", "9", "--text", "Thanks", "--wait", "--app", "1234567"}
                      .service(denying)
                      .token("t")
                      .env("MORVU_CLOCK_SPEED", "1000")
                      .go();
    EXPECT_EQ(denied.exit, 5) << denied.err;
    EXPECT_NE(denied.err.find("Denied in the morvu app. Nothing changed."), std::string::npos) << denied.err;
}

} // namespace ReviewsChangeTests
