// "--" ends the options in every command whose suggested next commands name an item: the words
// after it are the command's own words, even where they start with "-".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace EndOfOptionsTests {
namespace {

using morvu::test::FakeService;
using morvu::test::TempDir;

using EndOfOptions = morvu::test::ToolTest;

} // namespace

TEST_F(EndOfOptions, EveryFamilyTakesTheWordsAfterIt) {
    struct Case {
        std::vector<std::string> words;
        std::string request; // a request that carries the words given, where the first ones do
        std::string body = {};
    };
    for (const auto& c : std::vector<Case>{
             {{"events", "view", "--app", "1234567", "--", "-x"}, "GET /v1/apps/1234567/events/-x"},
             {{"events", "set", "--badge", "live-event", "--app", "1234567", "--", "--help"},
              "PATCH /v1/apps/1234567/events/--help"},
             {{"events", "localize", "--language", "en-US", "--display-name", "n", "--app", "1234567", "--", "-x"},
              "PUT /v1/apps/1234567/events/-x/localizations/en-US"},
             {{"kit", "flags", "rollout", "--steps", "5,25,50,100", "--every", "1", "--app", "1234567", "--", "-x"},
              "PUT /v1/apps/1234567/flags/-x/appstore"},
             {{"kit", "flags", "set", "--testflight", "--app", "1234567", "--", "-x", "-5"},
              "PUT /v1/apps/1234567/flags/-x/testflight", R"({"serve":{"value":-5}})"},
             {{"products", "view", "--app", "1234567", "--", "com.x"}, "GET /v1/apps/1234567/products/com.x"},
             {{"reviews", "reply", "--text", "hi", "--app", "1234567", "--", "-5"}, "POST /v1/apps/1234567/reviews/replies",
              "-5"},
             {{"testflight", "crash-log", "--app", "1234567", "--", "-x"},
              "GET /v1/apps/1234567/testflight/feedback/-x/crash-log"},
             // these look their item up in a listing first
             {{"kit", "whats-new", "testflight", "--app", "1234567", "--", "-1", "on"}, ""},
             {{"prices", "parity", "--write", "--app", "1234567", "--", "com.x"}, ""},
             {{"builds", "test-notes", "--app", "1234567", "--", "-1", "text"}, ""},
             {{"release", "check", "--app", "1234567", "--", "-1"}, ""},
             {{"submit", "send", "--app", "1234567", "--", "-1"}, ""},
             {{"versions", "delete", "--app", "1234567", "--", "-1"}, ""},
         }) {
        FakeService service;
        auto result = morvu::test::Run(c.words).service(service).token("t").go();
        const std::string what = c.words[0] + " " + c.words[1];
        // The parser took the line (it refuses with exit 2) and the command asked the service.
        EXPECT_NE(result.exit, 2) << what << "\n" << result.err;
        const auto requests = service.requests();
        ASSERT_FALSE(requests.empty()) << what << "\n" << result.err;
        if (c.request.empty()) continue;
        const auto& first = requests.front();
        EXPECT_EQ(first.method + " " + first.path, c.request) << what;
        EXPECT_NE(first.body.find(c.body), std::string::npos) << what << ": " << first.body;
    }
}

// A "--" that an option takes as its value is that value: it ends nothing, and the words after it
// are read as any words are (an empty value given with "=" included).
TEST_F(EndOfOptions, ADoubleDashTakenAsAValueIsAValue) {
    FakeService service;
    service.on("POST", "/v1/apps/1234567/reviews/replies").json(200, R"({"waits":false})");
    service.on("GET", "/v1/apps/1234567/reviews").json(200, R"({"reviews":[]})");
    struct Case {
        std::vector<std::string> words, asValue; // the same line with another value than "--"
    };
    for (const auto& c : std::vector<Case>{
             {{"reviews", "reply", "123", "--text", "--", "--app=", "1234567"},
              {"reviews", "reply", "123", "--text", "hi", "--app=", "1234567"}},
             {{"reviews", "-a", "1234567", "--search", "--", "--before=", "7"},
              {"reviews", "-a", "1234567", "--search", "x", "--before=", "7"}},
         }) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        const auto before = service.requests().size();
        const auto typed = morvu::test::Run(c.words).service(service).token("t").go();
        const auto other = morvu::test::Run(c.asValue).service(service).token("t").go();
        EXPECT_EQ(typed.exit, 2) << typed.err;
        EXPECT_EQ(typed.exit, other.exit);
        EXPECT_EQ(typed.err, other.err);
        EXPECT_EQ(service.requests().size(), before);
    }

    // Alone as the value, it is sent as typed.
    auto reply = morvu::test::Run{"reviews", "reply", "123", "--text", "--", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(reply.exit, 0) << reply.err;
    ASSERT_EQ(service.requests().size(), 1u);
    EXPECT_NE(service.requests().back().body.find(R"("--")"), std::string::npos) << service.requests().back().body;
}

// At the root it ends the options too: the words after it are arguments, which the root takes
// none of, never a command's words. Nothing is sent.
TEST_F(EndOfOptions, AfterItTheRootNamesNoCommand) {
    for (const auto& words : std::vector<std::vector<std::string>>{
             {"--", "builds", "list"},
             {"--", "status"},
             {"--", "--help"},
         }) {
        SCOPED_TRACE(testing::PrintToString(words));
        FakeService service;
        auto result = morvu::test::Run(words).service(service).token("t").go();
        std::string named;
        for (const auto& word : words) named += (named.empty() ? "" : " ") + word;
        EXPECT_EQ(result.exit, 2) << result.err;
        EXPECT_EQ(result.err, "The following arguments were not expected: " + named + "\nRun with --help for more information.\n");
        EXPECT_EQ(result.out, "");
        EXPECT_TRUE(service.requests().empty());
    }

    // Alone it asks for nothing: the root's help, as `morvu` alone.
    auto alone = morvu::test::Run{"--"}.go();
    EXPECT_EQ(alone.exit, 0) << alone.err;
    EXPECT_EQ(alone.out, morvu::test::Run{}.go().out);
}

// Every word after a "--" standing alone is an argument of the command the words named, whatever
// it looks like: an option typed there is never read, nor left to the command above, which would
// run the command for the linked app instead of the one typed. A command with no room for the
// words refuses them by name, with nothing sent.
TEST_F(EndOfOptions, EveryWordAfterItIsTheCommandsArgument) {
    TempDir repo;
    repo.write("morvu.json", R"({"appId":1234567,"bundleId":"com.example.koala"})");
    struct Refused {
        std::vector<std::string> words;
        std::string named;
    };
    for (const auto& c : std::vector<Refused>{
             {{"events", "delete", "k1", "--", "--app", "7654321"}, "--app 7654321"},
             {{"kit", "flags", "on", "k1", "--", "-a", "7654321"}, "-a 7654321"},
             {{"kit", "flags", "on", "k1", "--", "-a7654321"}, "-a7654321"},
             {{"kit", "flags", "on", "k1", "--", "--app=7654321"}, "--app=7654321"},
             {{"kit", "flags", "on", "k1", "--", "--json"}, "--json"},
             {{"kit", "flags", "on", "k1", "--", "--output", "json"}, "--output json"},
             {{"kit", "flags", "on", "k1", "--", "--output=json"}, "--output=json"},
             {{"kit", "flags", "on", "k1", "--", "--"}, "--"},
             {{"kit", "flags", "on", "k1", "--", "-h"}, "-h"},
             {{"kit", "flags", "on", "k1", "--", "list"}, "list"},
             {{"kit", "flags", "on", "--", "k1", "k2"}, "k2"},
             {{"builds", "expire", "45", "--", "--app", "7654321"}, "--app 7654321"},
             // The first "--" is the value of --notes; the second ends the options of a command
             // that takes no argument.
             {{"testflight", "info", "--notes", "--", "set", "--", "--app", "7654321"}, "--app 7654321"},
             {{"kit", "flags", "list", "--", "--app", "7654321"}, "--app 7654321"},
             {{"kit", "flags", "list", "stray", "--", "x"}, "stray x"},
             // A subcommand's word there is an argument too: no command begins after the "--".
             {{"submit", "1.3", "--", "cancel"}, "cancel"},
             {{"submit", "--", "1.3", "cancel"}, "cancel"},
             {{"metadata", "validate", "a", "--", "--"}, "--"},
             // An option typed before it that the command hasn't is what went wrong first: named
             // alone, in a command that takes arguments as in one that takes none.
             {{"events", "delete", "k1", "--bogus", "--", "--app", "7654321"}, "--bogus"},
             {{"builds", "wait", "42", "-n", "--", "X1"}, "-n"},
             {{"events", "delete", "k1", "--bogus", "--other", "--", "X"}, "--bogus --other"},
             {{"testers", "remove", "a@example.com", "--bogus", "--", "b@example.com"}, "--bogus"},
             {{"kit", "flags", "list", "--bogus", "--", "X1"}, "--bogus"},
         }) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        FakeService service;
        auto result = morvu::test::Run(c.words).service(service).token("t").cwd(repo.path()).go();
        EXPECT_EQ(result.exit, 2) << result.err;
        const bool one = c.named.find(' ') == std::string::npos;
        EXPECT_EQ(result.err, std::string("The following argument") + (one ? " was" : "s were") + " not expected: " + c.named +
                                  "\nRun with --help for more information.\n");
        EXPECT_EQ(result.out, "");
        EXPECT_TRUE(service.requests().empty());
    }

    // Where the command takes the words, each is an argument, none dropped; an option before the
    // "--" still counts.
    struct Taken {
        std::vector<std::string> words;
        std::string request, body;
    };
    for (const auto& c : std::vector<Taken>{
             {{"testers", "remove", "a@example.com", "--", "--app", "7654321"},
              "POST /v1/apps/1234567/testflight/testers/remove", R"({"emails":["a@example.com","--app","7654321"]})"},
             {{"testers", "remove", "-n", "a@example.com", "--", "b@example.com"},
              "POST /v1/apps/1234567/testflight/testers/remove", R"({"emails":["a@example.com","b@example.com"]})"},
             {{"kit", "flags", "on", "--", "k1"}, "POST /v1/apps/1234567/flags/k1/on", ""},
             {{"kit", "flags", "on", "k1", "--"}, "POST /v1/apps/1234567/flags/k1/on", ""},
             {{"events", "delete", "--app", "7654321", "--", "k1"}, "DELETE /v1/apps/7654321/events/k1", ""},
         }) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        FakeService service;
        auto result = morvu::test::Run(c.words).service(service).token("t").cwd(repo.path()).go();
        EXPECT_NE(result.exit, 2) << result.err;
        const auto requests = service.requests();
        ASSERT_FALSE(requests.empty()) << result.err;
        EXPECT_EQ(requests.front().method + " " + requests.front().path, c.request);
        EXPECT_EQ(requests.front().body, c.body);
    }
}

} // namespace EndOfOptionsTests
