/*
 * Tests listing support-email threads end to end. It checks the query the CLI builds from its
 * options and the table it prints, with escape bytes from customers removed. It also checks the
 * closing More line that repeats the command for the next page, the JSON passthrough, the refusals
 * with their exit codes, and the help text. twoThreads is served by a FakeService, listApp adds
 * the app list the CLI needs to resolve a bundle ID, and TempDir holds a linking file for runs
 * without --app.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace EmailListTests {

using morvu::Json;
using morvu::test::FakeService;
using morvu::test::TempDir;

using Email = morvu::test::ToolTest;

// The threads of app 1234567. An --app given as a bundle ID is resolved to this ID before the
// request is built.
constexpr const char* threadsPath = "/v1/apps/1234567/email/threads";

// Two threads: one with every mark and a customer whose words carry escape sequences, one with
// none; members the tool doesn't read ride along.
const std::string twoThreads =
    "{\"threads\":["
    "{\"id\":7,\"subject\":\"Refund\",\"customerName\":\"\\u001b]0;owned\\u0007Ada\",\"customerAddress\":\"ada@example.com\","
    "\"category\":\"billing\",\"summary\":\"Wants\\u001b[2J her money back\",\"messages\":3,"
    "\"lastMessageAt\":\"2020-03-05T10:00:00Z\",\"urgent\":true,\"unread\":true,\"answered\":true,\"labels\":[\"vip\"]},"
    "{\"id\":1234,\"subject\":\"Crash on start\",\"customerAddress\":\"eve@example.com\",\"category\":\"bug\","
    "\"messages\":1,\"lastMessageAt\":\"2020-03-04T17:05:09Z\"}],\"page\":1}";

// Serves the app list the CLI reads to turn a bundle ID given to --app into the numeric ID
// 1234567. Tests that pass the ID itself don't need it.
void listApp(FakeService& service) {
    service.on("GET", "/v1/apps")
        .json(200, R"({"apps":[{"id":1234567,"name":"Koala Maps","bundleId":"com.example.koala","appReview":[],
                              "waitingRelease":[]}]})");
}

TEST_F(Email, AloneListsTheThreadsAndEndsWithTheMoreLine) {
    FakeService service;
    listApp(service);
    service.on("GET", threadsPath).json(200, twoThreads);
    auto result = Run{"email", "--folder", "Done", "--search", "refund", "--app", "com.example.koala"}
                      .service(service)
                      .token("t")
                      .go();
    ASSERT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // Filtering by method and path leaves out the app-list request, so only the threads call is
    // counted.
    const auto requests = service.requests("GET", threadsPath);
    ASSERT_EQ(requests.size(), 1u);
    // The folder is sent lower-cased, Done becoming done, and --search is sent as q.
    EXPECT_EQ(requests[0].rawQuery, "folder=done&q=refund");

    // Only the ESC bytes (and the BEL) are dropped. The printable rest of each sequence stays, as
    // the rows below show.
    EXPECT_EQ(result.out.find('\x1b'), std::string::npos) << "no escape sequence of a customer reaches the terminal";
    // Splits the output into lines on '\n'. Because the output ends with a newline, the loop stops
    // after the last line and adds no empty trailing entry.
    const auto lines = [&] {
        std::vector<std::string> out;
        for (std::size_t at = 0; at < result.out.size();) {
            const auto end = result.out.find('\n', at);
            out.push_back(result.out.substr(at, end - at));
            at = end + 1;
        }
        return out;
    }();
    // Expects four lines: two thread rows, a blank line and the More line.
    ASSERT_EQ(lines.size(), 4u) << result.out;
    // The ID column is the widest ID (1234, four characters) plus two spaces, and the category
    // column works the same way. The customer column shows the name when one is given, else the
    // address. Both cells here are 11 and 15 characters, padded to 15 plus two.
    EXPECT_TRUE(lines[0].starts_with("7     billing  ]0;ownedAda      ")) << lines[0];
    // Marks come in the order urgent, unread, answered. The last column is the summary when the
    // thread has one.
    EXPECT_TRUE(lines[0].ends_with("  urgent, unread, answered  Wants[2J her money back")) << lines[0];
    EXPECT_TRUE(lines[1].starts_with("1234  bug      eve@example.com  ")) << lines[1];
    // The marks column is 24 wide, the length of "urgent, unread, answered". An empty cell is
    // therefore 24 spaces between its two-space gaps, 28 in all, and a thread without a summary
    // ends with its subject.
    EXPECT_TRUE(lines[1].ends_with(std::string(26, ' ') + "  Crash on start")) << "an empty marks cell is padded";
    EXPECT_EQ(lines[2], "");
    // The More line repeats --app with the resolved numeric ID, the folder as typed and the search
    // in --search= form. It then adds --before with the last listed thread's lastMessageAt,
    // rewritten with milliseconds.
    EXPECT_EQ(lines[3],
              "More: morvu email --app 1234567 --folder Done --search=refund --before 2020-03-04T17:05:09.000Z");

    // `list` named is the same command.
    auto named = Run{"email", "list", "--folder", "Done", "--search", "refund", "--app", "com.example.koala"}
                     .service(service)
                     .token("t")
                     .go();
    EXPECT_EQ(named.exit, 0) << named.err;
    // Naming list explicitly gives byte-identical output.
    EXPECT_EQ(named.out, result.out);
}

TEST_F(Email, TheMoreLineQuotesTheSearchAsTheShellReadsIt) {
    FakeService service;
    // No app list is registered here, because every case passes the numeric ID.
    service.on("GET", threadsPath).json(200, twoThreads);
    // words go between "email" and the trailing --app; query is the expected raw query string;
    // more is the expected last line of output.
    struct Case {
        std::vector<std::string> words;
        const char* query;
        const char* more;
    };
    // An empty search is still sent as q= and quoted as '' so a shell keeps the empty word. A
    // search starting with a dash uses the = form so it isn't read as an option. Characters that
    // mean something in a query are percent-encoded on the wire and single-quoted in the line. A
    // --before typed by the user is sent, but the More line replaces it with this page's own.
    const std::vector<Case> cases{
        {{}, "", "More: morvu email --app 1234567 --before 2020-03-04T17:05:09.000Z"},
        {{"--search", "two words"}, "q=two%20words", "More: morvu email --app 1234567 --search='two words' --before 2020-03-04T17:05:09.000Z"},
        {{"--search=-x"}, "q=-x", "More: morvu email --app 1234567 --search=-x --before 2020-03-04T17:05:09.000Z"},
        {{"--search="}, "q=", "More: morvu email --app 1234567 --search='' --before 2020-03-04T17:05:09.000Z"},
        {{"--search", "a&folder=b#c+d"}, "q=a%26folder%3Db%23c%2Bd",
         "More: morvu email --app 1234567 --search='a&folder=b#c+d' --before 2020-03-04T17:05:09.000Z"},
        {{"--before", "2020-03-06T00:00:00.000Z", "--folder", "other"}, "folder=other&before=2020-03-06T00%3A00%3A00.000Z",
         "More: morvu email --app 1234567 --folder other --before 2020-03-04T17:05:09.000Z"},
        // The folder goes out lower-cased whole; the line repeats it as typed.
        {{"--folder", "D\u00d6NE"}, "folder=d%C3%B6ne",
         "More: morvu email --app 1234567 --folder 'D\u00d6NE' --before 2020-03-04T17:05:09.000Z"},
    };
    // The same FakeService serves every case, so back() picks the request the current run made.
    for (const auto& c : cases) {
        std::vector<std::string> words{"email"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        words.insert(words.end(), {"--app", "1234567"});
        auto result = Run(words).service(service).token("t").go();
        ASSERT_EQ(result.exit, 0) << result.err;
        EXPECT_EQ(service.requests("GET", threadsPath).back().rawQuery, c.query);
        // The More line comes after one blank line and ends the output.
        const std::string ending = std::string("\n\n") + c.more + "\n";
        ASSERT_GE(result.out.size(), ending.size());
        EXPECT_EQ(result.out.substr(result.out.size() - ending.size()), ending);
    }

    // The repo's linked app: the line names no app, as the command named none.
    TempDir repo;
    // The linking file's appId lets the command run with no --app at all.
    repo.write("morvu.json", R"({"appId": 1234567, "bundleId": "com.example.koala"})");
    // cwd makes the TempDir the working directory, where the CLI finds the linking file.
    auto linked = Run{"email"}.service(service).token("t").cwd(repo.path()).go();
    ASSERT_EQ(linked.exit, 0) << linked.err;
    EXPECT_TRUE(linked.out.ends_with("\n\nMore: morvu email --before 2020-03-04T17:05:09.000Z\n")) << linked.out;
}

TEST_F(Email, JsonIsTheServicesBodyAndEmptyPagesSaySo) {
    FakeService service;
    service.on("GET", threadsPath).json(200, twoThreads);
    // --json prints the service's body. Raw customer text, unread members such as labels, and page
    // all survive, and neither next hints nor a More line are added.
    auto json = Run{"email", "--app", "1234567", "--json"}.service(service).token("t").go();
    ASSERT_EQ(json.exit, 0) << json.err;
    EXPECT_EQ(json.err, "");
    const Json out = Json::parse(json.out);
    EXPECT_EQ(out["threads"][0]["customerName"], "\x1b]0;owned\x07" "Ada") << "JSON keeps what the customer wrote";
    EXPECT_EQ(out["threads"][0]["labels"], Json::array({"vip"}));
    EXPECT_EQ(out["page"], 1);
    EXPECT_FALSE(out.contains("next"));
    EXPECT_FALSE(out["threads"][0].contains("next"));
    EXPECT_EQ(json.out.find("More:"), std::string::npos);

    // From here on, the threads path answers with an empty page that carries an extra member.
    service.on("GET", threadsPath).json(200, R"({"threads":[],"note":"x"})");
    auto emptyJson = Run{"email", "--app", "1234567", "--output", "json"}.service(service).token("t").go();
    EXPECT_EQ(emptyJson.exit, 0) << emptyJson.err;
    // Members the tool doesn't read come back in the JSON even on an empty page.
    EXPECT_EQ(Json::parse(emptyJson.out), (Json{{"threads", Json::array()}, {"note", "x"}}));

    // An empty page prints a single line and no More line, since there is no last thread to take
    // --before from.
    auto empty = Run{"email", "--app", "1234567", "--before", "2020-01-01T00:00:00.000Z"}.service(service).token("t").go();
    EXPECT_EQ(empty.exit, 0) << empty.err;
    EXPECT_EQ(empty.out, "No email here yet.\n") << "no More: line after the last page";
}

TEST_F(Email, RefusalsAndFailures) {
    FakeService service;
    // The parser's refusals, before anything is sent.
    for (const auto& words : std::vector<std::vector<std::string>>{
             {"email", "--app", "1234567", "--output", "csv"},
             {"email", "list", "--app", "1234567", "--output", "md"},
             {"email", "--app", "1234567", "--unread"},
         }) {
        auto result = Run(words).service(service).token("t").go();
        EXPECT_EQ(result.exit, 2) << result.err;
        EXPECT_EQ(result.out, "");
    }
    // Without a token the run ends with exit 3 and the sign-in hint.
    auto signedOut = Run{"email", "--app", "1234567"}.service(service).go();
    EXPECT_EQ(signedOut.exit, 3) << signedOut.err;
    EXPECT_EQ(signedOut.err, "Not signed in. Run morvu login.\n");
    // The recorded requests are still empty after the refusals and the signed-out run, so none of
    // them reached the service.
    EXPECT_TRUE(service.requests().empty());

    // A 403 that names the missing scope maps to exit 4, with a hint on standard error about the
    // setting to tick.
    service.on("GET", threadsPath).json(403, R"({"error":"scope_required","scope":"feedback"})");
    auto noScope = Run{"email", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(noScope.exit, 4) << noScope.err;
    EXPECT_NE(noScope.err.find("tick Support Email"), std::string::npos) << noScope.err;
    EXPECT_EQ(noScope.out, "");

    // unread must be a boolean. A string there fails the model, so the whole answer is refused
    // with exit 9 and nothing printed.
    service.on("GET", threadsPath).json(200, R"({"threads":[{"id":7,"subject":"s","customerAddress":"a","category":"c",
                                                  "messages":1,"lastMessageAt":"2020-03-05T10:00:00Z","unread":"yes"}]})");
    auto unreadable = Run{"email", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(unreadable.exit, 9) << unreadable.err;
    EXPECT_EQ(unreadable.out, "");

    // Bytes that aren't UTF-8 make the answer no JSON at all: refused whole, nothing printed.
    service.on("GET", threadsPath)
        .json(200, "{\"threads\":[{\"id\":7,\"subject\":\"bad \xff\",\"customerAddress\":\"a\",\"category\":\"c\","
                   "\"messages\":1,\"lastMessageAt\":\"2020-03-05T10:00:00Z\"}]}");
    auto notUtf8 = Run{"email", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(notUtf8.exit, 9) << notUtf8.err;
    EXPECT_EQ(notUtf8.out, "");
}

// The root help lists other commands, such as reviews, but not email. The email help, reached
// either through --help or through help email, shows its description, the note about the feedback
// scope and its list and view subcommands.
TEST_F(Email, HiddenFromTheRootHelpButHelpedOnItsOwn) {
    auto root = Run{"--help"}.go();
    ASSERT_EQ(root.exit, 0) << root.err;
    EXPECT_NE(root.out.find("reviews"), std::string::npos) << root.out;
    // Commands in a help listing appear as a newline, two spaces, the name and a space, so this
    // searches for email as a listed command.
    EXPECT_EQ(root.out.find("\n  email "), std::string::npos) << root.out;

    for (const auto& words : std::vector<std::vector<std::string>>{{"email", "--help"}, {"help", "email"}}) {
        auto own = Run(words).go();
        ASSERT_EQ(own.exit, 0) << own.err;
        EXPECT_NE(own.out.find("An app's support email in morvu (Feedback \u2192 Email): its threads, sorted, and each "
                               "one's messages."),
                  std::string::npos)
            << own.out;
        EXPECT_NE(own.out.find("Needs the sign-in's feedback scope, off to start with: these are your users' own "
                               "words and addresses."),
                  std::string::npos)
            << own.out;
        EXPECT_NE(own.out.find("\n  list "), std::string::npos) << "its commands are listed: " << own.out;
        EXPECT_NE(own.out.find("\n  view "), std::string::npos) << own.out;
    }
}

} // namespace EmailListTests
