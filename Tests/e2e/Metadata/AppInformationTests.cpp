/*
 * End-to-end tests of the metadata categories, age-rating and content-rights commands, each run as
 * a separate process against a FakeService that answers registered method and path pairs and
 * records every request. A test registers canned answers, runs the tool through `tool` or `Run`,
 * then checks the exit code, stdout and stderr, and exactly what was sent (body, JSON and query
 * string). The shared `appInfo` answer feeds both views, and it is also written out as a file of
 * saved answers. Refusals of the command words exit 2, failures on a file exit 1, and a denied
 * approval exits 5; refusal tests also check that no request went out.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "support/Answers.h"
#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/PauseLog.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace morvu::AppInformationTests {
namespace {

namespace Answers = morvu::test::Answers;

using morvu::Json;
using morvu::test::FakeService;
using morvu::test::PauseLog;
using morvu::test::RunResult;
using morvu::test::TempDir;

using AppInformation = morvu::test::ToolTest;

// Each path embeds the app id that `tool` appends with --app, so a request built from another id
// would not match these registrations or the request filters below.
constexpr const char* appInfoPath = "/v1/apps/1234567/appinfo";
constexpr const char* categoriesPath = "/v1/apps/1234567/appinfo/categories";
constexpr const char* ageRatingPath = "/v1/apps/1234567/appinfo/age-rating";
constexpr const char* rightsPath = "/v1/apps/1234567/content-rights";

// The appinfo answer in the service's raw form: lower-case run-together words and Booleans left as
// Booleans. The view tests check how these become titles, for example "games" plus "gamespuzzle"
// printed as "Games: Puzzle". The file test reuses the same text as a saved file.
const std::string appInfo = R"({"appInfoId":"ai-1","state":"readyforsale","ageRating":"nineplus",
  "categories":{"primary":"games","primarySubcategories":["gamespuzzle","gamesboard"],"secondary":"productivity"},
  "answers":{"gambling":false,"violenceCartoonOrFantasy":"infrequentormild","messagingAndChat":true}})";

// Runs morvu with the words, for the app 1234567, against the service.
RunResult tool(const FakeService& service, std::vector<std::string> words) {
    // The app option goes last, after each case's own words; `words` is taken by value, so the
    // caller's vector stays as it was.
    words.insert(words.end(), {"--app", "1234567"});
    // Token "t" gets past sign-in; tests that must show a refusal coming before sign-in call `Run`
    // directly and give no token.
    return morvu::test::Run(words).service(service).token("t").go();
}

// ---- categories

TEST_F(AppInformation, CategoriesAloneIsItsView) {
    FakeService service;
    service.on("GET", appInfoPath).json(200, appInfo);
    // The bare group and its view must print the same text, and each makes exactly one GET, two in
    // all, neither with a query string.
    auto alone = tool(service, {"metadata", "categories"});
    auto view = tool(service, {"metadata", "categories", "view"});
    EXPECT_EQ(alone.exit, 0) << alone.err;
    EXPECT_EQ(alone.out, "Primary    Games: Puzzle, Board\nSecondary  Productivity\n");
    EXPECT_EQ(view.out, alone.out);
    EXPECT_EQ(service.requests().size(), 2u);
    EXPECT_EQ(service.requests()[0].rawQuery, "");

    // --json prints the service's answer unchanged; comparing parsed values ignores spacing and
    // key order, and a `next` member added by the tool would make the values differ.
    auto json = tool(service, {"metadata", "categories", "--json"});
    ASSERT_EQ(json.exit, 0) << json.err;
    EXPECT_EQ(Json::parse(json.out), Json::parse(appInfo)) << "the whole answer, with no next member";
}

// Each group's help lists a set subcommand but does not list view, even though view is accepted,
// as the other tests show.
TEST_F(AppInformation, InformationGroupsListSetButNotView) {
    for (const auto& words : std::vector<std::vector<std::string>>{{"metadata", "categories", "--help"},
                                                                   {"metadata", "age-rating", "--help"},
                                                                   {"metadata", "content-rights", "--help"},
                                                                   {"testflight", "info", "--help"}}) {
        // Help needs neither a service nor a token.
        auto help = Run(words).go();
        EXPECT_EQ(help.exit, 0);
        EXPECT_NE(help.out.find("  set "), std::string::npos) << help.out;
        EXPECT_EQ(help.out.find("  view "), std::string::npos) << help.out;
    }
    auto metadata = Run{"metadata"}.go();
    EXPECT_EQ(metadata.exit, 0);
    // The metadata help must list the groups in the order categories, age-rating, content-rights.
    EXPECT_LT(metadata.out.find("  categories "), metadata.out.find("  age-rating "));
    EXPECT_LT(metadata.out.find("  age-rating "), metadata.out.find("  content-rights "));
}

// The PUT body holds only the keys whose options were given, with values exactly as typed, so "
// games " keeps its spaces and "None" is sent as is, while the message reports the secondary as
// taken off. Repeated --subcategory values keep their order. In the last case --subcategory still
// sends primarySubcategories without --primary, and the message names only the secondary with its
// own subcategories.
TEST_F(AppInformation, CategoriesSetSendsOnlyWhatWasGiven) {
    struct Case {
        std::vector<std::string> words;
        std::string body;
        std::string done;
    } cases[] = {
        {{"--secondary", "Productivity"},
         R"({"secondary":"Productivity"})",
         "\u2713 Set the secondary category to Productivity."},
        {{"--primary", "Games", "--subcategory", "Puzzle", "--subcategory", "Board", "--subcategory", "Card"},
         R"({"primary":"Games","primarySubcategories":["Puzzle","Board","Card"]})",
         "\u2713 Set the primary category to Games (Puzzle, Board, Card)."},
        {{"--primary", " games ", "--secondary", "None"},
         R"({"primary":" games ","secondary":"None"})",
         "\u2713 Set the primary category to  games  and took the secondary off."},
        {{"--secondary", "Games", "--subcategory", "Puzzle", "--secondary-subcategory", "Word"},
         R"({"primarySubcategories":["Puzzle"],"secondary":"Games","secondarySubcategories":["Word"]})",
         "\u2713 Set the secondary category to Games (Word)."},
    };
    for (const auto& c : cases) {
        FakeService service;
        // `waits` false means the change applies without approval, so the output is the done line
        // and nothing else about waiting.
        service.on("PUT", categoriesPath).json(200, R"({"waits":false})");
        std::vector<std::string> words{"metadata", "categories", "set"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        auto result = tool(service, words);
        EXPECT_EQ(result.exit, 0) << result.err;
        // Each success is its done line followed by one fixed note line.
        EXPECT_EQ(result.out, c.done + "\nThey show with the next version App Review approves.\n");
        auto sent = service.requests("PUT", categoriesPath);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].body, c.body);
        EXPECT_EQ(sent[0].rawQuery, "");
    }
}

// Exit 2 with an empty request list shows the missing category is judged from the words alone,
// before the absent token could matter.
TEST_F(AppInformation, CategoriesSetNeedsACategoryBeforeAnythingElse) {
    FakeService service;
    // no token either: the refusal comes first
    auto result =
        Run{"metadata", "categories", "set", "--subcategory", "Puzzle", "--app", "1234567"}.service(service).go();
    EXPECT_EQ(result.exit, 2);
    // Only the first line of stderr is fixed here.
    EXPECT_TRUE(result.err.starts_with("Give --primary, --secondary or both.\n")) << result.err;
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(AppInformation, CategoriesSetDryRunAndJson) {
    FakeService service;
    // The answer's `waits` true is what picks the dry-run message about waiting for approval.
    service.on("PUT", categoriesPath).json(200, R"({"waits":true,"result":{"primary":"games"}})");
    auto dry = tool(service, {"metadata", "categories", "set", "--primary", "Games", "--dry-run"});
    EXPECT_EQ(dry.exit, 0) << dry.err;
    EXPECT_EQ(dry.out, "Dry run: this would wait for your approval in the morvu app. Nothing changed.\n");
    // Index 0 is the dry run's PUT, which carries dryRun=true as its whole query.
    EXPECT_EQ(service.requests()[0].rawQuery, "dryRun=true");

    auto json = tool(service, {"metadata", "categories", "set", "--primary", "Games", "--json"});
    ASSERT_EQ(json.exit, 0) << json.err;
    // With --json the service's answer is printed unchanged and stderr stays empty.
    EXPECT_EQ(Json::parse(json.out), Json::parse(R"({"waits":true,"result":{"primary":"games"}})"));
    EXPECT_EQ(json.err, "");
}

// ---- age rating

TEST_F(AppInformation, AgeRatingAloneIsItsView) {
    FakeService service;
    // The view turns "nineplus" into "Rated 9+", puts text answers under "How often" and Boolean
    // answers under "Yes or no", and writes camel-case questions and run-together values as spaced
    // lower-case words, padded to one column.
    service.on("GET", appInfoPath).json(200, appInfo);
    auto alone = tool(service, {"metadata", "age-rating"});
    EXPECT_EQ(alone.exit, 0) << alone.err;
    EXPECT_EQ(alone.out, "Rated 9+\n"
                         "\n"
                         "How often\n"
                         "  violence cartoon or fantasy  infrequent or mild\n"
                         "\n"
                         "Yes or no\n"
                         "  gambling                     no\n"
                         "  messaging and chat           yes\n");
    EXPECT_EQ(tool(service, {"metadata", "age-rating", "view"}).out, alone.out);
    // `--output json` gives the same unchanged answer as --json.
    auto json = tool(service, {"metadata", "age-rating", "view", "--output", "json"});
    EXPECT_EQ(Json::parse(json.out), Json::parse(appInfo));
}

// Every malformed answer exits 2 and names itself on stderr before any request. "x" after the bad
// one is never reached, so the first bad answer is the one reported. The `missing.json` case shows
// answers are checked before the file is opened. "a=b=c=" is refused here, while "kidsAgeBand=a=b"
// in the next test is accepted.
TEST_F(AppInformation, AgeRatingSetRefusesMalformedAnswersFirst) {
    FakeService service;
    struct Case {
        std::vector<std::string> words;
        std::string message;
    } cases[] = {
        {{}, "Give --answer or --file."},
        {{"--answer", "messagingAndChat"}, "messagingAndChat: an answer is question=answer."},
        {{"--answer", "=yes"}, "=yes: an answer is question=answer."},
        {{"--answer", "gambling=no", "--answer", "messagingAndChat=", "--answer", "x"},
         "messagingAndChat=: an answer is question=answer."},
        {{"--file", "missing.json", "--answer", "a=b=c="}, "a=b=c=: an answer is question=answer."},
        {{"--file", ""}, "--file: give the path of a JSON file of answers."},
    };
    // One service serves every case, so the single emptiness check at the end covers them all.
    for (const auto& c : cases) {
        std::vector<std::string> words{"metadata", "age-rating", "set"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        auto result = tool(service, words);
        EXPECT_EQ(result.exit, 2) << c.message;
        EXPECT_TRUE(result.err.starts_with(c.message + "\n")) << result.err;
    }
    EXPECT_TRUE(service.requests().empty());
}

// Answers go out as text exactly as typed: "yes" stays a string and hyphens stay. A later answer
// to the same question replaces the earlier one, so four --answer options make three questions,
// with messagingAndChat ending as "no". Only the first '=' splits, so kidsAgeBand's answer is
// "a=b".
TEST_F(AppInformation, AgeRatingSetSendsTypedAnswersAsText) {
    FakeService service;
    service.on("PUT", ageRatingPath).json(200, R"({"waits":false})");
    auto result = tool(service, {"metadata", "age-rating", "set", "--answer", "messagingAndChat=yes", "--answer",
                                 "violenceCartoonOrFantasy=infrequent-or-mild", "--answer", "kidsAgeBand=a=b",
                                 "--answer", "messagingAndChat=no"});
    EXPECT_EQ(result.exit, 0) << result.err;
    // The count is of distinct questions; the next line points to the view for the rating those
    // answers give.
    EXPECT_EQ(result.out, "\u2713 Answered 3 age rating questions.\n"
                          "Next: morvu metadata age-rating --app 1234567, for the rating the answers give\n");
    auto sent = service.requests("PUT", ageRatingPath);
    ASSERT_EQ(sent.size(), 1u);
    // Comparing parsed values makes the order of the sent keys irrelevant.
    EXPECT_EQ(sent[0].json(), Json::parse(R"({"answers":{"messagingAndChat":"no",
        "violenceCartoonOrFantasy":"infrequent-or-mild","kidsAgeBand":"a=b"}})"));
}

TEST_F(AppInformation, AgeRatingSetReadsAFileFromHomeAndLaysAnswersOverIt) {
    FakeService service;
    service.on("PUT", ageRatingPath).json(200, R"({"waits":false})");
    TempDir home;
    // what `metadata age-rating --json` prints: Booleans stay Booleans
    home.write("saved/rating.json", appInfo);
    auto result = morvu::test::Run{"metadata", "age-rating",   "set",   "--file", "~/saved/rating.json",
                                   "--answer", "gambling=yes", "--app", "1234567"}
                      .service(service)
                      .token("t")
                      .home(home.path())
                      .go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(service.requests("PUT", ageRatingPath).at(0).json(),
              Json::parse(R"({"answers":{"gambling":"yes","violenceCartoonOrFantasy":"infrequentormild",
                  "messagingAndChat":true}})"));

    // a bare object of answers; one answer is one question
    TempDir folder;
    // A file without an `answers` member is taken whole as the answers. A relative path resolves
    // against the run's working folder, and one answer is counted in the singular.
    folder.write("bare.json", R"({"lootBox": false})");
    auto bare = morvu::test::Run{"metadata", "age-rating", "set", "--file", "bare.json", "--app", "1234567"}
                    .service(service)
                    .token("t")
                    .cwd(folder.path())
                    .go();
    EXPECT_EQ(bare.exit, 0) << bare.err;
    EXPECT_TRUE(bare.out.starts_with("\u2713 Answered 1 age rating question.\n")) << bare.out;
    // The same service serves all three runs, so PUT indexes 0, 1 and 2 follow the runs in order.
    EXPECT_EQ(service.requests("PUT", ageRatingPath).at(1).json(), Json::parse(R"({"answers":{"lootBox":false}})"));

    // An empty answers object still sends a PUT, with `{}` and a plural count of 0.
    folder.write("none.json", R"({"answers": {}, "appInfoId": "ai-1"})");
    auto none = morvu::test::Run{"metadata", "age-rating", "set", "--file", "none.json", "--app", "1234567"}
                    .service(service)
                    .token("t")
                    .cwd(folder.path())
                    .go();
    EXPECT_TRUE(none.out.starts_with("\u2713 Answered 0 age rating questions.\n")) << none.out;
    EXPECT_EQ(service.requests("PUT", ageRatingPath).at(2).json(), Json::parse(R"({"answers":{}})"));
}

// Each unusable file exits 1 with a message starting with its name. No token is given, so the file
// is read before sign-in, and no request is ever made.
TEST_F(AppInformation, AgeRatingSetSendsNothingForAFileItCannotUse) {
    FakeService service;
    TempDir folder;
    folder.write("nulled.json", R"({"answers": null, "appInfoId": "ai-1", "categories": {}})");
    folder.write("text.json", "violence=none");
    // 1024 * 1024 x's plus the eight characters around them put the file just over 1 MB.
    folder.write("big.json", "{\"a\":\"" + std::string(1024 * 1024, 'x') + "\"}");
    std::filesystem::create_directory(folder.path() / "folder.json");
    // A FIFO with no writer would block an ordinary read, so a pipe has to be refused by its type,
    // as the folder is.
    ASSERT_EQ(::mkfifo((folder.path() / "pipe.json").c_str(), 0600), 0);
    struct Case {
        std::string file;
        std::string message;
    } cases[] = {
        {"missing.json", "missing.json: No such file or directory."},
        {"nulled.json", "nulled.json: the answer to answers is neither text nor true or false."},
        {"text.json", "text.json: it isn't JSON ("},
        {"big.json", "big.json: over 1 MB"},
        {"folder.json", "folder.json isn't a regular file, so it isn't read."},
        {"pipe.json", "pipe.json isn't a regular file, so it isn't read."},
    };
    for (const auto& c : cases) {
        // no token: the file is read before the sign-in is looked at
        auto result = morvu::test::Run{"metadata", "age-rating", "set", "--file", c.file, "--app", "1234567"}
                          .service(service)
                          .cwd(folder.path())
                          .go();
        EXPECT_EQ(result.exit, 1) << c.file;
        EXPECT_TRUE(result.err.starts_with(c.message)) << result.err;
    }
    EXPECT_TRUE(service.requests().empty());
}

// ---- Content Rights

TEST_F(AppInformation, ContentRightsViewSuggestsAnAnswerOnlyWhenThereIsNone) {
    // Two store words map to their own lines. A null, a missing member and an unknown spelling all
    // print "not answered yet", but only null and missing add a `next` suggestion to the JSON.
    struct Case {
        std::string answer;
        std::string text;
        bool suggests;
    } cases[] = {
        {R"({"contentRights":"doesnotusethirdpartycontent"})", "Third-party content  none\n", false},
        {R"({"contentRights":"usesthirdpartycontent"})", "Third-party content  used, with the rights to it\n", false},
        {R"({"contentRights":null})", "Third-party content  not answered yet: App Review requires it\n", true},
        {R"({})", "Third-party content  not answered yet: App Review requires it\n", true},
        {R"({"contentRights":"USES_THIRD_PARTY_CONTENT"})",
         "Third-party content  not answered yet: App Review requires it\n", false},
    };
    for (const auto& c : cases) {
        FakeService service;
        service.on("GET", rightsPath).json(200, c.answer);
        auto text = tool(service, {"metadata", "content-rights"});
        EXPECT_EQ(text.exit, 0) << text.err;
        EXPECT_EQ(text.out, c.text);
        auto json = tool(service, {"metadata", "content-rights", "view", "--json"});
        ASSERT_EQ(json.exit, 0) << json.err;
        Json expected = Json::parse(c.answer);
        // The expected JSON is the service's answer itself plus, only when `suggests` is set, a
        // `next` member holding the command to run.
        if (c.suggests)
            expected["next"] = {
                {"contentRights", "morvu metadata content-rights set --third-party-content <yes|no> --app 1234567"}};
        EXPECT_EQ(Json::parse(json.out), expected) << c.answer;
    }
}

// The yes words and no words are accepted in any letter case and sent as the store's lower-case
// word. Afterwards an unknown word and a missing option each exit 2.
TEST_F(AppInformation, ContentRightsSetTakesYesAndNoInAnyCase) {
    const std::string used = "\u2713 Answered Content Rights: it uses content of others, with the rights to it.\n";
    const std::string notUsed = "\u2713 Answered Content Rights: it uses no content of others.\n";
    struct Case {
        std::string word;
        std::string sent;
        std::string done;
    } cases[] = {
        {"YES", "usesthirdpartycontent", used},         {"y", "usesthirdpartycontent", used},
        {"True", "usesthirdpartycontent", used},        {"N", "doesnotusethirdpartycontent", notUsed},
        {"no", "doesnotusethirdpartycontent", notUsed}, {"false", "doesnotusethirdpartycontent", notUsed},
    };
    for (const auto& c : cases) {
        FakeService service;
        service.on("PUT", rightsPath).json(200, R"({"waits":false})");
        auto result = tool(service, {"metadata", "content-rights", "set", "--third-party-content", c.word});
        EXPECT_EQ(result.exit, 0) << result.err;
        EXPECT_EQ(result.out, c.done) << c.word;
        EXPECT_EQ(service.requests("PUT", rightsPath).at(0).json(), (Json{{"contentRights", c.sent}}));
    }

    FakeService service;
    // One service for both refusals, so the check after the loop covers both.
    for (const auto& words : std::vector<std::vector<std::string>>{{"--third-party-content", "maybe"}, {}}) {
        std::vector<std::string> all{"metadata", "content-rights", "set"};
        all.insert(all.end(), words.begin(), words.end());
        EXPECT_EQ(tool(service, all).exit, 2);
    }
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(AppInformation, ContentRightsSetWaitsForApproval) {
    FakeService service;
    // The staged PUT answers that it waits; the approval state then reads "waiting" and then
    // "applied". The tool polls `planPath` once per state, hence two GETs.
    Answers::holdForApproval(service, "PUT", rightsPath, {"waiting", "applied"});
    PauseLog pauses;
    // The pause log is handed to the run through the environment variable it names.
    auto result = Run{"metadata", "content-rights", "set", "--third-party-content", "no", "--app", "1234567"}
                      .service(service)
                      .token("t")
                      .env(pauses.variable(), pauses.file())
                      .go();
    EXPECT_EQ(result.exit, 0) << result.err;
    // The waiting line comes first, and the done line follows only after the ellipsis that ends
    // it.
    EXPECT_TRUE(result.out.starts_with("\u25CF Waiting for your approval in the morvu app, until ")) << result.out;
    EXPECT_TRUE(result.out.ends_with("\u2026\n\u2713 Answered Content Rights: it uses no content of others.\n"))
        << result.out;
    EXPECT_EQ(service.requests("GET", Answers::planPath()).size(), 2u);

    FakeService refused;
    // Age-rating set waits through the same approval; a denial ends with exit 5 and no check mark
    // anywhere in stdout.
    Answers::holdForApproval(refused, "PUT", ageRatingPath, {"waiting", "denied"});
    auto denied = Run{"metadata", "age-rating", "set", "--answer", "gambling=no", "--app", "1234567"}
                      .service(refused)
                      .token("t")
                      .env(pauses.variable(), pauses.file())
                      .go();
    EXPECT_EQ(denied.exit, 5);
    EXPECT_EQ(denied.out.find("\u2713"), std::string::npos) << denied.out;
}

TEST_F(AppInformation, ContentRightsSetDryRunSaysNothingIsDone) {
    FakeService service;
    // `waits` false picks the "at once" wording of the dry run, and the PUT still carries
    // dryRun=true.
    service.on("PUT", rightsPath).json(200, R"({"waits":false})");
    auto result = tool(service, {"metadata", "content-rights", "set", "--third-party-content", "yes", "--dry-run"});
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "Dry run: morvu would apply this at once. Nothing changed.\n");
    EXPECT_EQ(service.requests().at(0).rawQuery, "dryRun=true");
}

} // namespace
} // namespace morvu::AppInformationTests
