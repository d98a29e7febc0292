/*
 * Tests of Client::change: it sends a change and, when the answer holds a plan in state "waiting"
 * and waiting was asked for, announces the plan once through a callback, then polls the plan's
 * path after each pause until the plan is applied, reaches another end state, a refusal ends it,
 * or five minutes past the plan's expiry have gone. The ChangeWait fixture runs on a ManualTime
 * clock, so pauses are recorded instead of slept, and on a FakeService whose scripted answers are
 * played in order through then(). Transient failures while polling are passed over, while other
 * refusals and end states become CLIError values with a kind, text and exit code. The last block
 * tests how change answers and applied results are decoded.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <mutex>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Service/Client.h"
#include "support/FakeService.h"

namespace morvu::ChangeWaitTests {
namespace {

using namespace std::chrono_literals;
using test::FakeService;
using Kind = CLIError::Kind;

// The plan's id is sent upper case; the poll path holds the same id in lower case, so the client
// must lower it before polling.
constexpr const char* upperId = "6F1D2C3B-4A59-4E8F-9D0C-1B2A3F4E5D6C";
constexpr const char* pollPath = "/v1/plans/6f1d2c3b-4a59-4e8f-9d0c-1b2a3f4e5d6c";

using Pauses = std::vector<std::chrono::milliseconds>;

// On manual time: a wait of minutes takes none, and the test reads what it asked the clock for.
class ChangeWait : public ::testing::Test {
protected:
    // The default expiry is an hour after the clock's now at each call, so a default plan does not
    // run out while a test waits.
    static std::string plan(const std::string& state, std::optional<std::string> error = std::nullopt,
                            Clock::Moment expiresAt = Clock::now() + 1h) {
        Json j{{"id", upperId}, {"state", state}, {"expiresAt", IsoDate::format(expiresAt)}};
        if (error) j["error"] = *error;
        return j.dump();
    }
    static std::string changeAnswer(const std::string& planJson) { return R"({"plan":)" + planJson + "}"; }

    // A fresh client for each call, with a fixed token and the fake service's address.
    Client client() const { return Client{std::string("t0ken"), service.url()}; }

    // Sends the change and waits; counts the calls of the waiting callback.
    Response<ChangeAnswer> change(bool wait = true) {
        // Sends no query, a small JSON body, and no dry run; the callback records how often the
        // wait was announced and the state it was told.
        return client().change("POST", "/v1/apps/1/versions", {}, Json{{"version", "1.2"}}, false, wait,
                               [this](const Plan& p) {
                                   ++told;
                                   toldState = p.state;
                               });
    }

    // Runs change expecting it to throw and returns the error caught.
    CLIError failure() {
        try {
            change();
        } catch (const CLIError& error) {
            return error;
        }
        // If no error came, the test fails here and a placeholder error is returned so the
        // caller's checks can still run.
        ADD_FAILURE() << "the wait ended without an error";
        return CLIError(Kind::failed, "");
    }

    Clock::ManualTime clock;
    FakeService service;
    int told = 0;
    std::string toldState;
};

TEST_F(ChangeWait, DryRunAsksFirstInTheQuery) {
    service.on("POST", "/v1/apps/1/versions").json(200, R"({"waits":true})");
    // The same change as a dry run and as a real one, both with no body.
    auto dry = client().change("POST", "/v1/apps/1/versions", {{"a", "1"}, {"b", "2"}}, std::nullopt, true, true);
    auto real = client().change("POST", "/v1/apps/1/versions", {{"a", "1"}, {"b", "2"}}, std::nullopt, false, true);
    EXPECT_TRUE(dry.value.waits);
    auto sent = service.requests();
    ASSERT_EQ(sent.size(), 2u);
    // In a dry run "dryRun=true" comes first, before the query given by the caller, whose order is
    // kept.
    EXPECT_EQ(sent[0].rawQuery, "dryRun=true&a=1&b=2");
    EXPECT_EQ(sent[1].rawQuery, "a=1&b=2");
    EXPECT_FALSE(sent[0].header("Content-Type")) << "no body, no content type";
}

TEST_F(ChangeWait, AnswersWithoutAWaitingPlanComeBackAtOnce) {
    struct Case {
        const char* what;
        std::string body;
        bool wait;
    };
    // Each of these answers is returned as sent: no plan, not asked to wait, a plan already
    // decided, or a state that differs from "waiting" only in case, which shows the state is
    // compared exactly.
    for (const auto& c : std::vector<Case>{
             {"no plan", R"({"details":{"product":"p"}})", true},
             {"waiting, but not asked to wait", changeAnswer(plan("waiting")), false},
             {"already denied", changeAnswer(plan("denied")), true},
             {"already applied", changeAnswer(plan("applied")), true},
             {"state in another case", changeAnswer(plan("Waiting")), true},
         }) {
        service.on("POST", "/v1/apps/1/versions").json(200, c.body);
        auto answer = change(c.wait);
        EXPECT_EQ(answer.body, c.body) << c.what;
    }
    // In none of the cases was the wait announced or the plan polled.
    EXPECT_EQ(told, 0);
    EXPECT_TRUE(service.requests("GET", pollPath).empty());
}

TEST_F(ChangeWait, PollsUntilAppliedAndGivesTheLastPlanAnswer) {
    std::string first = R"({"plan":)" + plan("waiting") + R"(,"waits":true,"details":{"product":"p"}})";
    std::string applied = R"({"id":")" + std::string(upperId) + R"(","state":"applied","expiresAt":")" +
                          IsoDate::format(Clock::now() + 1h) + R"(","result":{"id":"made"}})";
    service.on("POST", "/v1/apps/1/versions").json(200, first);
    // Two waiting answers, then the applied plan with a result.
    service.on("GET", pollPath).json(200, plan("waiting")).then().json(200, plan("waiting")).then().json(200, applied);

    auto answer = change();

    // The callback is called once, with the first answer's plan, even though two polls said
    // waiting again.
    EXPECT_EQ(told, 1);
    EXPECT_EQ(toldState, "waiting");
    auto polls = service.requests("GET", pollPath);
    ASSERT_EQ(polls.size(), 3u) << "the plan's ID is polled in lower case";
    // Each poll is preceded by a pause, so three polls mean three five-second pauses.
    EXPECT_EQ(clock.pauses(), (Pauses{5s, 5s, 5s})) << "a pause before every poll";
    for (const auto& poll : polls) {
        EXPECT_EQ(poll.header("Authorization"), "Bearer t0ken");
        EXPECT_EQ(poll.rawQuery, "");
        EXPECT_EQ(poll.body, "");
    }
    // The result is the last poll's body; its plan is read from it, and waits and details from the
    // first answer are not carried over.
    EXPECT_EQ(answer.body, applied);
    ASSERT_TRUE(answer.value.plan);
    EXPECT_EQ(answer.value.plan->state, "applied");
    EXPECT_EQ(answer.value.plan->id.text, "6f1d2c3b-4a59-4e8f-9d0c-1b2a3f4e5d6c");
    EXPECT_FALSE(answer.value.waits);
    EXPECT_FALSE(answer.value.details);
}

TEST_F(ChangeWait, EndStatesOtherThanAppliedFail) {
    struct Case {
        std::string state;
        std::optional<std::string> error;
        Kind kind;
        std::string text;
    };
    // Denied is its own kind whatever the error; expired and failed are failures, with texts for
    // the known errors; an unknown error or state, including "Applied" in another case, is named
    // in parentheses.
    for (const auto& c : std::vector<Case>{
             {"denied", std::nullopt, Kind::denied, "Denied in the morvu app. Nothing changed."},
             {"denied", "changed", Kind::denied, "Denied in the morvu app. Nothing changed."},
             {"expired", std::nullopt, Kind::failed,
              "No one decided it in time, so nothing changed. Run it again to ask again."},
             {"failed", "changed", Kind::failed,
              "It changed in morvu since you asked, so nothing was applied. Look again, then run it again."},
             {"failed", "partly_replied", Kind::failed,
              "Some replies went and some didn't. morvu reviews shows which have yours."},
             {"failed", "interrupted", Kind::failed,
              "morvu was interrupted applying it, so it may or may not have gone through. Look before running it again."},
             {"failed", "asc_refused", Kind::failed, "morvu couldn't apply it (asc_refused). Nothing changed."},
             {"cancelled", std::nullopt, Kind::failed, "morvu couldn't apply it (cancelled). Nothing changed."},
             {"Applied", std::nullopt, Kind::failed, "morvu couldn't apply it (Applied). Nothing changed."},
         }) {
        service.on("POST", "/v1/apps/1/versions").json(200, changeAnswer(plan("waiting")));
        // One waiting poll before the end state, so the end state is judged after a pause.
        service.on("GET", pollPath).json(200, plan("waiting")).then().json(200, plan(c.state, c.error));
        auto error = failure();
        EXPECT_EQ(error.kind(), c.kind) << c.state;
        EXPECT_EQ(error.description(), c.text) << c.state;
    }
}

TEST_F(ChangeWait, AnEndStateIsToldWithoutControlCharacters) {
    // A word the tool doesn't know is named in the error, which the terminal shows.
    for (const auto& [state, error] : std::vector<std::pair<std::string, std::optional<std::string>>>{
             {"failed", "asc\x1b]0;owned\x07\x1b[2J_refused"}, {"gone\x1b]0;owned\x07\x1b[2J_away\xc2\x9b", std::nullopt}}) {
        service.on("POST", "/v1/apps/1/versions").json(200, changeAnswer(plan("waiting")));
        service.on("GET", pollPath).json(200, plan(state, error));
        auto text = failure().description();
        // ESC, BEL and the encoded control are removed, while the printable characters between
        // them are kept, as the "]0;owned[2J_" check shows.
        EXPECT_EQ(text.find_first_of("\x1b\x07"), std::string::npos) << text;
        EXPECT_EQ(text.find("\xc2\x9b"), std::string::npos) << text;
        EXPECT_TRUE(text.starts_with("morvu couldn't apply it (")) << text;
        EXPECT_NE(text.find("]0;owned[2J_"), std::string::npos) << text;
    }
}

TEST_F(ChangeWait, OutagesAndNonsenseWhileWaitingArePassedOver) {
    service.on("POST", "/v1/apps/1/versions").json(200, changeAnswer(plan("waiting")));
    // Eight answers in turn: an outage, a quota refusal, a dropped connection, HTML, a plan with
    // an id that is not a UUID, a plan whose expiry has fractional seconds, a server error, then
    // the applied plan.
    service.on("GET", pollPath)
        .json(503, "")
        .then().json(429, R"({"error":"agent_quota"})")
        .then().drop()
        .then().body("text/html", "<html>Gateway</html>")
        .then().json(200, R"({"id":"not-a-uuid","state":"applied","expiresAt":"2030-01-01T00:00:00Z"})")
        .then().json(200, R"({"id":")" + std::string(upperId) + R"(","state":"applied","expiresAt":"2030-01-01T00:00:00.5Z"})")
        .then().json(500, R"({"message":"Down."})")
        .then().json(200, plan("applied"));
    auto answer = change();
    EXPECT_EQ(answer.value.plan->state, "applied");
    // All eight were polled: none of the first seven ended the wait or was taken as the result.
    EXPECT_EQ(service.requests("GET", pollPath).size(), 8u);
    EXPECT_EQ(told, 1);
}

TEST_F(ChangeWait, OtherRefusalsEndTheWait) {
    struct Case {
        int status;
        std::string body;
        int exit;
        std::string text;
    };
    // Statuses other than the passed-over ones end the wait: 404, 401, 403, 426 and 409 map to
    // exit codes 7, 3, 4, 11 and 1, a message from the body is used when given, and a bare error
    // word is shown with the status.
    for (const auto& c : std::vector<Case>{
             {404, "", 7, "Not found."},
             {401, "", 3, ""},
             {403, R"({"message":"Not yours."})", 4, "Not yours."},
             {426, "", 11, ""},
             {409, R"({"error":"gone"})", 1, "morvu refused that (409, gone)."},
         }) {
        service.on("POST", "/v1/apps/1/versions").json(200, changeAnswer(plan("waiting")));
        // First an outage that is passed over, then the refusal, then an applied plan that must
        // never be fetched.
        service.on("GET", pollPath).json(503, "").then().json(c.status, c.body).then().json(200, plan("applied"));
        // The fake service's request log grows across cases, so polls are counted from this point
        // on.
        auto before = service.requests("GET", pollPath).size();
        auto error = failure();
        EXPECT_EQ(error.exitCode(), c.exit) << c.status;
        if (!c.text.empty()) {
            EXPECT_EQ(error.description(), c.text);
        }
        EXPECT_EQ(service.requests("GET", pollPath).size() - before, 2u) << "nothing is polled after the refusal";
    }
}

TEST_F(ChangeWait, TheFirstAnswerFailsLikeAnyOther) {
    // A refusal of the first answer fails before any wait, with the same exit code as a refusal
    // while polling.
    service.on("POST", "/v1/apps/1/versions").json(403, R"({"error":"app_not_granted"})");
    EXPECT_EQ(failure().exitCode(), 4);
    // A plan with an id that is not a UUID and no expiry makes the answer undecodable, exit 9, and
    // the wait is never announced.
    service.on("POST", "/v1/apps/1/versions").json(200, R"({"plan":{"id":"x","state":"waiting"}})");
    auto error = failure();
    EXPECT_EQ(error.exitCode(), 9);
    EXPECT_EQ(error.description(),
              "morvu's answer wasn't what this version of the CLI expects. Update the CLI, or try again.");
    EXPECT_EQ(told, 0);
}

TEST_F(ChangeWait, PollsEveryFiveSecondsThenEveryFifteen) {
    std::mutex lock;
    std::vector<Clock::Ticks> polls;
    Clock::Ticks begun{};
    service.on("POST", "/v1/apps/1/versions").json(200, changeAnswer(plan("waiting")));
    std::string waiting = plan("waiting");
    std::string applied = plan("applied");
    // The handler runs on the fake service's thread, so the list of poll times is guarded by the
    // lock both there and in the test.
    service.on("GET", pollPath).handler([&](const test::RecordedRequest&, httplib::Response& response) {
        std::lock_guard guard(lock);
        polls.push_back(Clock::monotonic());
        // Polls more than 170 s after the wait was announced answer applied, so the first such
        // poll, at 180 s, ends the wait.
        bool done = polls.back() - begun > 170s;
        response.status = 200;
        response.set_content(done ? applied : waiting, "application/json");
    });

    client().change("POST", "/v1/apps/1/versions", {}, std::nullopt, false, true,
                    [&](const Plan&) { begun = Clock::monotonic(); });

    // Every 5 s while less than two minutes have passed (the last such pause starts at 115 s),
    // then every 15 s until the answer at 180 s.
    Pauses expected(24, 5s);
    expected.insert(expected.end(), 4, 15s);
    EXPECT_EQ(clock.pauses(), expected);
    std::lock_guard guard(lock);
    ASSERT_EQ(polls.size(), expected.size());
    Clock::Ticks previous = begun;
    for (size_t i = 0; i < polls.size(); ++i) {
        // Each poll comes exactly one pause after the one before it, so no time passes on the
        // clock between a pause and its poll.
        EXPECT_EQ(polls[i] - previous, expected[i]) << "poll " << i << " comes right after its pause";
        previous = polls[i];
    }
}

TEST_F(ChangeWait, EndsAsPendingFiveMinutesAfterThePlanExpires) {
    // Expired four minutes ago, so the wait can go on for one more minute; whole seconds make this
    // end match the one the client reads from the wire.
    auto expiresAt = std::chrono::floor<std::chrono::seconds>(Clock::now() - 4min); // the wire has whole seconds
    service.on("POST", "/v1/apps/1/versions").json(200, changeAnswer(plan("waiting", std::nullopt, expiresAt)));
    // Every poll gets HTML, which is passed over, so only the deadline can end the wait.
    service.on("GET", pollPath).body("text/html", "<html>maintenance</html>");

    const auto begun = Clock::now();
    auto error = failure();
    EXPECT_EQ(error.kind(), Kind::pending);
    EXPECT_EQ(error.exitCode(), 10);
    EXPECT_EQ(error.description(),
              "It was still waiting for approval in the morvu app when the time ran out. Look there before running it again.");
    // Five-second pauses while they fit, then one shorter pause up to the end of the grace time
    // (whole milliseconds, rounded up): the wait ends at that time, and no pause runs past it.
    const auto end = expiresAt + 5min;
    auto pauses = clock.pauses();
    ASSERT_FALSE(pauses.empty());
    Clock::Moment::duration asked{};
    for (auto pause : pauses) asked += pause;
    // The pauses add up to at least the end and less than a millisecond past it, as the last pause
    // is rounded up to whole milliseconds.
    EXPECT_GE(begun + asked, end);
    EXPECT_LT(begun + asked, end + 1ms);
    EXPECT_EQ(Pauses(pauses.begin(), pauses.end() - 1), Pauses(pauses.size() - 1, 5s));
    EXPECT_LE(pauses.back(), 5s);
    EXPECT_EQ(service.requests("GET", pollPath).size(), pauses.size()) << "a poll after every pause";
    EXPECT_EQ(told, 1);

    // Long past its expiry: no pause, no poll at all.
    service.on("POST", "/v1/apps/1/versions").json(200, changeAnswer(plan("waiting", std::nullopt, Clock::now() - 1h)));
    auto polled = service.requests("GET", pollPath).size();
    // Clears the pauses recorded so far, so the check below sees only this change's pauses.
    clock.takePauses();
    EXPECT_EQ(failure().exitCode(), 10);
    EXPECT_EQ(service.requests("GET", pollPath).size(), polled);
    EXPECT_TRUE(clock.pauses().empty());
}

TEST_F(ChangeWait, FarExpiriesKeepTheirPlaceInTime) {
    // "Never" as many services write it: the wait goes on until the plan is decided.
    service.on("POST", "/v1/apps/1/versions")
        .json(200, changeAnswer(R"({"id":")" + std::string(upperId) + R"(","state":"waiting","expiresAt":"9999-12-31T23:59:59Z"})"));
    service.on("GET", pollPath).json(200, plan("waiting")).then().json(200, plan("applied"));
    EXPECT_EQ(change().value.plan->state, "applied");
    // takePauses returns the pauses and clears them, which the emptiness check below relies on.
    EXPECT_EQ(clock.takePauses(), Pauses({5s, 5s}));

    // Long before any clock's start: expired, so the wait ends at once as pending.
    service.on("POST", "/v1/apps/1/versions")
        .json(200, changeAnswer(R"({"id":")" + std::string(upperId) + R"(","state":"waiting","expiresAt":"1600-01-01T00:00:00Z"})"));
    EXPECT_EQ(failure().exitCode(), 10);
    EXPECT_TRUE(clock.pauses().empty());
}

TEST_F(ChangeWait, ALaterExpiryFromAPollMovesTheDeadline) {
    // Four and a half minutes past expiry leaves 30 s of grace from the first answer alone.
    auto soon = Clock::now() - 4min - 30s; // the first answer's plan would end the wait within 30 s
    service.on("POST", "/v1/apps/1/versions").json(200, changeAnswer(plan("waiting", std::nullopt, soon)));
    // The first poll brings an expiry an hour ahead, which replaces the first answer's deadline.
    service.on("GET", pollPath)
        .json(200, plan("waiting", std::nullopt, Clock::now() + 1h))
        .then().json(503, "")
        .then().json(503, "")
        .then().json(200, plan("applied"));
    EXPECT_EQ(change().value.plan->state, "applied");
}

} // namespace
} // namespace morvu::ChangeWaitTests

namespace morvu::ChangeWaitTests {
namespace {

TEST(ChangeAnswers, ReadWhatIsThereAndDefaultTheRest) {
    // An empty answer decodes, with every member absent or false.
    auto empty = decodeValue<ChangeAnswer>(Json::parse("{}"));
    EXPECT_FALSE(empty.plan);
    EXPECT_FALSE(empty.waits);
    EXPECT_FALSE(empty.details);

    // Null members read the same as missing ones.
    auto nulls = decodeValue<ChangeAnswer>(Json::parse(R"({"plan":null,"waits":null,"details":null})"));
    EXPECT_FALSE(nulls.plan);
    EXPECT_FALSE(nulls.waits);

    // The plan id is lowered, an expiry with an offset is turned into UTC, a null error is absent,
    // empty details still count as present, and unknown members are passed over.
    auto full = decodeValue<ChangeAnswer>(Json::parse(R"({"waits":true,"details":{"product":"p","countries":3},
        "plan":{"id":"6F1D2C3B-4A59-4E8F-9D0C-1B2A3F4E5D6C","state":"waiting","expiresAt":"2025-01-31T10:30:00+01:00",
        "error":null,"details":{},"unknown":[1]}})"));
    EXPECT_TRUE(full.waits);
    EXPECT_EQ(full.details->product, "p");
    ASSERT_TRUE(full.plan);
    EXPECT_EQ(full.plan->id.text, "6f1d2c3b-4a59-4e8f-9d0c-1b2a3f4e5d6c");
    EXPECT_EQ(IsoDate::format(full.plan->expiresAt), "2025-01-31T09:30:00Z");
    EXPECT_FALSE(full.plan->error);
    EXPECT_TRUE(full.plan->details);
}

TEST(ChangeAnswers, APlanMissingOrMistypedFailsTheWholeAnswer) {
    const std::string good = R"("id":"6f1d2c3b-4a59-4e8f-9d0c-1b2a3f4e5d6c","state":"waiting","expiresAt":"2025-01-31T09:30:00Z")";
    // A missing id, state or expiry, an id that is not a hyphenated UUID, fractional seconds, a
    // numeric error, mistyped details, or a plan that is not an object: any of these makes the
    // whole answer refused.
    for (std::string plan : {
             std::string(R"({"state":"waiting","expiresAt":"2025-01-31T09:30:00Z"})"),
             std::string(R"({"id":"6f1d2c3b-4a59-4e8f-9d0c-1b2a3f4e5d6c","expiresAt":"2025-01-31T09:30:00Z"})"),
             std::string(R"({"id":"6f1d2c3b-4a59-4e8f-9d0c-1b2a3f4e5d6c","state":"waiting"})"),
             std::string(R"({"id":"../../v1/me","state":"waiting","expiresAt":"2025-01-31T09:30:00Z"})"),
             std::string(R"({"id":"6f1d2c3b4a594e8f9d0c1b2a3f4e5d6c","state":"waiting","expiresAt":"2025-01-31T09:30:00Z"})"),
             std::string(R"({"id":"6f1d2c3b-4a59-4e8f-9d0c-1b2a3f4e5d6c","state":"waiting","expiresAt":"2025-01-31T09:30:00.000Z"})"),
             "{" + good + R"(,"error":7})",
             "{" + good + R"(,"details":{"countries":"three"}})",
             std::string("[]"),
         })
        EXPECT_THROW(decodeValue<ChangeAnswer>(Json::parse(R"({"plan":)" + plan + "}")), DecodeError) << plan;
    // "waits" must be a boolean; a string is refused.
    EXPECT_THROW(decodeValue<ChangeAnswer>(Json::parse(R"({"waits":"yes"})")), DecodeError);
}

TEST(ChangeAnswers, AppliedReadsOnlyItsResult) {
    // A local result type whose decode reads only an optional id, the least that Applied needs to
    // hold.
    struct Made {
        std::optional<std::string> id;
        static Made decode(const Json& j) {
            Made m;
            field(j, "id", m.id);
            return m;
        }
    };
    // A missing or null result leaves the result empty.
    EXPECT_FALSE(decodeValue<Applied<Made>>(Json::parse("{}")).result);
    EXPECT_FALSE(decodeValue<Applied<Made>>(Json::parse(R"({"result":null})")).result);
    // The other members are not read at all, so even malformed ones do not stop the result from
    // decoding.
    auto beside = decodeValue<Applied<Made>>(Json::parse(R"({"plan":{"broken":true},"waits":9,"result":{"id":"e1"}})"));
    EXPECT_EQ(beside.result->id, "e1");
}

} // namespace
} // namespace morvu::ChangeWaitTests
