// Rows of outside text in the forms for programs and in the tables for people. CSV and Markdown
// keep a text as sent when they are redirected, and lose its control characters (line feeds and
// tabs kept) when a person reads them at a terminal; a table for people keeps each row on one
// line; JSON escapes DEL and C1 as it escapes C0, piped and at a terminal alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace OutsideRowsTests {

using morvu::Json;
using morvu::test::FakeService;
using morvu::test::RunResult;
using morvu::test::TempDir;

using OutsideRows = morvu::test::ToolTest;

// A window title, a screen clear, a terminal reset and the one-byte CSI (U+009B), then a word
// with a tab in it: as sent, as a JSON string in an answer, and what a terminal may show of it.
const std::string sent = "\x1b]0;owned\x07\x1b[2J\x1b" "c\xC2\x9B" "Lo\tud";
const std::string inJson = R"(\u001b]0;owned\u0007\u001b[2J\u001bc\u009bLo\tud)";
const std::string visible = "]0;owned[2JcLo\tud";

struct Family {
    std::vector<std::string> words;
    std::vector<std::pair<std::string, std::string>> answers; // GET path, body; "NAME" is the text
    std::string listingFile = {};                             // metadata/listing/en-US.json, or none
    int exit = 0;
};

const std::vector<Family> families{
    {{"testflight", "feedback", "--app", "1234567"},
     {{"/v1/apps/1234567/testflight/feedback",
       R"({"feedback":[{"feedbackId":"f1","kind":"screenshot","createdAt":"2026-03-10T18:05:00Z",)"
       R"("comment":"NAME","screenshots":[]}]})"}}},
    {{"apps"},
     {{"/v1/apps", R"({"apps":[{"id":1234567,"name":"NAME","bundleId":"com.example.koala","appReview":[],)"
                   R"("waitingRelease":[]}]})"}}},
    {{"reviews", "--app", "1234567"},
     {{"/v1/apps/1234567/reviews",
       R"({"reviews":[{"reviewId":41,"storefront":"us","rating":5,"title":"NAME","body":"Love it",)"
       R"("author":"Ada","writtenAt":"2020-02-01T09:00:00Z"}]})"}}},
    {{"events", "list", "--app", "1234567"},
     {{"/v1/apps/1234567/events",
       R"({"events":[{"eventId":"6447000001","name":"NAME","state":"readyforreview","schedules":[]}]})"}}},
    {{"kit", "flags", "--app", "1234567"},
     {{"/v1/apps/1234567/flags", R"({"flags":[{"key":"NAME","type":"bool","serve":{"value":true}}]})"}}},
    {{"products", "list", "--app", "1234567"},
     {{"/v1/apps/1234567/products",
       R"({"products":[{"productId":"coins","kind":"consumable","name":"NAME","state":"approved"}],"groups":[]})"}}},
    {{"builds", "list", "--app", "1234567"},
     {{"/v1/apps/1234567/testflight/builds",
       R"({"builds":[{"buildId":"b45","platform":"ios","number":"45","state":"testing","version":"1.2",)"
       R"("uploadedAt":"2020-01-01T00:00:00Z","expiresAt":"2020-02-01T00:00:00Z","groupIds":["g1"]}],)"
       R"("groups":[{"groupId":"g1","name":"NAME"}],"primaryLocale":"en-US"})"}}},
    {{"testers", "list", "--app", "1234567"},
     {{"/v1/apps/1234567/testflight/testers",
       R"({"filter":"all","groups":[],"total":1,"testers":[{"testerId":"t1","email":"eve@example.com",)"
       R"("firstName":"NAME","groupIds":[],"sessions":0,"publicLink":false}]})"}}},
    // From a file of the repository: the finding quotes the address it refuses.
    {{"metadata", "validate"},
     {},
     R"({"name":"Quillon","description":"Notes.","keywords":"notes","supportUrl":"NAME"})",
     1},
};

std::string named(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& word : words) out += (out.empty() ? "" : " ") + word;
    return out;
}

std::string withText(std::string body) {
    for (auto at = body.find("NAME"); at != std::string::npos; at = body.find("NAME", at + inJson.size()))
        body.replace(at, 4, inJson);
    return body;
}

RunResult rows(const Family& family, const FakeService& service, const TempDir& repo, const std::string& form,
               bool terminal) {
    std::vector<std::string> words = family.words;
    words.insert(words.end(), {"--output", form});
    morvu::test::Run run(words);
    run.service(service).token("t").cwd(repo.path());
    if (terminal) run.outputTerminal(200);
    return run.go();
}

TEST_F(OutsideRows, CsvAndMarkdownKeepOutsideTextWhenRedirectedAndDropItsControlsAtATerminal) {
    for (const auto& family : families) {
        FakeService service;
        for (const auto& [path, body] : family.answers) service.on("GET", path).json(200, withText(body));
        TempDir repo;
        repo.write(".git/HEAD", "ref: refs/heads/main\n");
        if (!family.listingFile.empty()) repo.write("metadata/listing/en-US.json", withText(family.listingFile));

        for (const std::string form : {"csv", "md"}) {
            const std::string what = named(family.words) + " --output " + form;
            // Markdown escapes the brackets; nothing else of the text is markup.
            const bool md = form == "md";
            const std::string asSent = md ? "\x1b\\]0;owned\x07\x1b\\[2J\x1b" "c\xC2\x9B" "Lo\tud" : sent;
            const std::string asShown = md ? "\\]0;owned\\[2JcLo\tud" : visible;

            auto piped = rows(family, service, repo, form, false);
            ASSERT_EQ(piped.exit, family.exit) << what << ": " << piped.err;
            EXPECT_NE(piped.out.find(asSent), std::string::npos) << what << ": the bytes as sent\n" << piped.out;

            auto seen = rows(family, service, repo, form, true);
            ASSERT_EQ(seen.exit, family.exit) << what << ": " << seen.err;
            EXPECT_NE(seen.out.find(asShown), std::string::npos) << what << ": the words and the tab\n" << seen.out;
            for (const char* control : {"\x1b", "\x07", "\xC2\x9B"})
                EXPECT_EQ(seen.out.find(control), std::string::npos) << what << ":\n" << seen.out;
        }
    }
}

TEST_F(OutsideRows, CsvAtATerminalKeepsTheLineFeedsOfAText) {
    FakeService service;
    service.on("GET", "/v1/apps/1234567/testflight/feedback")
        .json(200, R"({"feedback":[{"feedbackId":"f1","kind":"screenshot","createdAt":"2026-03-10T18:05:00Z",)"
                   R"("comment":"Map is blank\r\n\u001b[2Jafter rotating\u0085!","screenshots":[]}]})");
    auto seen = morvu::test::Run{"testflight", "feedback", "--app", "1234567", "--output", "csv"}
                    .service(service)
                    .token("t")
                    .outputTerminal(200)
                    .go();
    ASSERT_EQ(seen.exit, 0) << seen.err;
    // The terminal shows each line feed as CR LF; the carriage return and NEL of the text are gone.
    EXPECT_NE(seen.out.find(",\"Map is blank\r\n[2Jafter rotating!\","), std::string::npos) << seen.out;
}

TEST_F(OutsideRows, ATabOrALineFeedInANameShowsAsOneSpaceInTheTable) {
    FakeService service;
    service.on("GET", "/v1/apps")
        .json(200, R"({"apps":[
          {"id":1234567,"name":"Ha\trbor","bundleId":"com.example.harbor","version":"2.0","appReview":[],
           "waitingRelease":[{"platform":"ios","version":"2.1"}]},
          {"id":7654321,"name":"Two\nlines","bundleId":"com.example.two","version":"1.0","appReview":[],
           "waitingRelease":[]}]})");
    TempDir folder;
    auto piped = morvu::test::Run{"apps"}.service(service).token("t").cwd(folder.path()).go();
    ASSERT_EQ(piped.exit, 0) << piped.err;
    EXPECT_EQ(piped.out, "\u25CF Ha rbor    2.0  com.example.harbor  1234567\n"
                         "  \u25CF iOS 2.1 ready to release\n"
                         "\u25CF Two lines  1.0  com.example.two     7654321\n");

    auto seen = morvu::test::Run{"apps"}.service(service).token("t").cwd(folder.path()).outputTerminal(120).go();
    ASSERT_EQ(seen.exit, 0) << seen.err;
    EXPECT_EQ(seen.out.find('\t'), std::string::npos) << seen.out;
    EXPECT_NE(seen.out.find("Two lines"), std::string::npos) << seen.out;
    EXPECT_EQ(std::count(seen.out.begin(), seen.out.end(), '\n'), 3) << "one line an app, one a release\n" << seen.out;
}

// Every line break (VT, FF, CR, NEL, LS, PS as well as LF; CR LF as one) and a tab in a name
// shows as one space in the table: the words stay apart, and no break stands raw in a row.
TEST_F(OutsideRows, EveryLineBreakInANameShowsAsOneSpaceInTheTable) {
    struct Break {
        const char* name;
        const char* inJson;
    };
    const std::vector<Break> breaks{{"VT", R"(\u000b)"},   {"FF", R"(\f)"},        {"CR", R"(\r)"},
                                    {"CR LF", R"(\r\n)"},  {"NEL", R"(\u0085)"},   {"LS", R"(\u2028)"},
                                    {"PS", R"(\u2029)"},   {"tab", R"(\t)"}};
    TempDir folder;
    for (const auto& each : breaks) {
        FakeService service;
        service.on("GET", "/v1/apps")
            .json(200, R"({"apps":[{"id":1234567,"name":"E)" + std::string(each.inJson) +
                           R"(F","bundleId":"com.example.ef","version":"2.0","appReview":[],"waitingRelease":[]},
              {"id":7654321,"name":"Koala","bundleId":"com.example.koala","version":"1.0","appReview":[],
               "waitingRelease":[]}]})");
        for (bool terminal : {false, true}) {
            morvu::test::Run run{"apps"};
            run.service(service).token("t").cwd(folder.path());
            if (terminal) run.outputTerminal(120);
            auto result = run.go();
            ASSERT_EQ(result.exit, 0) << each.name << ": " << result.err;
            // A terminal ends each line with CR LF, and styles the dots and the IDs.
            const std::string end = terminal ? "\r\n" : "\n";
            EXPECT_EQ(morvu::TextStyle::plain(result.out), "\u25CF E F    2.0  com.example.ef     1234567" + end +
                                      "\u25CF Koala  1.0  com.example.koala  7654321" + end)
                << each.name << (terminal ? " at a terminal" : " piped");
        }
    }
}

// Families that clean their text before laying it out must leave the table a line break or a
// tab to show as a space, not run the words together: one row per family.
TEST_F(OutsideRows, ALineBreakOrTabThatAFamilyCleansStillShowsAsOneSpace) {
    const std::vector<Family> cleaned{
        {{"events", "list", "--app", "1234567"},
         {{"/v1/apps/1234567/events",
           R"({"events":[{"eventId":"6447000001","name":"NAME","state":"readyforreview","schedules":[]}]})"}}},
        // The page's title.
        {{"events", "view", "6447000001", "--app", "1234567"},
         {{"/v1/apps/1234567/events/6447000001",
           R"({"event":{"eventId":"6447000001","name":"NAME","schedules":[]},"localizations":[],"missing":[]})"}}},
        {{"kit", "flags", "--app", "1234567"},
         {{"/v1/apps/1234567/flags", R"({"flags":[{"key":"NAME","type":"bool","serve":{"value":true}}]})"}}},
        {{"testers", "list", "--app", "1234567"},
         {{"/v1/apps/1234567/testflight/testers",
           R"({"filter":"all","groups":[],"total":1,"testers":[{"testerId":"t1","email":"eve@example.com",)"
           R"("firstName":"NAME","groupIds":[],"sessions":0,"publicLink":false}]})"}}},
        {{"testflight", "feedback", "--app", "1234567"},
         {{"/v1/apps/1234567/testflight/feedback",
           R"({"feedback":[{"feedbackId":"f1","kind":"screenshot","createdAt":"2026-03-10T18:05:00Z",)"
           R"("email":"NAME","comment":"Fine","screenshots":[]}]})"}}},
        {{"testflight", "groups", "--app", "1234567"},
         {{"/v1/apps/1234567/testflight/testers",
           R"({"filter":"all","groups":[{"groupId":"g-1","name":"NAME","testers":3}],"testers":[],"total":0})"}}},
        {{"email", "--app", "1234567"},
         {{"/v1/apps/1234567/email/threads",
           R"({"threads":[{"id":7,"subject":"Refund","customerName":"NAME","customerAddress":"ada@example.com",)"
           R"("category":"billing","messages":1,"lastMessageAt":"2020-03-05T10:00:00Z"}],"page":1})"}}},
        {{"builds", "list", "--app", "1234567"},
         {{"/v1/apps/1234567/testflight/builds",
           R"({"builds":[{"buildId":"b45","platform":"ios","number":"45","state":"testing","version":"NAME",)"
           R"("uploadedAt":"2020-01-01T00:00:00Z","expiresAt":"2020-02-01T00:00:00Z","groupIds":[]}],)"
           R"("groups":[],"primaryLocale":"en-US"})"}}},
        {{"versions", "list", "--app", "1234567"},
         {{"/v1/apps/1234567/versions",
           R"({"primaryLocale":"en-US","versions":[{"versionId":"v1","platform":"ios","version":"NAME",)"
           R"("state":"prepareforsubmission","texts":[]}]})"}}},
        // The title line of a review.
        {{"reviews", "--app", "1234567"},
         {{"/v1/apps/1234567/reviews",
           R"({"reviews":[{"reviewId":41,"storefront":"us","rating":5,"title":"NAME","body":"Love it",)"
           R"("author":"Ada","writtenAt":"2020-02-01T09:00:00Z"}]})"}}},
    };
    TempDir folder;
    for (const auto& family : cleaned) {
        for (const char* split : {R"(\t)", R"(\u0085)", R"(\r\n)", R"(\u2028)"}) {
            FakeService service;
            for (const auto& [path, body] : family.answers) {
                std::string answer = body;
                answer.replace(answer.find("NAME"), 4, std::string("Lo") + split + "ud");
                service.on("GET", path).json(200, answer);
            }
            morvu::test::Run run(family.words);
            auto result = run.service(service).token("t").cwd(folder.path()).go();
            const std::string what = named(family.words) + " with " + split;
            ASSERT_EQ(result.exit, 0) << what << ": " << result.err;
            EXPECT_NE(result.out.find("Lo ud"), std::string::npos) << what << "\n" << result.out;
            for (const char* joined : {"Loud", "Lo\t", "\u2028"})
                EXPECT_EQ(result.out.find(joined), std::string::npos) << what << "\n" << result.out;
        }
    }
}

TEST_F(OutsideRows, JsonEscapesDelAndC1PipedAndAtATerminal) {
    const std::string answer =
        R"({"apps":[{"id":1234567,"name":"Harbor\u009b45m\u007f","bundleId":"com.example.harbor",)"
        R"("appReview":[],"waitingRelease":[]}]})";
    FakeService service;
    service.on("GET", "/v1/apps").json(200, answer);
    TempDir folder;
    for (bool terminal : {false, true}) {
        morvu::test::Run run{"apps", "--json"};
        run.service(service).token("t").cwd(folder.path());
        if (terminal) run.outputTerminal(120);
        auto result = run.go();
        ASSERT_EQ(result.exit, 0) << result.err;
        EXPECT_NE(result.out.find(R"("name": "Harbor\u009b45m\u007f")"), std::string::npos) << result.out;
        for (const char* raw : {"\xC2\x9B", "\x7F"})
            EXPECT_EQ(result.out.find(raw), std::string::npos) << (terminal ? "terminal" : "piped") << "\n" << result.out;
        if (!terminal) {
            EXPECT_EQ(Json::parse(result.out)["apps"][0]["name"], "Harbor\xC2\x9B" "45m\x7F") << "the same value";
        }
    }
}

} // namespace OutsideRowsTests
