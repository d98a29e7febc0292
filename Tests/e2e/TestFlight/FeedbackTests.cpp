/*
 * End-to-end tests that run the CLI's `testflight feedback` command, and the `crash-log` command
 * its hint points at, against a FakeService that serves canned pages, images and crash logs. Each
 * test checks stdout, stderr, the exit code, the files written under a temporary working directory
 * and the exact requests the fake recorded. serve wires one shared two-page fixture, in which
 * firstPage's image links point back at the same fake. Without --save only one page is read; with
 * --save every page is fetched before the folder is touched, and each crash's images are fetched
 * before its log. Other tests cover hostile IDs and kinds, symlinks, failing links, repeating
 * cursors and control characters from testers.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Core/Unicode.h"
#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/Pasted.h"
#include "support/PauseLog.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace morvu::TestFlightFeedbackTests {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using morvu::Json;
using morvu::test::entryNames;
using morvu::test::pathsBelow;
using morvu::test::FakeService;
using morvu::test::PauseLog;
using morvu::test::readFile;
using morvu::test::TempDir;
using Names = std::vector<std::string>;

using TestFlightFeedback = morvu::test::ToolTest;

// Every listing request goes to this path; the feedback ID is what varies in the crash-log path
// built below.
constexpr const char* feedbackPath = "/v1/apps/1234567/testflight/feedback";

// Callers pass the ID already percent-encoded, because the path is compared with what the CLI
// sends, where the ID is one encoded segment: "c1" yields ".../feedback/c1/crash-log", and
// "..%2F..%2Fescaped" stays encoded.
std::string crashLogPath(const std::string& encodedId) {
    return std::string(feedbackPath) + "/" + encodedId + "/crash-log";
}

// A screenshot with two images (one link without an extension) and a note; a crash with one
// image whose log the service has; a crash without a log.
Json firstPage(const FakeService& apple) {
    // Built on each call because the image links embed the fake's own address; the output has to
    // be the same every time, since the JSON test compares the CLI's output with a fresh call. The
    // "next" cursor "page-2" is what leads serve to secondPage.
    return Json{{"feedback",
                 {{{"feedbackId", "f1"},
                   {"kind", "screenshot"},
                   {"createdAt", "2026-03-10T18:05:00Z"},
                   {"comment", "Map is blank\n\nafter rotating"},
                   {"email", "ada@example.com"},
                   {"build", {{"platform", "ios"}, {"version", "1.2"}, {"number", "45"}}},
                   {"screenshots",
                    {{{"url", apple.url() + "/shots/one.jpg?sig=a"}}, {{"url", apple.url() + "/shots/two"}}}}},
                  {{"feedbackId", "c1"},
                   {"kind", "crash"},
                   {"createdAt", "2026-03-09T18:05:00Z"},
                   {"screenshots", {{{"url", apple.url() + "/shots/three.png"}}}}}}},
                {"screenshots", 1},
                {"crashes", 2},
                {"next", "page-2"}};
}

// A crash without a log, and a kind that is not exactly "crash", so no log is asked for.
const Json secondPage = Json::parse(R"({"feedback": [
    {"feedbackId": "c2", "kind": "crash", "createdAt": "2026-03-08T18:05:00Z", "screenshots": []},
    {"feedbackId": "c3", "kind": "Crash", "createdAt": "2026-03-08T18:05:00Z", "screenshots": []}]})");

// The listing handler captures the service by reference, so the service must outlive every run;
// each test keeps it on its own stack for that reason. The handler ignores the kind query, so any
// --kind filtering seen in the output is the service's job, not the CLI's.
void serve(FakeService& service) {
    service.on("GET", feedbackPath).handler([&service](const auto& request, auto& response) {
        // An absent cursor gives nullopt, which is not equal to the optional, so only a request
        // whose cursor is exactly "page-2" gets the second page; every other request gets the
        // first.
        const bool second = request.query("cursor") == std::optional<std::string>("page-2");
        response.status = 200;
        response.set_content((second ? secondPage : firstPage(service)).dump(), "application/json");
    });
    service.on("GET", "/shots/one.jpg").body("image/jpeg", "JPEG bytes");
    // Built with an explicit length of 9 so the embedded NUL is kept; a plain literal would end at
    // the NUL, and the saved-file check proves the bytes pass through unchanged.
    service.on("GET", "/shots/two").body("image/png", std::string("PNG\0bytes", 9));
    service.on("GET", "/shots/three.png").body("image/png", "crash shot");
    // Only c1 gets log text. c2's answer has no "text", and c3 needs no route because its kind
    // "Crash" is not exactly "crash", so no log is asked for.
    service.on("GET", crashLogPath("c1")).json(200, R"({"text": "Thread 0 crashed\n"})");
    service.on("GET", crashLogPath("c2")).json(200, R"({})");
}

TEST_F(TestFlightFeedback, WithoutSaveOnlyTheFirstPageIsRead) {
    FakeService service;
    serve(service);
    auto people = Run{"testflight", "feedback", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(people.exit, 0) << people.err;
    // The kind shows capitalized for people.
    EXPECT_NE(people.out.find("Screenshot  "), std::string::npos) << people.out;
    // "ios" shows as "iOS". Each line of the note is indented two spaces, and its blank line is
    // dropped.
    EXPECT_NE(people.out.find("iOS 1.2 (45)  ada@example.com  f1\n  Map is blank\n  after rotating\nCrash  "),
              std::string::npos)
        << people.out;
    // The hint names the first crash, c1, after a blank line.
    EXPECT_TRUE(people.out.ends_with("c1\n\nNext: morvu testflight crash-log c1\n")) << people.out;

    auto json = Run{"testflight", "feedback", "--json", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(json.exit, 0) << json.err;
    // The comparison uses a fresh firstPage, so the JSON must be the first page unchanged.
    EXPECT_EQ(Json::parse(json.out), firstPage(service)) << "the page as it came, its cursor included";

    // The fake ignores kind=crash and still answers with the screenshot, so the screenshot row in
    // the CSV below shows that the CLI does no filtering of its own.
    auto csv = Run{"testflight", "feedback", "-o", "csv", "--kind", "crash", "--app", "1234567"}
                   .service(service)
                   .token("t")
                   .go();
    EXPECT_EQ(csv.exit, 0) << csv.err;
    // The note is quoted because it holds line feeds, and its blank line is kept. The Screenshots
    // column counts links (2 for f1, 1 for c1), and the crash's missing build and email leave
    // empty fields.
    EXPECT_EQ(csv.out, "Kind,Sent,Platform,Version,Build,Email,Note,Screenshots,Feedback ID\n"
                       "screenshot,2026-03-10T18:05:00Z,ios,1.2,45,ada@example.com,\"Map is blank\n\nafter "
                       "rotating\",2,f1\n"
                       "crash,2026-03-09T18:05:00Z,,,,,,1,c1\n");

    const auto pages = service.requests("GET", feedbackPath);
    // Three runs give three listing requests, so no run followed the "page-2" cursor.
    ASSERT_EQ(pages.size(), 3u) << "one page a run";
    EXPECT_EQ(pages[0].rawQuery, "");
    // pages[1] is the JSON run, which also sends no query.
    EXPECT_EQ(pages[2].rawQuery, "kind=crash");
    // Images are only downloaded by --save.
    EXPECT_TRUE(service.requests("GET", "/shots/one.jpg").empty());
}

// An empty page, and --kind values that are refused before anything is sent.
TEST_F(TestFlightFeedback, EmptyAndRefusedKinds) {
    FakeService service;
    service.on("GET", feedbackPath).json(200, R"({"feedback": []})");
    auto people = Run{"testflight", "feedback", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(people.out, "No feedback yet.\n");
    auto md = Run{"testflight", "feedback", "-o", "md", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(md.exit, 0);
    EXPECT_TRUE(md.out.starts_with("| Kind | Sent |")) << md.out;
    // With no rows, markdown is just the header line and its rule line.
    EXPECT_EQ(std::count(md.out.begin(), md.out.end(), '\n'), 2) << "header and rule only";
    // Only exact lower-case values pass; a capitalized kind, a plural or an empty value is a usage
    // error.
    for (const char* kind : {"Crash", "screenshots", ""}) {
        auto refused = Run{"testflight", "feedback", "--kind", kind, "--app", "1234567"}.service(service).token("t").go();
        EXPECT_EQ(refused.exit, 2) << kind;
    }
    // Only the people and markdown runs reached the service; the three refused runs sent nothing.
    EXPECT_EQ(service.requests().size(), 2u);
}

TEST_F(TestFlightFeedback, SaveWritesEveryPageIntoTheFolder) {
    FakeService service;
    serve(service);
    TempDir work;
    // A note whose name the save also writes is replaced, while a file the save has no item for
    // stays as it was.
    work.write("notes/screenshot-f1.txt", "old note");
    work.write("notes/unrelated.txt", "keep me");
    auto result = Run{"testflight", "feedback", "--save", "notes", "--kind", "crash", "--app", "1234567"}
                      .service(service)
                      .token("t")
                      .cwd(work.path())
                      .go();
    EXPECT_EQ(result.exit, 0) << result.err;
    // Four items: f1 and c1 from page one, and c2 and c3 from page two.
    EXPECT_EQ(result.out, "\u2713 4 items saved to notes.\n");

    const fs::path folder = work.path() / "notes";
    // Notes are <kind>-<id>.txt, images <kind>-<id>-<n> numbered from 1, and logs
    // <kind>-<id>.crash. f1's first image keeps ".jpg" from its link with the query dropped. Its
    // second link has no extension, so ".png" comes from the content type. c3 keeps its kind
    // "Crash" as sent.
    EXPECT_EQ(entryNames(folder), (Names{"Crash-c3.txt", "crash-c1-1.png", "crash-c1.crash", "crash-c1.txt", "crash-c2.txt",
                                         "screenshot-f1-1.jpg", "screenshot-f1-2.png", "screenshot-f1.txt",
                                         "unrelated.txt"}));
    EXPECT_EQ(readFile(folder / "screenshot-f1-1.jpg"), "JPEG bytes");
    EXPECT_EQ(readFile(folder / "screenshot-f1-2.png"), std::string("PNG\0bytes", 9));
    // c2 gets no .crash file because its log answer has no text.
    EXPECT_EQ(readFile(folder / "crash-c1.crash"), "Thread 0 crashed\n");
    EXPECT_EQ(readFile(folder / "unrelated.txt"), "keep me");
    const std::string note = readFile(folder / "screenshot-f1.txt");
    EXPECT_TRUE(note.starts_with("screenshot ")) << note;
    // After the first line, the note holds the build, the sender, a blank line and the comment as
    // sent, with its own blank line kept.
    EXPECT_TRUE(note.ends_with("\nBuild iOS 1.2 (45)\nFrom ada@example.com\n\nMap is blank\n\nafter rotating\n")) << note;
    const std::string crashNote = readFile(folder / "crash-c2.txt");
    EXPECT_TRUE(crashNote.starts_with("crash ")) << crashNote;
    // A crash with no build, email or comment makes a one-line note.
    EXPECT_EQ(std::count(crashNote.begin(), crashNote.end(), '\n'), 1) << crashNote;

    const auto pages = service.requests("GET", feedbackPath);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].rawQuery, "kind=crash");
    // The save keeps the kind filter on every page and adds the cursor after it.
    EXPECT_EQ(pages[1].rawQuery, "kind=crash&cursor=page-2");
    // the images go straight to Apple's links, without the service's token
    for (const char* shot : {"/shots/one.jpg", "/shots/two", "/shots/three.png"}) {
        const auto requests = service.requests("GET", shot);
        ASSERT_EQ(requests.size(), 1u) << shot;
        // The image links are fetched without the service's token.
        EXPECT_FALSE(requests[0].header("Authorization").has_value()) << shot;
    }
    // The link's query is sent unchanged.
    EXPECT_EQ(service.requests("GET", "/shots/one.jpg")[0].rawQuery, "sig=a");
    // c2's log is requested even though its answer turns out to have no text, while c3's is never
    // requested.
    EXPECT_EQ(service.requests("GET", crashLogPath("c2")).size(), 1u);
    EXPECT_TRUE(service.requests("GET", crashLogPath("c3")).empty());
    // the crash's images come before its log
    const auto all = service.requests();
    // Returns the index of the first request for path, or all.size() when there is none, so a
    // missing image request would fail the comparison below.
    auto at = [&all](const std::string& path) {
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].path == path) return i;
        return all.size();
    };
    EXPECT_LT(at("/shots/three.png"), at(crashLogPath("c1")));
}

// With --json plus --save, the confirmation moves to stderr so stdout stays empty, even for zero
// items.
TEST_F(TestFlightFeedback, SaveWithJsonKeepsStandardOutputEmpty) {
    FakeService service;
    service.on("GET", feedbackPath).json(200, R"({"feedback": []})");
    TempDir work;
    auto result = Run{"testflight", "feedback", "--save", "a/b/c", "--json", "--app", "1234567"}
                      .service(service)
                      .token("t")
                      .cwd(work.path())
                      .go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "\u2713 0 items saved to a/b/c.\n");
    EXPECT_TRUE(fs::is_directory(work.path() / "a/b/c")) << "made with its parents";
}

// Every feedback item carries an ID or kind that would name a path outside the folder if it were
// used raw.
TEST_F(TestFlightFeedback, HostileIdsAndKindsNeverReachOutsideTheFolder) {
    FakeService service;
    // A prefix route answers every crash-log request, whatever the encoded ID looks like.
    service.onPrefix("GET", std::string(feedbackPath) + "/").json(200, R"({"text": "log"})");
    // the link's path names a file with an extension that would climb out of the folder
    service.on("GET", "/a.x%2F..%2F..%2Fy").body("image/png", "image");
    TempDir work;
    service.on("GET", feedbackPath)
        .json(200, Json{{"feedback",
                         {{{"feedbackId", "../../escaped"},
                           {"kind", "crash"},
                           {"createdAt", "2026-03-10T18:05:00Z"},
                           {"screenshots", Json::array()}},
                          {{"feedbackId", "/tmp/absolute"},
                           {"kind", "../kind"},
                           {"createdAt", "2026-03-10T18:05:00Z"},
                           {"screenshots", Json::array()}},
                          {{"feedbackId", ".."},
                           {"kind", "."},
                           {"createdAt", "2026-03-10T18:05:00Z"},
                           {"screenshots", Json::array()}},
                          {{"feedbackId", "x"},
                           {"kind", "screenshot"},
                           {"createdAt", "2026-03-10T18:05:00Z"},
                           {"screenshots", {{{"url", service.url() + "/a.x%2F..%2F..%2Fy"}}}}}}}}
                       .dump());
    // The target folder already exists, so the save must write into it rather than create it.
    fs::create_directories(work.path() / "deep/saved");
    auto result = Run{"testflight", "feedback", "--save", "deep/saved", "--app", "1234567"}
                      .service(service)
                      .token("t")
                      .cwd(work.path())
                      .go();
    EXPECT_EQ(result.exit, 0) << result.err;
    // No file lands outside deep/saved: each slash is percent-encoded and dots are encoded where
    // they could form a "." or ".." step, e.g. the kind "." becomes "%2E" and the ID ".." becomes
    // "%2E%2E". The image's extension comes from its content type, not from the link's hostile
    // tail.
    EXPECT_EQ(pathsBelow(work.path()),
              (Names{"deep", "deep/saved", "deep/saved/%2E%2E%2Fkind-%2Ftmp%2Fabsolute.txt",
                     "deep/saved/%2E-%2E%2E.txt", "deep/saved/crash-%2E%2E%2F.%2E%2Fescaped.crash",
                     "deep/saved/crash-%2E%2E%2F.%2E%2Fescaped.txt", "deep/saved/screenshot-x-1.png",
                     "deep/saved/screenshot-x.txt"}));
    // the log of the crash is asked for with its ID as one path segment
    const auto logs = service.requests("GET", crashLogPath("..%2F..%2Fescaped"));
    EXPECT_EQ(logs.size(), 1u);
}

// A symlink already sits at the name of the note the save will write. The run fails with exit 1,
// and the file it points to keeps its content.
TEST_F(TestFlightFeedback, ALinkInTheFolderThatLeadsOutsideIsNotFollowed) {
    FakeService service;
    service.on("GET", feedbackPath)
        .json(200, R"({"feedback": [{"feedbackId": "f1", "kind": "screenshot", "createdAt": "2026-03-10T18:05:00Z",
                                     "screenshots": []}]})");
    TempDir work;
    const fs::path outside = work.write("outside.txt", "precious");
    fs::create_directories(work.path() / "saved");
    fs::create_symlink(outside, work.path() / "saved/screenshot-f1.txt");
    auto result = Run{"testflight", "feedback", "--save", "saved", "--app", "1234567"}
                      .service(service)
                      .token("t")
                      .cwd(work.path())
                      .go();
    EXPECT_EQ(result.exit, 1);
    EXPECT_EQ(readFile(outside), "precious");
}

// f1 has one image at the given path, and f2 has none. After f1's image fails, f2's note must
// never be written, which is how the test sees that the save stopped.
Json oneScreenshot(const FakeService& apple, const std::string& path) {
    return Json{{"feedback",
                 {{{"feedbackId", "f1"},
                   {"kind", "screenshot"},
                   {"createdAt", "2026-03-10T18:05:00Z"},
                   {"screenshots", {{{"url", apple.url() + path}}}}},
                  {{"feedbackId", "f2"},
                   {"kind", "screenshot"},
                   {"createdAt", "2026-03-10T18:05:00Z"},
                   {"screenshots", Json::array()}}}}};
}

// A screenshot link that fails: an expired one (403) ends the save at once, keeping what was
// written; a busy one (503) is tried three times, pausing between tries, before the save fails.
TEST_F(TestFlightFeedback, AFailingScreenshotLinkEndsTheSave) {
    // One failing-link case: the status the fake gives, the exit and stderr expected, how many
    // tries the CLI makes and the pauses it takes.
    struct Case {
        std::string link;
        int status;
        int exit;
        std::string err;
        std::size_t tries;
        // For 503 the pauses double, 3s and then 6s, between the three tries.
        std::vector<std::chrono::milliseconds> pauses;
    } cases[] = {
        {"/expired.png", 403, 1,
         "Apple's link to a feedback screenshot has expired (403). Run it again for fresh links.\n", 1, {}},
        {"/busy.png", 503, 9, "Apple didn't give a feedback screenshot (503).\n", 3, {3s, 6s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        FakeService service;
        service.on("GET", feedbackPath).json(200, oneScreenshot(service, c.link).dump());
        // The link answers with only this status.
        service.on("GET", c.link).status(c.status);
        TempDir work;
        // Passed to the CLI through an environment variable; taken() reads back the pauses the CLI
        // logged, in order.
        PauseLog pauses;
        auto result = Run{"testflight", "feedback", "--save", "out", "--app", "1234567"}
                          .service(service)
                          .token("t")
                          .cwd(work.path())
                          .env(pauses.variable(), pauses.file())
                          .go();
        EXPECT_EQ(result.exit, c.exit);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, c.err);
        // 403 is not retried (one try); 503 gets three.
        EXPECT_EQ(service.requests("GET", c.link).size(), c.tries);
        EXPECT_EQ(pauses.taken(), c.pauses);
        // f1's note is written before its image is fetched, and nothing for f2 appears.
        EXPECT_EQ(entryNames(work.path() / "out"), (Names{"screenshot-f1.txt"})) << "what was written stays; nothing after";
    }
}

// The first page is fine and has a cursor; the second answers 503. The folder is never created, so
// a save reads every page before it writes anything.
TEST_F(TestFlightFeedback, ALaterPageFailingSavesNothing) {
    FakeService service;
    service.on("GET", feedbackPath)
        .json(200, R"({"feedback": [], "next": "p2"})")
        .then()
        .json(503, R"({"error": "unavailable"})");
    TempDir work;
    auto result = Run{"testflight", "feedback", "--save", "out", "--app", "1234567"}
                      .service(service)
                      .token("t")
                      .cwd(work.path())
                      .go();
    EXPECT_NE(result.exit, 0);
    EXPECT_FALSE(fs::exists(work.path() / "out"));
}

// The cursors run p2, p3, then p2 again. The repeat ends the save with exit 9, and the time limit
// ends the run if the CLI never notices the loop.
TEST_F(TestFlightFeedback, ACursorMetBeforeEndsTheSaveBeforeAnythingIsWritten) {
    FakeService service;
    service.on("GET", feedbackPath)
        .json(200, R"({"feedback": [], "next": "p2"})")
        .then()
        .json(200, R"({"feedback": [], "next": "p3"})")
        .then()
        .json(200, R"({"feedback": [], "next": "p2"})");
    TempDir work;
    auto result = Run{"testflight", "feedback", "--save", "out", "--app", "1234567"}
                      .service(service)
                      .token("t")
                      .cwd(work.path())
                      .timeLimit(20s)
                      .go();
    EXPECT_EQ(result.exit, 9);
    EXPECT_EQ(result.err, "morvu's answer wasn't what this version of the CLI expects. Update the CLI, or try again.\n");
    // The repeat is noticed from the third answer itself, without a fourth request.
    EXPECT_EQ(service.requests("GET", feedbackPath).size(), 3u);
    EXPECT_FALSE(fs::exists(work.path() / "out"));
}

TEST_F(TestFlightFeedback, WhatTestersWroteIsHarmlessForPeopleAndUnchangedInJson) {
    FakeService service;
    // A raw string whose escapes are JSON escapes, decoded only when the fake's page is parsed.
    const std::string hostile = R"(Tap here\u001b]0;owned\u0007\u001b[2J\r\n\u009b31mred)";
    const std::string page = R"({"feedback": [{"feedbackId": "f1\u001b[8m", "kind": "screenshot",
        "createdAt": "2026-03-10T18:05:00Z", "comment": ")" + hostile + R"(", "email": "eve\u001b[5m@example.com",
        "screenshots": []}]})";
    service.on("GET", feedbackPath).json(200, page);
    auto people = Run{"testflight", "feedback", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(people.exit, 0) << people.err;
    // Line feed is the only control character allowed in the output for people.
    EXPECT_FALSE(morvu::Unicode::hasControls(people.out, "\n")) << people.out;
    // ESC, BEL and the U+009B byte are removed while their printable remainder stays, and CR LF
    // ends the line like a line feed, with the next line indented.
    EXPECT_NE(people.out.find("\n  Tap here]0;owned[2J\n  31mred\n"), std::string::npos) << people.out;

    // On a terminal the CLI may add styling of its own, but none of the sequences from the tester
    // may get through.
    auto styled = Run{"testflight", "feedback", "--app", "1234567"}.service(service).token("t").outputTerminal(120).go();
    EXPECT_EQ(styled.exit, 0);
    EXPECT_EQ(styled.out.find("]0;owned\x07"), std::string::npos);
    EXPECT_EQ(styled.out.find("\x1b[2J"), std::string::npos);
    EXPECT_EQ(styled.out.find("\x1b[8m"), std::string::npos);

    auto json = Run{"testflight", "feedback", "--json", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(json.exit, 0);
    const auto item = Json::parse(json.out)["feedback"][0];
    // U+009B is the two UTF-8 bytes shown; the literal is split so "31" is not read as more hex
    // digits of the escape.
    EXPECT_EQ(item["comment"], "Tap here\x1b]0;owned\x07\x1b[2J\r\n\xc2\x9b" "31mred");
    EXPECT_EQ(item["feedbackId"], "f1\x1b[8m");
    EXPECT_EQ(item["email"], "eve\x1b[5m@example.com");
}

// No shell word holds a NUL: bash ends the word there, so `crash-log $'0aa\000x'` fetched the log
// of crash 0aa. A crash goes by its ID alone: the first crash's ID holding one, no hint is given.
TEST_F(TestFlightFeedback, NoCrashLogHintNamesAnIdHoldingANul) {
    FakeService service;
    service.on("GET", feedbackPath)
        .json(200, R"({"feedback":[{"feedbackId":"0aa\u0000x","kind":"crash","createdAt":"2026-03-09T18:05:00Z",
                       "screenshots":[]},{"feedbackId":"0aa","kind":"crash","createdAt":"2026-03-09T18:05:00Z",
                       "screenshots":[]}],"screenshots":0,"crashes":2})");
    auto people = Run{"testflight", "feedback", "--app", "1234567"}.service(service).token("t").go();
    ASSERT_EQ(people.exit, 0) << people.err;
    // The ID is still listed, but no "Next:" hint and no blank line before one.
    EXPECT_NE(people.out.find("0aa"), std::string::npos) << people.out;
    EXPECT_EQ(people.out.find("Next:"), std::string::npos) << people.out;
    EXPECT_FALSE(people.out.ends_with("\n\n")) << people.out;
}

// The hint names the crash by its own ID, quoted for the shell, and pasted as printed it asks for
// that crash's log.
TEST_F(TestFlightFeedback, TheCrashLogHintPastedAsksForThatCrash) {
    FakeService service;
    service.on("GET", feedbackPath)
        .json(200, R"({"feedback":[{"feedbackId":"c\u001b[8m1","kind":"crash","createdAt":"2026-03-09T18:05:00Z",
                       "screenshots":[]}],
                       "screenshots":0,"crashes":1})");
    auto people = Run{"testflight", "feedback", "--app", "1234567"}.service(service).token("t").go();
    ASSERT_EQ(people.exit, 0) << people.err;
    // Shell ANSI-C quoting, with ESC written as octal \033 so the hint stays free of control
    // characters.
    const std::string hint = "Next: morvu testflight crash-log $'c\\033[8m1'";
    ASSERT_TRUE(people.out.ends_with("\n\n" + hint + "\n")) << people.out;

    // pasted splits the hint into words as a shell would; --app is added after, since the hint
    // leaves it out.
    auto words = morvu::test::pasted(hint.substr(std::string("Next: ").size()));
    words.insert(words.end(), {"--app", "1234567"});
    // The ID is one encoded segment, with ESC as %1B and '[' as %5B, which proves the pasted hint
    // sent the crash's own ID.
    service.on("GET", crashLogPath("c%1B%5B8m1")).json(200, R"({"text": "Thread 0 crashed\n"})");
    auto log = Run(words).service(service).token("t").go();
    EXPECT_EQ(log.exit, 0) << log.err;
    EXPECT_EQ(log.out, "Thread 0 crashed\n");
    EXPECT_EQ(service.requests("GET", crashLogPath("c%1B%5B8m1")).size(), 1u);
}

} // namespace
} // namespace morvu::TestFlightFeedbackTests
