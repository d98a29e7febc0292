/*
 * End-to-end tests of the CLI's `apps` listing and `link` command, each run against a FakeService
 * whose GET /v1/apps answers with twoApps unless a test registers another answer. The listing
 * tests check the text, CSV, Markdown and JSON forms and the "linked here" mark taken from a
 * morvu.json in the working folder or a folder above it. The link tests check where morvu.json is
 * written: the git root inside a repo, the working folder outside one. They also check how an app
 * is chosen from an ID, a name, a bundle ID or Xcode project files, and that links, FIFOs and
 * unreadable link files are refused without touching what they lead to. Each test makes its own
 * TempDir, so tests share no files.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace AppsTests {
namespace {

namespace fs = std::filesystem;
using morvu::test::FakeService;
using morvu::test::readFile;
using morvu::test::TempDir;

using Apps = morvu::test::ToolTest;
using Link = morvu::test::ToolTest;

// Koala is released, with version, release time, verified flag and an iOS 2.1 waiting release.
// Harbor is pre-launch with no version, which the listing shows as "–" and CSV as empty fields.
const std::string twoApps = R"({"apps":[
  {"id":1234567,"name":"Koala Notes","bundleId":"com.example.koala","version":"2.0",
   "versionReleasedAt":"2024-05-01T09:30:00Z","verified":true,"appReview":[],
   "waitingRelease":[{"platform":"ios","version":"2.1"}]},
  {"id":7654321,"name":"Harbor","bundleId":"com.example.harbor","preLaunch":true,"appReview":[],"waitingRelease":[]}]})";

// A project file as Xcode writes it: quoted and unquoted values, and one that refers to
// another setting and so names no app.
std::string project(const std::string& first, const std::string& second) {
    // `first` is pasted bare and `second` inside quotes, covering both value forms. A3's
    // "$(BASE_ID).tests" is never expected in an error list, so the tool must skip values that
    // refer to another setting, as it skips PRODUCT_NAME.
    return "// !$*UTF8*$!\n{\n\tobjects = {\n"
           "\t\tA1 /* Debug */ = {\n\t\t\tisa = XCBuildConfiguration;\n\t\t\tbuildSettings = {\n"
           "\t\t\t\tPRODUCT_BUNDLE_IDENTIFIER = " + first + ";\n"
           "\t\t\t\tPRODUCT_NAME = \"$(TARGET_NAME)\";\n\t\t\t};\n\t\t};\n"
           "\t\tA2 /* Release */ = {\n\t\t\tbuildSettings = {\n"
           "\t\t\t\tPRODUCT_BUNDLE_IDENTIFIER = \"" + second + "\";\n\t\t\t};\n\t\t};\n"
           "\t\tA3 = {\n\t\t\tbuildSettings = {\n"
           "\t\t\t\tPRODUCT_BUNDLE_IDENTIFIER = \"$(BASE_ID).tests\";\n\t\t\t};\n\t\t};\n"
           "\t};\n}\n";
}

// ASSERT_EQ inside a void helper returns only from this helper on failure; the calling test keeps
// running.
void gitInit(const fs::path& folder) {
    // The folder becomes a git repository, which link treats as the root to write at.
    auto result = morvu::test::Run{"init", "-q"}.program("git").cwd(folder).go();
    ASSERT_EQ(result.exit, 0) << result.err;
}

// The exact bytes link writes: two-space indent and " : " between key and value, unlike the ": "
// of the --json output.
const std::string linkedKoala = "{\n  \"appId\" : 1234567,\n  \"bundleId\" : \"com.example.koala\"\n}\n";

TEST_F(Apps, ListForPeopleMarksTheLinkedApp) {
    FakeService service;
    service.on("GET", "/v1/apps").json(200, twoApps);
    TempDir folder;
    // No morvu.json exists yet, so no row carries the "linked here" mark.
    auto unlinked = Run{"apps"}.service(service).token("t").cwd(folder.path()).go();
    EXPECT_EQ(unlinked.exit, 0) << unlinked.err;
    // Names are padded to the longest ("Koala Notes" plus two spaces); ● marks a released app, ○ a
    // pre-launch one, and a waiting release gets its own indented line below its app.
    EXPECT_EQ(unlinked.out, "● Koala Notes  2.0  com.example.koala   1234567\n"
                            "  ● iOS 2.1 ready to release\n"
                            "○ Harbor       –    com.example.harbor  7654321  pre-launch\n");

    folder.write("morvu.json", linkedKoala);
    folder.write("App/Sources/.keep", "");
    // Run two folders below the link file, so the mark depends on finding morvu.json by walking
    // up.
    auto linked = Run{"apps"}.service(service).token("t").cwd(folder.path() / "App" / "Sources").go();
    EXPECT_EQ(linked.out, "● Koala Notes  2.0  com.example.koala   1234567  linked here\n"
                          "  ● iOS 2.1 ready to release\n"
                          "○ Harbor       –    com.example.harbor  7654321  pre-launch\n");
}

TEST_F(Apps, RowsForSpreadsheetsAndMarkdown) {
    FakeService service;
    service.on("GET", "/v1/apps").json(200, twoApps);
    TempDir folder;
    folder.write("morvu.json", linkedKoala);
    auto csv = Run{"apps", "--output", "csv"}.service(service).token("t").cwd(folder.path()).go();
    EXPECT_EQ(csv.exit, 0) << csv.err;
    // Released holds the raw timestamp, flags are yes/no, and Harbor's missing version and date
    // are empty fields.
    EXPECT_EQ(csv.out, "App ID,Name,Bundle ID,Version,Released,Pre-Launch,Verified,Linked\n"
                       "1234567,Koala Notes,com.example.koala,2.0,2024-05-01T09:30:00Z,no,yes,yes\n"
                       "7654321,Harbor,com.example.harbor,,,yes,no,no\n");

    // From here the account has no apps: Markdown still succeeds, text output does not.
    service.on("GET", "/v1/apps").json(200, R"({"apps":[]})");
    auto md = Run{"apps", "--output", "md"}.service(service).token("t").cwd(folder.path()).go();
    EXPECT_EQ(md.exit, 0) << md.err;
    EXPECT_EQ(md.out.substr(0, md.out.find('\n')),
              "| App ID | Name | Bundle ID | Version | Released | Pre-Launch | Verified | Linked |");
    // Two newlines: the header row and its separator row, with no data rows.
    EXPECT_EQ(std::count(md.out.begin(), md.out.end(), '\n'), 2) << "the header alone";
    auto text = Run{"apps"}.service(service).token("t").cwd(folder.path()).go();
    // Text output treats an empty account as an error, exit 1.
    EXPECT_EQ(text.exit, 1);
    EXPECT_EQ(text.err, "This sign-in covers none of your apps. Add one in the morvu app.\n");
}

// The appId is a string here, so the link file can't be read. --json prints the service's list
// unchanged and never reads the file; the forms that show the Linked column fail.
TEST_F(Apps, JsonDoesNotReadABrokenLinkFile) {
    FakeService service;
    service.on("GET", "/v1/apps").json(200, twoApps);
    TempDir folder;
    folder.write("morvu.json", R"({"appId":"1234567","bundleId":"com.example.koala"})");
    auto json = Run{"apps", "--json"}.service(service).token("t").cwd(folder.path()).go();
    EXPECT_EQ(json.exit, 0) << json.err;
    // Compared parsed, so key order and spacing don't matter.
    EXPECT_EQ(morvu::Json::parse(json.out), morvu::Json::parse(twoApps));
    const std::string broken = (folder.path() / "morvu.json").string() +
                               " isn't a morvu.json this CLI can read. Run morvu link again.\n";
    // Both forms fail alike, with nothing on stdout.
    for (auto words : {std::vector<std::string>{"apps"}, std::vector<std::string>{"apps", "--output", "csv"}}) {
        auto result = Run(words).service(service).token("t").cwd(folder.path()).go();
        EXPECT_EQ(result.exit, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, broken);
    }
}

TEST_F(Link, FromASubFolderWritesAtTheRepoRoot) {
    FakeService service;
    service.on("GET", "/v1/apps").json(200, twoApps);
    TempDir repo;
    gitInit(repo.path());
    repo.write("App/Sources/.keep", "");
    // The word "koala" selects Koala Notes; the run starts two folders below the repo root.
    auto result = Run{"link", "koala"}.service(service).token("t").cwd(repo.path() / "App" / "Sources").go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(readFile(repo.path() / "morvu.json"), linkedKoala);
    // The file goes to the repo root, not the working folder.
    EXPECT_FALSE(fs::exists(repo.path() / "App" / "Sources" / "morvu.json"));
    EXPECT_EQ(result.out, "✓ Linked this repo to Koala Notes (com.example.koala)\n"
                          "  in " + repo.path().string() + "\nNext: morvu status\n");
}

TEST_F(Link, OutsideARepoWritesHere) {
    FakeService service;
    service.on("GET", "/v1/apps").json(200, twoApps);
    TempDir folder;
    // No gitInit: outside a repo the file is written in the working folder, and --json prints the
    // same content in ": " style.
    auto result = Run{"link", "com.example.harbor", "--json"}.service(service).token("t").cwd(folder.path()).go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "{\n  \"appId\": 7654321,\n  \"bundleId\": \"com.example.harbor\"\n}\n");
    EXPECT_EQ(readFile(folder.path() / "morvu.json"),
              "{\n  \"appId\" : 7654321,\n  \"bundleId\" : \"com.example.harbor\"\n}\n");
}

TEST_F(Link, AnIDMustBeOneOfTheAccountsApps) {
    FakeService service;
    service.on("GET", "/v1/apps").json(200, twoApps);
    TempDir folder;
    auto result = Run{"link", "7777777"}.service(service).token("t").cwd(folder.path()).go();
    // An ID absent from the account gives exit 7, and nothing is written.
    EXPECT_EQ(result.exit, 7);
    EXPECT_EQ(result.err, "None of your apps this sign-in covers is 7777777.\n");
    EXPECT_FALSE(fs::exists(folder.path() / "morvu.json"));
}

TEST_F(Link, WithoutAnAppTheXcodeProjectsTell) {
    FakeService service;
    service.on("GET", "/v1/apps").json(200, twoApps);
    struct Case {
        std::string first, second;
        int exit;
        std::string err;
    };
    // No app is named, so the bundle IDs come from project.pbxproj. One of them an account app
    // gives that app; the widget ID is no app. Neither gives exit 7, with the IDs sorted (alpha
    // before zeta). Two give exit 1, naming them in the account's order: Koala Notes before
    // Harbor, though harbor comes first in the project.
    for (const auto& c : std::vector<Case>{
             // one of the two IDs is the account's: that app
             {"com.example.koala", "com.example.koala.widget", 0, ""},
             {"com.zeta.app", "com.alpha.app", 7,
              "None of your apps this sign-in covers is com.alpha.app, com.zeta.app. Name the app: morvu link <app>.\n"},
             {"com.example.harbor", "com.example.koala", 1,
              "This repo has several of your apps: Koala Notes, Harbor. Name one: morvu link <app>.\n"},
         }) {
        TempDir repo;
        gitInit(repo.path());
        repo.write("Koala/Koala.xcodeproj/project.pbxproj", project(c.first, c.second));
        auto result = Run{"link"}.service(service).token("t").cwd(repo.path()).go();
        EXPECT_EQ(result.exit, c.exit) << c.first;
        EXPECT_EQ(result.err, c.err);
        if (c.exit == 0)
            EXPECT_EQ(readFile(repo.path() / "morvu.json"), linkedKoala);
        else
            EXPECT_FALSE(fs::exists(repo.path() / "morvu.json"));
    }
    // An empty folder, not a repo, with no project at all, is the same exit 7 with its own
    // message.
    TempDir empty;
    auto none = Run{"link"}.service(service).token("t").cwd(empty.path()).go();
    EXPECT_EQ(none.exit, 7);
    EXPECT_EQ(none.err, "No Xcode project here sets a bundle ID. Name the app: morvu link <app>.\n");
}

TEST_F(Link, RelinkingKeepsTheFolderNaming) {
    FakeService service;
    service.on("GET", "/v1/apps").json(200, twoApps);
    TempDir repo;
    gitInit(repo.path());
    repo.write("morvu.json", R"({"appId":1234567,"bundleId":"com.example.koala","screenshotFolders":"ids","x":1})");
    // The existing screenshotFolders setting is kept and the unknown key "x" is dropped, while
    // appId and bundleId are replaced.
    auto kept = Run{"link", "Harbor", "--json"}.service(service).token("t").cwd(repo.path()).go();
    EXPECT_EQ(kept.exit, 0) << kept.err;
    EXPECT_EQ(kept.out, "{\n  \"appId\": 7654321,\n  \"bundleId\": \"com.example.harbor\",\n  \"screenshotFolders\": \"ids\"\n}\n");
    EXPECT_EQ(readFile(repo.path() / "morvu.json"),
              "{\n  \"appId\" : 7654321,\n  \"bundleId\" : \"com.example.harbor\",\n  \"screenshotFolders\" : \"ids\"\n}\n");

    // An old file that can't be read is replaced, without the setting it may have held.
    repo.write("morvu.json", R"({"appId":"x","screenshotFolders":"ids"})");
    // A name with a space selects the app as a whole word string.
    auto replaced = Run{"link", "Koala Notes"}.service(service).token("t").cwd(repo.path()).go();
    EXPECT_EQ(replaced.exit, 0) << replaced.err;
    EXPECT_EQ(readFile(repo.path() / "morvu.json"), linkedKoala);
}

// morvu.json is made a link first to a file outside the repo, then to a FIFO inside it. Each run
// must fail with exit 1 and leave the link itself in place.
TEST_F(Link, NeverReplacesWhatALinkFileLinksToOutsideTheRepoOrASpecialFile) {
    FakeService service;
    service.on("GET", "/v1/apps").json(200, twoApps);
    TempDir repo, elsewhere;
    gitInit(repo.path());
    auto outside = elsewhere.write("theirs.json", "theirs");
    fs::create_directory(repo.path() / "special");
    // Opening a FIFO with no reader can block, hence the time limit on the run below.
    ASSERT_EQ(::mkfifo((repo.path() / "special" / "fifo").c_str(), 0644), 0);
    const auto file = repo.path() / "morvu.json";
    for (const fs::path& target : {outside, fs::path("special/fifo")}) {
        // create_symlink fails if the name already exists, so the previous link is removed first.
        fs::remove(file);
        fs::create_symlink(target, file);
        auto result = Run{"link", "koala"}.service(service).token("t").cwd(repo.path()).timeLimit(std::chrono::seconds(10)).go();
        // A hang on the FIFO would show as a timeout rather than an exit code.
        EXPECT_FALSE(result.timedOut) << target;
        EXPECT_EQ(result.exit, 1) << target;
        // Leading out, it is refused in words; a FIFO inside is refused by the writer.
        EXPECT_EQ(result.err, target == outside
                                  ? file.string() + " is a link to outside the repository, so it isn't written.\n"
                                  : "Couldn't use " + file.string() + ": Operation not permitted.\n")
            << target;
        EXPECT_TRUE(fs::is_symlink(file)) << target;
    }
    // Nothing outside was written over, and no file was added beside its target.
    EXPECT_EQ(readFile(outside), "theirs");
    EXPECT_EQ(morvu::test::entryNames(elsewhere.path()), std::vector<std::string>{"theirs.json"});
    struct stat info {};
    // lstat examines the entry itself, not anything it might point to, so the check proves the
    // FIFO is still a FIFO.
    ASSERT_EQ(::lstat((repo.path() / "special" / "fifo").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(Link, ALinkFileLeadingToNothingIsNamedForWhatItIs) {
    FakeService service;
    service.on("GET", "/v1/apps").json(200, twoApps);
    TempDir repo, elsewhere;
    gitInit(repo.path());
    const auto file = repo.path() / "morvu.json";
    // The messages name the resolved repo path, so the expectations are built from fs::canonical
    // rather than the TempDir path.
    const auto real = fs::canonical(repo.path());
    struct Case {
        fs::path target;
        std::string message;
    };
    const std::vector<Case> cases{
        {"nothing.json", file.string() + " is a link to " + (real / "nothing.json").string() +
                             ", which isn't there, so it isn't written.\n"},
        {"settings/nothing.json", file.string() + " is a link to " + (real / "settings/nothing.json").string() +
                                      ", which isn't there, so it isn't written.\n"},
        // Leading out, whether or not anything is there, it is refused as leading out.
        {elsewhere.path() / "nothing.json", file.string() + " is a link to outside the repository, so it isn't written.\n"},
        // Named on the message's one line, the break a space.
        {"gone\nNext: morvu x.json", file.string() + " is a link to " + (real / "gone Next: morvu x.json").string() +
                                          ", which isn't there, so it isn't written.\n"},
        // A link to itself leads nowhere at all.
        {"morvu.json", "Couldn't use " + file.string() + ": Too many levels of symbolic links.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        fs::remove(file);
        fs::create_symlink(c.target, file);
        // Linked by ID, so the failure can only come from the link file.
        auto result = Run{"link", "1234567"}.service(service).token("t").cwd(repo.path()).go();
        EXPECT_EQ(result.exit, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, c.message);
        EXPECT_TRUE(fs::is_symlink(file));
        // After each case the repo holds only .git and the link: no target file and no "settings"
        // folder were made.
        EXPECT_EQ(morvu::test::entryNames(repo.path()), (std::vector<std::string>{".git", "morvu.json"}));
    }
    // The outside target was never created.
    EXPECT_TRUE(fs::is_empty(elsewhere.path()));
}

// A FIFO named project.pbxproj has no writer, so reading it would never end; link must skip it
// within the time limit and still find Koala in the real project, which names the same ID twice.
TEST_F(Link, AProjectFileThatNeverEndsIsPassedOver) {
    FakeService service;
    service.on("GET", "/v1/apps").json(200, twoApps);
    TempDir repo;
    gitInit(repo.path());
    repo.write("Koala/Koala.xcodeproj/project.pbxproj", project("com.example.koala", "com.example.koala"));
    fs::create_directories(repo.path() / "Tool" / "Tool.xcodeproj");
    ASSERT_EQ(::mkfifo((repo.path() / "Tool" / "Tool.xcodeproj" / "project.pbxproj").c_str(), 0644), 0);
    auto result = Run{"link"}.service(service).token("t").cwd(repo.path()).timeLimit(std::chrono::seconds(10)).go();
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(readFile(repo.path() / "morvu.json"), linkedKoala);
}

} // namespace
} // namespace AppsTests
