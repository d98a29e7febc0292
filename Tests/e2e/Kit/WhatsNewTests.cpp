/*
 * Tests morvu kit whats-new end to end: listing an app's What's New pages, uploading one, and
 * changing or deleting one by platform and version. A single file is sent as text/html. A folder
 * is zipped into a temporary archive under TMPDIR, leaving out hidden entries and refusing links
 * and special files; after each such run the test checks that no archive is left behind. A page
 * change first GETs the list, picks the matching page, then sends its request to the page's ID in
 * lower case. The unzipped helper runs the system unzip on the bytes the fake received, so the
 * archive is judged as another tool reads it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "MorvuCLI/Core/Json.h"
#include "support/FakeService.h"
#include "support/FileBytes.h"
#include "support/Fixtures.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace WhatsNewTests {
namespace {

namespace fs = std::filesystem;
using morvu::Json;
using morvu::test::FakeService;
using morvu::test::TempDir;

using KitWhatsNew = morvu::test::ToolTest;

constexpr const char* listPath = "/v1/apps/1234567/whatsnew";
// Uploads address a page by platform and version; ios is the platform when -p isn't given.
constexpr const char* uploadPath = "/v1/apps/1234567/whatsnew/ios/2.5";

// A page listed for 2.5 on the Mac and on iOS (its ID in upper case), and a draft for 2.6.
const char* const pages = R"({"pages":[
  {"id":"AAAAAAAA-1111-4111-8111-000000000001","platform":"macos","version":"2.5","url":"https://p.example/m","status":"live"},
  {"id":"BBBBBBBB-2222-4222-8222-000000000002","platform":"ios","version":"2.5","url":"https://p.example/i","status":"scheduled","testFlight":true},
  {"id":"cccccccc-3333-4333-8333-000000000003","platform":"ios","version":"2.5.0","url":"https://p.example/j","status":"draft"},
  {"id":"dddddddd-4444-4444-8444-000000000004","platform":"ios","version":"2.6","url":"https://p.example/k","status":"draft"}
]})";

// What `unzip` makes of an archive: its entry names (one a line), or one entry's bytes.
std::string unzipped(const TempDir& dir, const std::string& archive, const std::vector<std::string>& args) {
    // unzip reads a file, so the received bytes are written into dir first. args go before the
    // archive path, so only options can be passed through here.
    const fs::path file = dir.path() / "sent.zip";
    dir.write("sent.zip", archive);
    std::vector<std::string> words = args;
    words.push_back(file.string());
    // program("unzip") runs that program in place of morvu. A nonzero exit fails the test, but its
    // output is still returned.
    auto run = morvu::test::Run(words).program("unzip").go();
    EXPECT_EQ(run.exit, 0) << run.err;
    return run.out;
}

} // namespace

TEST_F(KitWhatsNew, AloneListsThePages) {
    FakeService service;
    service.on("GET", listPath).json(200, pages);
    auto text = Run{"kit", "whats-new", "--app", "1234567"}.service(service).token("t").go();
    ASSERT_EQ(text.exit, 0) << text.err;
    // A filled dot marks live or scheduled pages and a hollow one marks drafts. Scheduled reads as
    // published once the version is out, with in TestFlight when testFlight is true. 2.5 and 2.5.0
    // stay separate rows.
    EXPECT_EQ(text.out, "\u25CF macOS  2.5    live\n"
                        "\u25CF iOS    2.5    published once 2.5 is out  in TestFlight\n"
                        "\u25CB iOS    2.5.0  draft\n"
                        "\u25CB iOS    2.6    draft\n"
                        "\n"
                        "Each page goes by its version (and --platform macos for the Mac's).\n");
    auto csv = Run{"kit", "whats-new", "list", "--app", "1234567", "-o", "csv"}.service(service).token("t").go();
    ASSERT_EQ(csv.exit, 0) << csv.err;
    // The CSV row writes TestFlight as yes and the upper-case ID in lower case.
    EXPECT_NE(csv.out.find("ios,2.5,scheduled,yes,https://p.example/i,bbbbbbbb-2222-4222-8222-000000000002\n"),
              std::string::npos)
        << csv.out;
    auto json = Run{"kit", "whats-new", "--app", "1234567", "--json"}.service(service).token("t").go();
    EXPECT_EQ(Json::parse(json.out), Json::parse(pages));

    // Registering the route again changes the answer the next run gets, so the list comes back
    // empty.
    service.on("GET", listPath).json(200, R"({"pages":[]})");
    auto none = Run{"kit", "whats-new", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(none.out, "No pages yet.\nUpload one with morvu kit whats-new upload <folder> --version <version>.\n");
}

TEST_F(KitWhatsNew, AFolderIsZippedWithoutItsHiddenFiles) {
    FakeService service;
    service.on("POST", uploadPath).json(201, R"({"id":"p1"})");
    TempDir dir;
    TempDir tmp;
    dir.write("page/index.html", "<h1>New</h1>");
    dir.write("page/css/site.css", "h1{}");
    dir.write("page/.DS_Store", "junk");
    dir.write("page/.git/config", "[core]");
    dir.write("page/img/.hidden.png", "x");
    // An empty folder, to show a folder with no files still gets an entry.
    fs::create_directories(dir.path() / "page/empty");

    // cwd makes page relative to dir, and TMPDIR puts the temporary archive in tmp so the test can
    // check it was removed.
    auto run = Run{"kit", "whats-new", "upload", "page", "--version", "2.5", "--app", "1234567"}
                   .service(service).token("t").cwd(dir.path()).env("TMPDIR", tmp.path().string()).go();
    ASSERT_EQ(run.exit, 0) << run.err;
    // Without --draft the page publishes once 2.5 is out. The Next line has no --platform, since
    // ios is the default.
    EXPECT_EQ(run.out, "\u2713 Uploaded the iOS 2.5 page, published once 2.5 is out.\n"
                       "A sign-in that asks about every change keeps it a draft, to publish by hand.\n"
                       "Next: morvu kit whats-new testflight 2.5 on\n");
    const auto sent = service.requests().at(0);
    // The name sent is the folder's own name.
    EXPECT_EQ(sent.rawQuery, "name=page");
    EXPECT_EQ(sent.header("Content-Type"), "application/zip");
    TempDir look;
    // -Z1 lists entry names one per line. .DS_Store, the .git folder and .hidden.png are gone,
    // while css/, empty/ and img/ stay as folder entries, img/ even though its one file is hidden.
    EXPECT_EQ(unzipped(look, sent.body, {"-Z1"}), "css/\ncss/site.css\nempty/\nimg/\nindex.html\n");
    // -p writes every entry's bytes: 12 for index.html plus 4 for site.css make 16, so no hidden
    // file's bytes were packed.
    EXPECT_EQ(unzipped(look, sent.body, {"-p"}).size(), 16u);
    TempDir look2;
    look2.write("sent.zip", sent.body);
    // unzip -p with an entry name prints only that entry, here index.html's exact bytes.
    auto index = morvu::test::Run{"-p", (look2.path() / "sent.zip").string(), "index.html"}.program("unzip").go();
    EXPECT_EQ(index.out, "<h1>New</h1>");
    EXPECT_TRUE(morvu::test::pathsBelow(tmp.path()).empty()) << "the temporary archive is gone";
}

TEST_F(KitWhatsNew, LinksAndSpecialFilesAreNeverFollowed) {
    FakeService service;
    service.on("POST", uploadPath).json(201, "{}");
    TempDir dir;
    TempDir tmp;
    TempDir outside;
    outside.write("secret.txt", "token");
    dir.write("page/index.html", "<p>");
    // A symlink inside the page pointing at a file outside it.
    fs::create_symlink(outside.path() / "secret.txt", dir.path() / "page/notes.html");
    auto link = Run{"kit", "whats-new", "upload", "page", "--version", "2.5", "--app", "1234567"}
                    .service(service).token("t").cwd(dir.path()).env("TMPDIR", tmp.path().string()).go();
    EXPECT_EQ(link.exit, 1);
    // The error names the link by its path inside the page.
    EXPECT_EQ(link.err, "Couldn't zip " + (dir.path() / "page").string() +
                            ": notes.html is a link, and a page holds only its own files.\n");

    fs::remove(dir.path() / "page/notes.html");
    // A named pipe is neither a link nor a regular file, and is refused as such.
    ASSERT_EQ(::mkfifo((dir.path() / "page/pipe.html").c_str(), 0600), 0);
    auto fifo = Run{"kit", "whats-new", "upload", "page", "--version", "2.5", "--app", "1234567"}
                    .service(service).token("t").cwd(dir.path()).env("TMPDIR", tmp.path().string()).go();
    EXPECT_EQ(fifo.exit, 1);
    EXPECT_NE(fifo.err.find("pipe.html isn't a regular file."), std::string::npos) << fifo.err;
    // Neither refused run sent anything or left an archive behind.
    EXPECT_TRUE(service.requests().empty());
    EXPECT_TRUE(morvu::test::pathsBelow(tmp.path()).empty());
}

TEST_F(KitWhatsNew, AFolderOfHiddenFilesHasNothingToZip) {
    FakeService service;
    TempDir dir;
    TempDir tmp;
    dir.write("page/.index.html", "<p>");
    // An absolute path with a trailing slash; the error prints it without the slash.
    auto run = Run{"kit", "whats-new", "upload", dir.path().string() + "/page/", "--version", "2.5", "--app", "1234567"}
                   .service(service).token("t").env("TMPDIR", tmp.path().string()).go();
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(run.err, "Couldn't zip " + (dir.path() / "page").string() + ".\n");
    EXPECT_TRUE(service.requests().empty());
    EXPECT_TRUE(morvu::test::pathsBelow(tmp.path()).empty());
}

TEST_F(KitWhatsNew, AFileGoesAsHtmlUpToTwentyFiveMegabytes) {
    FakeService service;
    service.onPrefix("POST", "/v1/apps/1234567/whatsnew/").json(201, R"({"ok":true})");
    TempDir dir;
    // 26,214,400 is 25 × 1,048,576, exactly the limit, and big.html is one byte over it.
    dir.write("a&b #1.txt", std::string(26'214'400, 'x'));
    dir.write("big.html", std::string(26'214'401, 'x'));
    dir.write("empty.htm", "");

    // Any extension goes as text/html. In the query the name is percent-encoded (& as %26, space
    // as %20, # as %23), --draft adds publishOnRelease=false and --dry-run adds dryRun=true. The
    // dry run still sends the whole body.
    auto exact = Run{"kit", "whats-new", "upload", "a&b #1.txt", "--version", "3.0", "-p", "macos", "--draft", "--dry-run",
                     "--app", "1234567"}
                     .service(service).token("t").cwd(dir.path()).go();
    ASSERT_EQ(exact.exit, 0) << exact.err;
    EXPECT_EQ(exact.out, "Dry run: morvu would take this page. Nothing was uploaded.\n");
    auto sent = service.requests().at(0);
    EXPECT_EQ(sent.path, "/v1/apps/1234567/whatsnew/macos/3.0");
    EXPECT_EQ(sent.rawQuery, "name=a%26b%20%231.txt&publishOnRelease=false&dryRun=true");
    EXPECT_EQ(sent.header("Content-Type"), "text/html");
    EXPECT_EQ(sent.body.size(), 26'214'400u);

    auto over = Run{"kit", "whats-new", "upload", "big.html", "--version", "3.0", "--app", "1234567"}
                    .service(service).token("t").cwd(dir.path()).go();
    EXPECT_EQ(over.exit, 1);
    // One byte over is refused before sending, and the count stays at the dry run's one request.
    EXPECT_EQ(over.err, "That's 25 MB; a page is 25 MB at most.\n");
    EXPECT_EQ(service.requests().size(), 1u);

    auto empty = Run{"kit", "whats-new", "upload", "empty.htm", "--version", "3.0", "-p", "macos", "--draft", "--app", "1234567"}
                     .service(service).token("t").cwd(dir.path()).go();
    ASSERT_EQ(empty.exit, 0) << empty.err;
    // An empty file goes with an empty body, and without --dry-run the query has no dryRun.
    EXPECT_EQ(service.requests().back().body, "");
    EXPECT_EQ(service.requests().back().rawQuery, "name=empty.htm&publishOnRelease=false");
    // For macOS the Next line adds --platform macos.
    EXPECT_EQ(empty.out, "\u2713 Uploaded the macOS 3.0 page as a draft.\n"
                         "Next: morvu kit whats-new testflight 3.0 on --platform macos\n");
}

TEST_F(KitWhatsNew, AZippedFolderOverTheLimitIsRefused) {
    FakeService service;
    TempDir dir;
    TempDir tmp;
    dir.write("page/index.html", "<p>");
    // About 30 MB of noise plus an index, a folder the test expects to stay at 30 MB once zipped.
    dir.write("page/video.bin", morvu::test::noise(30 * 1'048'576 + 1000, 7));
    auto run = Run{"kit", "whats-new", "upload", "page", "--version", "2.5", "--app", "1234567"}
                   .service(service).token("t").cwd(dir.path()).env("TMPDIR", tmp.path().string()).go();
    EXPECT_EQ(run.exit, 1);
    // The size reported is the archive's, in whole MB.
    EXPECT_EQ(run.err, "That's 30 MB zipped; a page is 25 MB at most.\n");
    EXPECT_TRUE(service.requests().empty());
    EXPECT_TRUE(morvu::test::pathsBelow(tmp.path()).empty());
}

TEST_F(KitWhatsNew, UploadRefusalsComeInOrder) {
    FakeService service;
    // Every upload is answered 422, so any request that got through would show up as a failure.
    service.onPrefix("POST", "/v1/apps/1234567/whatsnew/").status(422);
    TempDir dir;
    dir.write("page.html", "<p>");
    // With no token the missing path isn't looked at: exit 3.
    auto signedOut = Run{"kit", "whats-new", "upload", "missing", "--version", "2.5", "--app", "1234567"}.service(service).go();
    EXPECT_EQ(signedOut.exit, 3) << "the sign-in comes before the path";
    auto missing = Run{"kit", "whats-new", "upload", "missing", "--version", "2.5", "--app", "1234567"}
                       .service(service).token("t").cwd(dir.path()).go();
    // With a token, a path with nothing at it is a usage error, exit 2.
    EXPECT_EQ(missing.exit, 2);
    EXPECT_EQ(missing.err, "There's nothing at missing.\n");
    auto noVersion = Run{"kit", "whats-new", "upload", "page.html", "--app", "1234567"}.service(service).token("t").cwd(dir.path()).go();
    EXPECT_EQ(noVersion.exit, 2);
    // Versions holding .., ? or # are refused; in a URL these mark a parent segment, a query and a
    // fragment.
    for (const char* version : {"..", "2.5?x", "2#5"}) {
        auto bad = Run{"kit", "whats-new", "upload", "page.html", "--version", version, "--app", "1234567"}
                       .service(service).token("t").cwd(dir.path()).go();
        EXPECT_EQ(bad.exit, 2) << version;
    }
    // None of the refusals above reached the service.
    EXPECT_TRUE(service.requests().empty());
    auto refused = Run{"kit", "whats-new", "upload", "page.html", "--version", "2.5", "--app", "1234567"}
                       .service(service).token("t").cwd(dir.path()).go();
    // The service's 422 fails the command with nothing on stdout.
    EXPECT_NE(refused.exit, 0);
    EXPECT_EQ(refused.out, "");
}

TEST_F(KitWhatsNew, PageChangesFindThePageByPlatformAndVersion) {
    FakeService service;
    service.on("GET", listPath).json(200, pages);
    service.onPrefix("PUT", "/v1/apps/1234567/whatsnew/").json(200, R"({"changed":true})");
    service.onPrefix("DELETE", "/v1/apps/1234567/whatsnew/").json(200, "{}");
    // Change paths use the page IDs in lower case, though the list gave these two in upper case.
    const std::string ios = "/v1/apps/1234567/whatsnew/bbbbbbbb-2222-4222-8222-000000000002";
    const std::string mac = "/v1/apps/1234567/whatsnew/aaaaaaaa-1111-4111-8111-000000000001";
    struct Case {
        std::vector<std::string> words;
        std::string method;
        std::string path;
        Json body;
        const char* done;
    };
    // 02.5 finds the iOS 2.5 page, and the done line keeps 02.5 as typed. On macOS, where only 2.5
    // is listed, 2.5.0 finds the 2.5 page. On iOS, which lists both 2.5 and 2.5.0, 2.5 takes the
    // 2.5 page.
    for (const auto& c : std::vector<Case>{
             {{"publish", "2.5"}, "PUT", ios + "/publishing", Json{{"publishing", "published"}},
              "\u2713 Published the iOS 2.5 page.\n"},
             {{"unpublish", "02.5"}, "PUT", ios + "/publishing", Json{{"publishing", "draft"}},
              "\u2713 Made the iOS 02.5 page a draft: no one sees it until it's published.\n"},
             {{"testflight", "2.5.0", "on", "--platform", "macos"}, "PUT", mac + "/testflight", Json{{"on", true}},
              "\u2713 Set the macOS 2.5.0 page to show in TestFlight builds of 2.5.0 and newer.\n"},
             {{"testflight", "2.5", "off"}, "PUT", ios + "/testflight", Json{{"on", false}},
              "\u2713 Stopped showing the iOS 2.5 page in TestFlight builds.\n"},
             {{"delete", "2.5", "-p", "macos"}, "DELETE", mac, Json(), "\u2713 Deleted the macOS 2.5 page and its files.\n"},
         }) {
        std::vector<std::string> words{"kit", "whats-new"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        words.insert(words.end(), {"--app", "1234567"});
        const auto before = service.requests().size();
        auto run = Run(words).service(service).token("t").go();
        ASSERT_EQ(run.exit, 0) << c.words[0] << run.err;
        EXPECT_EQ(run.out, c.done);
        const auto requests = service.requests();
        // Each change makes two requests: the list, then the change itself.
        ASSERT_EQ(requests.size(), before + 2);
        EXPECT_EQ(requests[before].path, listPath);
        const auto& change = requests[before + 1];
        EXPECT_EQ(change.method, c.method);
        EXPECT_EQ(change.path, c.path);
        // delete's case carries a null Json and expects an empty body.
        if (c.body.is_null())
            EXPECT_EQ(change.body, "");
        else
            EXPECT_EQ(change.json(), c.body);
    }

    // With --json the output is the service's answer as given.
    auto json = Run{"kit", "whats-new", "publish", "2.5", "--json", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(Json::parse(json.out), (Json{{"changed", true}}));
    // A dry-run delete still lists first, then sends the delete with dryRun=true as its only
    // query.
    auto dry = Run{"kit", "whats-new", "delete", "2.5", "--dry-run", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(dry.out, "Dry run: morvu would apply this at once. Nothing changed.\n");
    EXPECT_EQ(service.requests().back().rawQuery, "dryRun=true");
}

TEST_F(KitWhatsNew, APageThatIsntListedIsNotFound) {
    FakeService service;
    service.on("GET", listPath).json(200, pages);
    auto run = Run{"kit", "whats-new", "publish", "2.7", "--app", "1234567"}.service(service).token("t").go();
    // Exit 7 when no listed page matches; the message names the platform.
    EXPECT_EQ(run.exit, 7);
    EXPECT_EQ(run.err, "There's no iOS 2.7 page. morvu kit whats-new lists them.\n");
    auto mac = Run{"kit", "whats-new", "publish", "2.6", "-p", "macos", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(mac.err, "There's no macOS 2.6 page. morvu kit whats-new lists them.\n");
    // An unknown on/off state is a usage error found before any list request, so only the two
    // publish attempts reached the service.
    auto badState = Run{"kit", "whats-new", "testflight", "2.5", "maybe", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(badState.exit, 2);
    EXPECT_EQ(service.requests().size(), 2u) << "only the two lists";
}

} // namespace WhatsNewTests
