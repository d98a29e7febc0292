/*
 * End-to-end tests run the CLI's `testflight info` commands against a FakeService that answers
 * fixed JSON and records each request, then check the printed text, the JSON output, the exit
 * codes and the recorded paths, queries and bodies. The view makes one GET of the info path. It
 * prints that answer for people, or echoes it as JSON with a `next` map of commands for the needs
 * it recognises. `info set` splits its flags into a language part, sent as a PUT to a localization
 * path, and a review part, sent as a PUT to the review path. The language part goes first, and if
 * it fails the review part is never sent. Each test builds its own service, so no request recorded
 * in one test is seen by another.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "support/FakeService.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace morvu::TestFlightInfoTests {
namespace {

using morvu::Json;
using morvu::test::FakeService;
using morvu::test::RunResult;

using TestFlightInfo = morvu::test::ToolTest;

// englishPath is where a set with no --language goes, because the language part defaults to en-US.
constexpr const char* infoPath = "/v1/apps/1234567/testflight/info";
constexpr const char* englishPath = "/v1/apps/1234567/testflight/localizations/en-US";
constexpr const char* reviewPath = "/v1/apps/1234567/testflight/review";

// One answer shared by the view tests. `missing` names two needs the CLI has a command for
// (feedbackEmail and contact) and one it has none for (somethingNew), so both views must leave out
// the unknown one. No feedback email or privacy URL is set, so those rows show as empty.
const std::string testInfo = R"({
  "review": {"contactFirstName": "Ada", "contactLastName": "Lovelace", "contactEmail": "ada@example.com",
             "demoAccountRequired": true, "demoAccountName": "demo@example.com"},
  "localizations": [{"locale": "en-US", "description": "Try the new maps.", "marketingUrl": "https://example.com/beta"}],
  "missing": ["feedbackEmail", "somethingNew", "contact"]})";

// `testflight info set` with the words, for the app 1234567.
std::vector<std::string> setting(std::vector<std::string> words) {
    // The command words come first and the app comes last, so each case passes only the flags it
    // tests. For example, setting({"--notes","n"}) gives `testflight info set --notes n --app
    // 1234567`.
    std::vector<std::string> all{"testflight", "info", "set"};
    all.insert(all.end(), words.begin(), words.end());
    all.insert(all.end(), {"--app", "1234567"});
    return all;
}

// A service that takes both parts of a change at once.
void accepting(FakeService& service) {
    // The prefix route answers for any language, so the path tests can check the escaped segment
    // the CLI built. Each answer names its part, so the JSON tests can tell which reply was
    // printed.
    service.onPrefix("PUT", "/v1/apps/1234567/testflight/localizations/")
        .json(200, R"({"part":"language","waits":false})");
    service.on("PUT", reviewPath).json(200, R"({"part":"review","waits":false})");
}

// `testflight info` with no subcommand must print exactly what `info view` prints.
TEST_F(TestFlightInfo, AloneIsItsView) {
    FakeService service;
    service.on("GET", infoPath).json(200, testInfo);
    auto alone = Run{"testflight", "info", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(alone.exit, 0) << alone.err;
    // the title line ends with the ID, flush with the page's widest line
    const auto titleEnd = alone.out.find('\n');
    const std::string title = alone.out.substr(0, titleEnd);
    EXPECT_TRUE(title.starts_with("TestFlight test information  ")) << title;
    EXPECT_TRUE(title.ends_with("  1234567")) << title;
    // Unset fields show an en dash. The needs keep the answer's order, feedback email before
    // contact, and somethingNew is dropped because no command fits it.
    EXPECT_EQ(alone.out.substr(titleEnd + 1),
              "\n"
              "Beta App Review\n"
              "  Contact      Ada Lovelace \u00B7 ada@example.com\n"
              "  Sign-in      required, as demo@example.com\n"
              "\n"
              "What testers read in en-US\n"
              "  Description  Try the new maps.\n"
              "  Feedback     \u2013\n"
              "  Marketing    https://example.com/beta\n"
              "  Privacy      \u2013\n"
              "\n"
              "Beta App Review still needs, for external testers\n"
              "  a feedback email: morvu testflight info set --language en-US --feedback-email <address>\n"
              "  a contact: morvu testflight info set --contact-first-name <name> --contact-last-name "
              "<name> --contact-email <address> --contact-phone <number>\n");
    auto view = Run{"testflight", "info", "view", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(view.out, alone.out);
    // Two runs against one service make one GET each, so the view asks for nothing else.
    EXPECT_EQ(service.requests().size(), 2u);
}

TEST_F(TestFlightInfo, JsonSuggestsACommandPerKnownNeed) {
    FakeService service;
    service.on("GET", infoPath).json(200, testInfo);
    // With --json the answer is printed as it came, plus `next`. In `next` each recognised need
    // maps to a full command, and here --app is appended to it.
    auto json = Run{"testflight", "info", "--json", "--app", "1234567"}.service(service).token("t").go();
    ASSERT_EQ(json.exit, 0) << json.err;
    Json expected = Json::parse(testInfo);
    expected["next"] = {
        {"feedbackEmail", "morvu testflight info set --language en-US --feedback-email <address> --app 1234567"},
        {"contact", "morvu testflight info set --contact-first-name <name> --contact-last-name <name> --contact-email "
                    "<address> --contact-phone <number> --app 1234567"}};
    EXPECT_EQ(Json::parse(json.out), expected);

    // Whether the list is empty or holds only an unknown word, no need is recognised, so `next` is
    // left out rather than printed empty.
    for (const char* missing : {R"([])", R"(["somethingNew"])"}) {
        FakeService other;
        const std::string answer = R"({"localizations":[],"missing":)" + std::string(missing) + "}";
        other.on("GET", infoPath).json(200, answer);
        auto plain = Run{"testflight", "info", "view", "--json", "--app", "1234567"}.service(other).token("t").go();
        EXPECT_EQ(Json::parse(plain.out), Json::parse(answer)) << "no next member";
    }
}

// People are told what is still needed as the JSON answer's next commands are, from the answer
// as sent: a word with a control character in it names no need in either.
TEST_F(TestFlightInfo, PeopleAndJsonReadTheNeedsAlike) {
    FakeService service;
    // The first need is `contact` followed by a control character. It must not match `contact`, so
    // only the description need is left in both outputs.
    service.on("GET", infoPath).json(200, R"({"localizations":[],"missing":["contact\u0007","description"]})");
    auto people = Run{"testflight", "info", "--app", "1234567"}.service(service).token("t").go();
    ASSERT_EQ(people.exit, 0) << people.err;
    EXPECT_TRUE(people.out.ends_with("\nBeta App Review still needs, for external testers\n"
                                     "  a description: morvu testflight info set --language en-US --description <text>\n"))
        << people.out;
    // The same service answers again. Only `next` is compared, and it must hold just description.
    auto json = Run{"testflight", "info", "--json", "--app", "1234567"}.service(service).token("t").go();
    ASSERT_EQ(json.exit, 0) << json.err;
    EXPECT_EQ(Json::parse(json.out)["next"],
              (Json{{"description", "morvu testflight info set --language en-US --description <text> --app 1234567"}}));
}

TEST_F(TestFlightInfo, SetNeedsSomethingToSet) {
    FakeService service;
    // no token either: the refusal comes first
    auto result = Run(setting({"--language", "de-DE", "--json"})).service(service).go();
    EXPECT_EQ(result.exit, 2);
    EXPECT_TRUE(result.err.starts_with("Give something to set: see --help.\n")) << result.err;
    EXPECT_TRUE(service.requests().empty());
}

// With only language fields there is one PUT to the en-US path with an empty query. The body
// renames the flags to service fields (--privacy-url becomes privacyPolicyUrl), and the done line
// names the fields in plain words.
TEST_F(TestFlightInfo, SetSendsOnlyTheLanguagePartWhenThatIsAllThereIs) {
    FakeService service;
    accepting(service);
    auto result = Run(setting({"--description", "Try the new maps.", "--privacy-url", "https://example.com/p"}))
                      .service(service)
                      .token("t")
                      .go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "\u2713 Set the test information in en-US: its description and privacy policy URL.\n");
    ASSERT_EQ(service.requests().size(), 1u);
    EXPECT_EQ(service.requests()[0].path, englishPath);
    EXPECT_EQ(service.requests()[0].rawQuery, "");
    EXPECT_EQ(
        service.requests()[0].json(),
        Json::parse(R"({"fields":{"description":"Try the new maps.","privacyPolicyUrl":"https://example.com/p"}})"));
}

TEST_F(TestFlightInfo, SetSendsOnlyTheReviewPartWhenThatIsAllThereIs) {
    // Each case holds the flags, the exact review body expected on the wire, and the words the
    // done line uses for what changed.
    struct Case {
        std::vector<std::string> words;
        std::string body;
        std::string done;
    } cases[] = {
        {{"--no-sign-in-required"}, R"({"fields":{},"demoAccountRequired":false})", "its sign-in"},
        {{"--no-sign-in-required", "--sign-in-required"}, R"({"fields":{},"demoAccountRequired":true})", "its sign-in"},
        {{"--sign-in-required", "--demo-user", "demo", "--no-sign-in-required"},
         R"({"fields":{"demoAccountName":"demo"},"demoAccountRequired":false})", "its sign-in"},
        {{"--demo-password", "s3cret"}, R"({"fields":{"demoAccountPassword":"s3cret"}})", "its sign-in"},
        {{"--contact-email", "ada@example.com", "--notes", ""}, R"({"fields":{"contactEmail":"ada@example.com","notes":""}})",
         "its contact and notes"},
        {{"--contact-phone", "+1 555 0100", "--demo-user", "demo", "--notes", "Tap twice.", "--language", "de-DE"},
         R"({"fields":{"contactPhone":"+1 555 0100","demoAccountName":"demo","notes":"Tap twice."}})",
         "its contact, sign-in and notes"},
    };
    // The sign-in flags follow last-wins: `--no-sign-in-required --sign-in-required` sends true,
    // and the third case sends false even with a demo user. demoAccountRequired sits beside
    // `fields` and is left out when no sign-in flag is given. An empty --notes still sends
    // notes:"". --language alone makes no language part.
    for (const auto& c : cases) {
        FakeService service;
        accepting(service);
        auto result = Run(setting(c.words)).service(service).token("t").go();
        EXPECT_EQ(result.exit, 0) << result.err;
        EXPECT_EQ(result.out, "\u2713 Set what Beta App Review is told: " + c.done + ".\n");
        ASSERT_EQ(service.requests().size(), 1u);
        EXPECT_EQ(service.requests()[0].path, reviewPath);
        // The body is compared as raw text, so the key order, with fields first and
        // demoAccountRequired after it, is part of what is checked.
        EXPECT_EQ(service.requests()[0].body, c.body) << result.out;
    }
}

// MORVU_REVIEW_DEMO_PASSWORD fills demoAccountPassword only when --demo-user is given and the
// variable is non-empty. A typed --demo-password wins over it, and with no user given the variable
// is ignored.
TEST_F(TestFlightInfo, TheDemoPasswordComesFromTheEnvironmentOnlyWithAUser) {
    struct Case {
        std::vector<std::string> words;
        std::optional<std::string> environment;
        Json fields;
    } cases[] = {
        {{"--demo-user", "demo"}, "from-env", {{"demoAccountName", "demo"}, {"demoAccountPassword", "from-env"}}},
        {{"--demo-user", "demo"}, "", {{"demoAccountName", "demo"}}},
        {{"--demo-user", "demo"}, std::nullopt, {{"demoAccountName", "demo"}}},
        {{"--demo-user", "demo", "--demo-password", "typed"},
         "from-env",
         {{"demoAccountName", "demo"}, {"demoAccountPassword", "typed"}}},
        {{"--notes", "n"}, "from-env", {{"notes", "n"}}},
    };
    for (const auto& c : cases) {
        FakeService service;
        accepting(service);
        auto run = Run(setting(c.words));
        run.service(service).token("t");
        // nullopt leaves the variable unset, which the third case tells apart from the second
        // case's empty value.
        if (c.environment) run.env("MORVU_REVIEW_DEMO_PASSWORD", *c.environment);
        auto result = run.go();
        EXPECT_EQ(result.exit, 0) << result.err;
        EXPECT_EQ(service.requests().at(0).json()["fields"], c.fields);
        // Neither password may show up in anything printed, on either stream.
        for (const std::string secret : {"from-env", "typed"}) {
            EXPECT_EQ(result.out.find(secret), std::string::npos) << result.out;
            EXPECT_EQ(result.err.find(secret), std::string::npos) << result.err;
        }
    }
}

// When both parts are given, the language PUT comes first, then the review PUT, and each part
// prints its own done line in that order.
TEST_F(TestFlightInfo, BothPartsGoOneAfterTheOther) {
    FakeService service;
    accepting(service);
    const auto words = setting({"--feedback-email", "beta@example.com", "--contact-first-name", "Ada"});
    auto text = Run(words).service(service).token("t").go();
    EXPECT_EQ(text.exit, 0) << text.err;
    EXPECT_EQ(text.out, "\u2713 Set the test information in en-US: its feedback email.\n"
                        "\u2713 Set what Beta App Review is told: its contact.\n");
    auto requests = service.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, englishPath);
    EXPECT_EQ(requests[0].json(), Json::parse(R"({"fields":{"feedbackEmail":"beta@example.com"}})"));
    EXPECT_EQ(requests[1].path, reviewPath);
    EXPECT_EQ(requests[1].json(), Json::parse(R"({"fields":{"contactFirstName":"Ada"}})"));

    // The same service answers again, so its recorded requests keep growing. They are not checked
    // from here on.
    auto withJson = words;
    withJson.push_back("--json");
    auto json = Run(withJson).service(service).token("t").go();
    ASSERT_EQ(json.exit, 0) << json.err;
    // With --json only the last part's answer goes to stdout. The language part's done line moves
    // to stderr, so stdout stays one JSON document.
    EXPECT_EQ(Json::parse(json.out), Json::parse(R"({"part":"review","waits":false})"));
    EXPECT_EQ(json.err, "\u2713 Set the test information in en-US: its feedback email.\n");
}

TEST_F(TestFlightInfo, ADryRunOfBothPartsAsksTwiceAndSaysNothingIsDone) {
    FakeService service;
    accepting(service);
    const auto words = setting({"--description", "d", "--no-sign-in-required", "--dry-run"});
    auto text = Run(words).service(service).token("t").go();
    EXPECT_EQ(text.exit, 0) << text.err;
    // Each part is asked separately, and each reports the same dry-run line, since both answers
    // say waits:false.
    EXPECT_EQ(text.out, "Dry run: morvu would apply this at once. Nothing changed.\n"
                        "Dry run: morvu would apply this at once. Nothing changed.\n");
    ASSERT_EQ(service.requests().size(), 2u);
    // dryRun=true is the whole query of both requests.
    for (const auto& request : service.requests()) EXPECT_EQ(request.rawQuery, "dryRun=true");

    auto withJson = words;
    withJson.push_back("--json");
    auto json = Run(withJson).service(service).token("t").go();
    ASSERT_EQ(json.exit, 0) << json.err;
    // two documents, the language part's first
    const auto split = json.out.find("\n}\n{");
    ASSERT_NE(split, std::string::npos) << json.out;
    EXPECT_EQ(Json::parse(json.out.substr(0, split + 3)), Json::parse(R"({"part":"language","waits":false})"));
    EXPECT_EQ(Json::parse(json.out.substr(split + 3)), Json::parse(R"({"part":"review","waits":false})"));
}

// The language is percent-encoded as one path segment. /, ?, =, # and space are escaped, and an
// existing % is encoded again as %25, so %2e%2e arrives as %252e%252e.
TEST_F(TestFlightInfo, TheLanguageIsOnePathSegment) {
    struct Case {
        std::string language;
        std::string path;
    } cases[] = {
        {"de/DE?x=1#y", "/v1/apps/1234567/testflight/localizations/de%2FDE%3Fx%3D1%23y"},
        {"%2e%2e", "/v1/apps/1234567/testflight/localizations/%252e%252e"},
        {"zh Hans", "/v1/apps/1234567/testflight/localizations/zh%20Hans"},
    };
    for (const auto& c : cases) {
        FakeService service;
        accepting(service);
        auto result = Run(setting({"--language", c.language, "--description", "d"})).service(service).token("t").go();
        EXPECT_EQ(result.exit, 0) << result.err;
        ASSERT_EQ(service.requests().size(), 1u);
        EXPECT_EQ(service.requests()[0].path, c.path);
        EXPECT_EQ(service.requests()[0].rawQuery, "");
        // The done line shows the language as typed, not as it was encoded.
        EXPECT_EQ(result.out, "\u2713 Set the test information in " + c.language + ": its description.\n");
    }

    FakeService service;
    accepting(service);
    // "..", "." and an empty language would name a different address even once encoded. Each is
    // refused with exit 1, and no request is sent.
    for (const char* language : {"..", ".", ""}) {
        auto refused = Run(setting({"--language", language, "--description", "d"})).service(service).token("t").go();
        EXPECT_EQ(refused.exit, 1) << language;
        EXPECT_NE(refused.err.find("it would name another address"), std::string::npos) << refused.err;
    }
    EXPECT_TRUE(service.requests().empty());

    // without a language part the language names nothing
    auto review = Run(setting({"--language", "..", "--notes", "n"})).service(service).token("t").go();
    EXPECT_EQ(review.exit, 0) << review.err;
    EXPECT_EQ(service.requests().at(0).path, reviewPath);
}

TEST_F(TestFlightInfo, AFailedLanguagePartKeepsTheReviewPartBack) {
    FakeService service;
    // The language part gets a 400, so the run fails, prints nothing on stdout, and never sends
    // the review PUT.
    service.on("PUT", englishPath).json(400, R"({"error":"bad_request","message":"That description is too long."})");
    service.on("PUT", reviewPath).json(200, R"({"waits":false})");
    auto result = Run(setting({"--description", "d", "--notes", "n"})).service(service).token("t").go();
    EXPECT_NE(result.exit, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(service.requests("PUT", reviewPath).empty());
}

} // namespace
} // namespace morvu::TestFlightInfoTests
