/*
 * End-to-end tests for the assets sizes commands, each run against a fake service that answers one
 * GET with a fixed catalog. The WithCatalog fixture registers that answer before each test, and
 * its run helper adds the app option and a token. So each test names only the command words, then
 * checks the exit code, standard output, standard error and the requests the fake recorded. The
 * tests cover the listing for people of every kind and of one kind, JSON, CSV and Markdown output,
 * help text, and the refusals for no sign-in, an answer that does not decode and a 404.
 */
#include <gtest/gtest.h>

#include <string>

#include "MorvuCLI/Core/Json.h"
#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/Run.h"

namespace AssetsSizesTests {

using morvu::Json;
using morvu::test::FakeService;
using morvu::test::TempDir;

using AssetsSizes = morvu::test::ToolTest;

// The one endpoint every sizes command here reads; the app ID in it must match the --app value the
// runs pass, or the fake has no answer for the request.
const char* sizesPath = "/v1/apps/1234567/assets/sizes";

// Apple's catalog as the service passes it on: two screenshot displays, one preview display, a
// header member with no displays, no search-results member, and a member no kind knows.
const char* catalog = R"({
  "screenshots": [
    {"group":"IPHONE_69","name":"iPhone 6.9\"","device":"iphone","platform":"ios","max":10,
     "images":[{"minWidth":1320,"maxWidth":1320,"minHeight":2868,"maxHeight":2868},
               {"minWidth":1242,"maxWidth":1290,"minHeight":2688,"maxHeight":2796,"alpha":true}]},
    {"group":"IPAD_13","name":"iPad 13","device":"ipad","platform":"ios","max":10,
     "images":[{"minWidth":2064,"maxWidth":2064,"minHeight":2752,"maxHeight":2752}],"extra":1.50}
  ],
  "previews": [
    {"group":"IPHONE_69","name":"iPhone 6.9","device":"iphone","platform":"ios","max":3,
     "videos":[{"minWidth":886,"maxWidth":886,"minHeight":1920,"maxHeight":1920,
                "fps":[{"min":23.976,"max":30}],"minSeconds":15,"maxSeconds":30,"audio":true}]}
  ],
  "header": [],
  "eventCards": [{"group":"CARD","name":"Card","device":"any","platform":"ios","max":1}]
})";

// Gives every test in it a service that already answers with the catalog, so only the command
// words vary between tests.
class WithCatalog : public AssetsSizes {
protected:
    // SetUp runs before each test body, so each test in this fixture starts with one answer
    // registered for the sizes path.
    void SetUp() override { service.on("GET", sizesPath).json(200, catalog); }

    // Appends the app option after the given words, so callers write only the command and its
    // flags; the token "t" is what the first test expects to arrive as a Bearer header.
    morvu::test::RunResult run(std::initializer_list<std::string> words) {
        std::vector<std::string> all(words);
        all.insert(all.end(), {"--app", "1234567"});
        return Run(all).service(service).token("t").go();
    }

    FakeService service;
};

// The header member is an empty list and there is no search-results member, yet both print the
// same none-now line, so people see no difference between them. The unknown eventCards member is
// not printed. An exact size prints as one number and a range prints with an en dash. Alpha is
// marked only on the image that has it. The frame rate 23.976 is rounded to two places as 23.98.
TEST_F(WithCatalog, ListsEveryKindForPeople) {
    auto result = run({"assets", "sizes"});
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "Screenshots\n"
                          "  iPhone 6.9\"  10 at most  IPHONE_69\n"
                          "    1320 \u00d7 2868, 1242\u20131290 \u00d7 2688\u20132796 (alpha)\n"
                          "  iPad 13      10 at most  IPAD_13\n"
                          "    2064 \u00d7 2752\n"
                          "\n"
                          "App previews\n"
                          "  iPhone 6.9  3 at most  IPHONE_69\n"
                          "    886 \u00d7 1920 video, 15\u201330 s, 23.98\u201330 fps, with sound\n"
                          "\n"
                          "Header assets\n"
                          "  Apple's catalog has none now.\n"
                          "\n"
                          "Search results assets\n"
                          "  Apple's catalog has none now.\n");
    EXPECT_EQ(result.err, "");
    // Exactly one request: the whole listing comes from a single fetch.
    auto requests = service.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].header("Authorization"), "Bearer t");
}

// Naming one kind drops the kind titles and the none-now lines of the other kinds. Each display
// moves up one indent level: the display line goes from two spaces to none and its sizes from four
// to two.
TEST_F(WithCatalog, OneKindListsItsDisplaysWithoutATitle) {
    auto result = run({"assets", "previews", "sizes"});
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "iPhone 6.9  3 at most  IPHONE_69\n"
                          "  886 \u00d7 1920 video, 15\u201330 s, 23.98\u201330 fps, with sound\n");
}

// Each case pairs a kind typed on the command line with the JSON key it must sit under.
// search-results becomes the key searchresults, without the hyphen, and a key missing from the
// answer comes back as an empty array rather than being left out.
TEST_F(WithCatalog, AKindGroupsJsonHoldsItsOwnMemberAlone) {
    struct Case {
        const char* group;
        const char* member;
        Json value;
    } cases[] = {
        {"header", "header", Json::array()},
        // No member in the answer: an empty list under the kind's wire word.
        {"search-results", "searchresults", Json::array()},
        {"previews", "previews", Json::parse(catalog)["previews"]},
    };
    for (const auto& c : cases) {
        // Tags any failure in this loop with the kind being run, since all cases share one test.
        SCOPED_TRACE(c.group);
        auto result = run({"assets", c.group, "sizes", "--json"});
        EXPECT_EQ(result.exit, 0) << result.err;
        // The output must equal a one-member object, so no other kind's member may appear.
        EXPECT_EQ(Json::parse(result.out), (Json{{c.member, c.value}}));
    }
}

// Without a kind the JSON is the service's answer unchanged: the unknown eventCards member
// survives, and the extra field written 1.50 is still there and compares as the number 1.5.
TEST_F(WithCatalog, TheFamilysJsonIsTheWholeAnswerAsSent) {
    auto result = run({"assets", "sizes", "--output", "json"});
    EXPECT_EQ(result.exit, 0) << result.err;
    auto printed = Json::parse(result.out);
    EXPECT_EQ(printed, Json::parse(catalog));
    EXPECT_TRUE(printed.contains("eventCards"));
    EXPECT_EQ(printed["screenshots"][1]["extra"], 1.5);
}

// CSV has one row per display across all kinds and no rows for kinds without displays. A field
// holding a comma or a quote is wrapped in quotes with any inner quote doubled, so the name ending
// in a quote mark ends in two of them inside the quoted field.
TEST_F(WithCatalog, TablesForOtherPrograms) {
    auto csv = run({"assets", "sizes", "--output", "csv"});
    EXPECT_EQ(csv.exit, 0) << csv.err;
    EXPECT_EQ(csv.out, "Kind,Display,Display ID,At Most,Sizes\n"
                       "screenshots,\"iPhone 6.9\"\"\",IPHONE_69,10,"
                       "\"1320 \u00d7 2868, 1242\u20131290 \u00d7 2688\u20132796 (alpha)\"\n"
                       "screenshots,iPad 13,IPAD_13,10,2064 \u00d7 2752\n"
                       "previews,iPhone 6.9,IPHONE_69,3,\"886 \u00d7 1920 video, 15\u201330 s, 23.98\u201330 fps, "
                       "with sound\"\n");

    // Markdown uses the same columns as CSV; naming screenshots must leave out the previews row,
    // checked by the word previews appearing nowhere.
    auto md = run({"assets", "screenshots", "sizes", "--output", "md"});
    EXPECT_EQ(md.exit, 0) << md.err;
    EXPECT_EQ(md.out.substr(0, md.out.find('\n')), "| Kind | Display | Display ID | At Most | Sizes |");
    EXPECT_EQ(md.out.find("previews"), std::string::npos);
}

// The family or a group run with no action prints help naming the sizes action, exits 0 and sends
// no request. The help runs that follow get neither a service nor a token, so showing help needs
// neither.
TEST_F(AssetsSizes, TheFamilyAndAGroupAloneShowTheirHelp) {
    FakeService service;
    for (auto words : {std::vector<std::string>{"assets"}, std::vector<std::string>{"assets", "header"}}) {
        auto result = Run(words).service(service).token("t").go();
        EXPECT_EQ(result.exit, 0) << result.err;
        EXPECT_NE(result.out.find("sizes"), std::string::npos) << result.out;
    }
    // Checked after both runs on the same service: neither the family nor the group alone may
    // fetch anything.
    EXPECT_TRUE(service.requests().empty());

    auto help = Run{"assets", "screenshots", "sizes", "--help"}.go();
    EXPECT_NE(help.out.find("Apple's displays for screenshots, as App Store Connect has them now, and the sizes "
                            "each takes."),
              std::string::npos)
        << help.out;
    auto family = Run{"assets", "sizes", "--help"}.go();
    EXPECT_NE(family.out.find("Apple's displays for each kind of asset,"), std::string::npos) << family.out;
    auto search = Run{"assets", "--help"}.go();
    EXPECT_NE(search.out.find("search-results"), std::string::npos) << search.out;
}

// Three refusals: no token, an answer that does not decode, and a 404. Each must leave standard
// output empty, even when --json was asked.
TEST_F(AssetsSizes, RefusalsAreTheClients) {
    FakeService service;
    // No token is given, so the run is signed out and must stop with exit 3 and a hint to log in.
    auto signedOut = Run{"assets", "sizes", "--app", "1234567"}.service(service).go();
    EXPECT_EQ(signedOut.exit, 3);
    EXPECT_EQ(signedOut.err, "Not signed in. Run morvu login.\n");
    EXPECT_EQ(signedOut.out, "");

    // A display with only a group lacks every other field the catalog above gives a display; the
    // test expects exit 9 and nothing printed.
    service.on("GET", sizesPath).json(200, R"({"screenshots":[{"group":"G"}]})");
    auto undecodable = Run{"assets", "sizes", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(undecodable.exit, 9);
    EXPECT_EQ(undecodable.out, "");

    // An error body with status 404 for the same path; the test expects exit 7 and no JSON on
    // standard output, even with --json.
    service.on("GET", sizesPath).json(404, R"({"error":"not_found","message":"No such app."})");
    auto missing = Run{"assets", "header", "sizes", "--app", "1234567", "--json"}.service(service).token("t").go();
    EXPECT_EQ(missing.exit, 7) << missing.err;
    EXPECT_EQ(missing.out, "");
}

} // namespace AssetsSizesTests
