/*
 * End-to-end tests of the morvu config command: each one sets up a temporary folder, usually a
 * repo with morvu.json at its root, and runs the tool as a separate process with Run. Each run is
 * given its words and a working folder, and the test then checks the exit code, stdout, stderr and
 * the exact bytes of morvu.json. The tests cover showing the settings, setting screenshot-folders
 * from a sub-folder, refusing bad words, refusing a morvu.json that is not a plain readable file
 * or that links out of the repo, and a read-only file. For the read-only case, asOrdinaryUser
 * takes away root's powers over file modes so that the mode actually stops the write.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace ConfigTests {
namespace {

namespace fs = std::filesystem;
using morvu::test::FakeService;
using morvu::test::readFile;
using morvu::test::TempDir;

using Config = morvu::test::ToolTest;

// A repository linked at its root, with a sub-folder to run from.
struct LinkedRepo {
    TempDir repo;
    fs::path sub;
    explicit LinkedRepo(const std::string& link) {
        repo.write("morvu.json", link);
        // write returns the path of the file it wrote, and its parent is Sources/App, so commands
        // run two levels below morvu.json and must find it by looking upward.
        sub = repo.write("Sources/App/.keep", "").parent_path();
    }
    fs::path file() const { return repo.path() / "morvu.json"; }
};

TEST_F(Config, ShowIsTheDefault) {
    LinkedRepo linked(R"({"appId":1234567,"bundleId":"com.example.koala"})");
    // The folder ends flush with the widest line below it (47 characters) when there's room.
    const std::string folder = linked.repo.path().string();
    // With a folder of at most 34 characters, the gap makes the header exactly 47 wide: a
    // 20-character folder gets 17 spaces (10 + 17 + 20 = 47). A 40-character folder would
    // overflow, so it falls back to 3 spaces.
    const std::string gap(folder.size() + 10 + 3 <= 47 ? 47 - 10 - folder.size() : 3, ' ');
    // The file has no screenshotFolders, so the page shows names as the default, marked "(to start
    // with)".
    const std::string page = "morvu.json" + gap + folder +
                             "\n\napp                 1234567 (com.example.koala)\n"
                             "screenshot-folders  names (to start with)\n";
    // Bare config and config show must print the same page.
    for (auto words : {std::vector<std::string>{"config"}, std::vector<std::string>{"config", "show"}}) {
        auto result = Run(words).cwd(linked.sub).go();
        EXPECT_EQ(result.exit, 0) << result.err;
        EXPECT_EQ(result.out, page);
    }
    auto json = Run{"config", "show", "--json"}.cwd(linked.sub).go();
    // JSON output uses the "key": value form and includes the default names even though the file
    // lacks it.
    EXPECT_EQ(json.out, "{\n  \"appId\": 1234567,\n  \"bundleId\": \"com.example.koala\",\n  \"screenshotFolders\": \"names\"\n}\n");
    auto folders = Run{"config", "screenshot-folders"}.cwd(linked.sub).go();
    EXPECT_EQ(folders.out, "names\n");
    auto foldersJson = Run{"config", "screenshot-folders", "--json"}.cwd(linked.sub).go();
    EXPECT_EQ(foldersJson.out, "{\n  \"screenshotFolders\": \"names\"\n}\n");
}

TEST_F(Config, WithoutALinkFile) {
    TempDir folder;
    // Reading and setting fail alike, with exit 7, when no morvu.json is found.
    for (auto words : {std::vector<std::string>{"config"}, std::vector<std::string>{"config", "screenshot-folders", "ids"}}) {
        auto result = Run(words).cwd(folder.path()).go();
        EXPECT_EQ(result.exit, 7);
        EXPECT_EQ(result.err, "This repo has no morvu.json: morvu link writes it.\n");
    }
    // Neither run may create morvu.json or anything else.
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST_F(Config, SettingRewritesTheFoundFile) {
    LinkedRepo linked(R"({"appId":1234567,"bundleId":"com.example.koala","screenshotFolders":"IDS"})");
    // The word in capitals can't be read...
    auto show = Run{"config", "show"}.cwd(linked.sub).go();
    // A value in the file that can't be read gives exit 1, unlike exit 2 for bad command-line
    // words.
    EXPECT_EQ(show.exit, 1);
    EXPECT_EQ(show.err, "morvu.json's screenshotFolders is names (iPhone 6.9, to start with) or ids (Apple's placement "
                        "groups): morvu config screenshot-folders sets it.\n");
    // ...but setting the word repairs it, in the file where it was found.
    auto set = Run{"config", "screenshot-folders", "ids"}.cwd(linked.sub).go();
    EXPECT_EQ(set.exit, 0) << set.err;
    EXPECT_EQ(set.out, "✓ Set screenshot-folders to ids in " + linked.file().string() +
                           "\n  assets pull names a display's folder IPHONE_DYNAMIC_ISLAND_LARGE_PROFILE now,\n"
                           "  and renames the repo's other display folders to match.\n");
    // The file is rewritten whole in the tool's layout: keys in the same order, space-colon-space
    // separators and a trailing newline.
    EXPECT_EQ(readFile(linked.file()),
              "{\n  \"appId\" : 1234567,\n  \"bundleId\" : \"com.example.koala\",\n  \"screenshotFolders\" : \"ids\"\n}\n");
    // The write goes to the file that was found, not to the working folder.
    EXPECT_FALSE(fs::exists(linked.sub / "morvu.json"));

    // With --json, a set prints only the new setting, and the file still changes.
    auto names = Run{"config", "screenshot-folders", "names", "--json"}.cwd(linked.sub).go();
    EXPECT_EQ(names.out, "{\n  \"screenshotFolders\": \"names\"\n}\n");
    EXPECT_EQ(readFile(linked.file()),
              "{\n  \"appId\" : 1234567,\n  \"bundleId\" : \"com.example.koala\",\n  \"screenshotFolders\" : \"names\"\n}\n");
    auto page = Run{"config"}.cwd(linked.sub).go();
    // Once set explicitly, names shows without the "(to start with)" note.
    EXPECT_NE(page.out.find("\nscreenshot-folders  names\n"), std::string::npos) << page.out;
}

TEST_F(Config, SettingTakesExactlyTheTwoWords) {
    const std::string link = R"({"appId":1234567,"bundleId":"com.example.koala","screenshotFolders":"names"})";
    LinkedRepo linked(link);
    // The words' places in the set are no words, and the words are taken in their own letter case only.
    for (const char* word : {"1", "0", "IDS", "Names", ""}) {
        auto result = Run{"config", "screenshot-folders", word}.cwd(linked.sub).go();
        EXPECT_EQ(result.exit, 2) << word;
        EXPECT_EQ(result.out, "");
        // An empty argument is named as "an empty value" rather than by its own empty text.
        const std::string shown = *word == '\0' ? "an empty value" : word;
        // rfind at position 0 checks that err starts with this line; more text may follow it.
        EXPECT_EQ(result.err.rfind("naming: names or ids, not " + shown + "\n", 0), 0u) << result.err;
        // The file keeps its original compact bytes, so a refused word never causes a rewrite.
        EXPECT_EQ(readFile(linked.file()), link) << word;
    }
}

TEST_F(Config, ALinkFileThatIsNoPlainFileIsRefusedInWords) {
    TempDir repo;
    const auto file = repo.path() / "morvu.json";
    const std::string unreadable = file.string() + " isn't a morvu.json this CLI can read. Run morvu link again.\n";
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    // Each case makes morvu.json something other than a plain readable file: a folder, a link to
    // nothing, a FIFO, or valid JSON padded with 2 << 20 (2 MiB) spaces.
    const std::vector<Case> cases{
        {"a folder", [&] { fs::create_directory(file); }},
        {"a dead link", [&] { fs::create_symlink(repo.path() / "nowhere", file); }},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }},
        {"too large", [&] { repo.write("morvu.json", R"({"appId":1234567,"bundleId":"b"})" + std::string(2 << 20, ' ')); }},
    };
    for (const auto& c : cases) {
        // Clears the previous case's entry, which may be a folder, so make can create the next one
        // at the same path.
        fs::remove_all(file);
        c.make();
        for (auto words : {std::vector<std::string>{"config"}, std::vector<std::string>{"config", "screenshot-folders", "ids"}}) {
            // The limit turns a run that blocks, such as one opening the FIFO with no writer, into
            // timedOut instead of a hung test.
            auto result = Run(words).cwd(repo.path()).timeLimit(std::chrono::seconds(10)).go();
            EXPECT_FALSE(result.timedOut) << c.what;
            EXPECT_EQ(result.exit, 1) << c.what;
            EXPECT_EQ(result.err, unreadable) << c.what;
        }
    }
}

TEST_F(Config, SettingNeverWritesThroughALinkLeadingOutOfTheRepo) {
    TempDir repo, elsewhere;
    const std::string theirs = R"({"appId":1234567,"bundleId":"com.example.koala"})";
    auto outside = elsewhere.write("theirs.json", theirs);
    // An absolute link to a file in another temporary folder.
    fs::create_symlink(outside, repo.path() / "morvu.json");
    auto result = Run{"config", "screenshot-folders", "ids"}.cwd(repo.path()).go();
    EXPECT_EQ(result.exit, 1);
    EXPECT_EQ(result.err, (repo.path() / "morvu.json").string() + " is a link to outside the repository, so it isn't written.\n");
    EXPECT_EQ(readFile(outside), theirs);
    // Only theirs.json is left there, so no temporary or backup file was made beside the link's
    // target.
    EXPECT_EQ(morvu::test::entryNames(elsewhere.path()), std::vector<std::string>{"theirs.json"});
    EXPECT_TRUE(fs::is_symlink(repo.path() / "morvu.json"));

    // A link to the repo's own file is written through, and stays a link.
    auto own = repo.write("settings/morvu.json", theirs);
    fs::remove(repo.path() / "morvu.json");
    // The relative target resolves from the repo root, to a file inside the repo.
    fs::create_symlink("settings/morvu.json", repo.path() / "morvu.json");
    auto inside = Run{"config", "screenshot-folders", "ids"}.cwd(repo.path()).go();
    EXPECT_EQ(inside.exit, 0) << inside.err;
    // The link itself is not replaced by a regular file; the change lands in settings/morvu.json.
    EXPECT_TRUE(fs::is_symlink(repo.path() / "morvu.json"));
    EXPECT_EQ(readFile(own),
              "{\n  \"appId\" : 1234567,\n  \"bundleId\" : \"com.example.koala\",\n  \"screenshotFolders\" : \"ids\"\n}\n");
}

// The words run as an ordinary user would run them. Tests may run as root, whom no file mode
// stops: such a run gives up the rights that pass over file modes (through setpriv) and meets
// them as any owner of the files does.
struct AsOrdinaryUser {
    std::string program = "morvu";
    std::vector<std::string> words;
};

// For a non-root user, the words run as given. As root, setpriv removes dac_override,
// dac_read_search and fowner from the bounding set and clears the inheritable set, then runs
// MORVU_BINARY with the words. A 0444 file then refuses writes even to its root owner, and that
// owner can't change the mode in order to write.
AsOrdinaryUser asOrdinaryUser(std::vector<std::string> words) {
    if (::geteuid() != 0) return {"morvu", std::move(words)};
    std::vector<std::string> all{"--bounding-set=-dac_override,-dac_read_search,-fowner", "--inh-caps=-all",
                                 MORVU_BINARY};
    all.insert(all.end(), words.begin(), words.end());
    return {"/usr/bin/setpriv", std::move(all)};
}

// A morvu.json its owner made read-only is not replaced, by link or by config: the file system's
// reason, and the file as it was.
TEST_F(Config, AReadOnlyLinkFileIsNotReplaced) {
    FakeService service;
    service.on("GET", "/v1/apps").json(200, R"({"apps":[{"id":1234567,"name":"Koala Notes","bundleId":"com.example.koala",
        "appReview":[],"waitingRelease":[]}]})");
    const std::string link = R"({"appId":7654321,"bundleId":"com.example.harbor","screenshotFolders":"names"})";
    for (const auto& words : {std::vector<std::string>{"config", "screenshot-folders", "ids"},
                              std::vector<std::string>{"link", "1234567"}}) {
        SCOPED_TRACE(words.front());
        // A fresh repo on each pass, so the second command starts from the original file.
        LinkedRepo linked(link);
        fs::permissions(linked.file(), fs::perms(0444));
        const auto run = asOrdinaryUser(words);
        auto result = Run(run.words).program(run.program).service(service).token("t").cwd(linked.repo.path()).go();
        EXPECT_EQ(result.exit, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "Couldn't use " + linked.file().string() + ": Permission denied.\n");
        EXPECT_EQ(readFile(linked.file()), link);
        // The mode must be unchanged too, so the run did not loosen it in order to write.
        EXPECT_EQ(fs::status(linked.file()).permissions(), fs::perms(0444));
        // No temporary file was left beside morvu.json.
        EXPECT_EQ(morvu::test::entryNames(linked.repo.path()), (std::vector<std::string>{"Sources", "morvu.json"}));

        // Its owner lets it be written again: it is.
        fs::permissions(linked.file(), fs::perms(0644));
        auto written = Run(run.words).program(run.program).service(service).token("t").cwd(linked.repo.path()).go();
        EXPECT_EQ(written.exit, 0) << written.err;
        // Both commands change the file: link replaces appId 7654321 with 1234567, and config
        // changes names to ids.
        EXPECT_NE(readFile(linked.file()), link);
    }
}

TEST_F(Config, OnlyTheTwoWords) {
    LinkedRepo linked(R"({"appId":1234567,"bundleId":"com.example.koala"})");
    // Wrong case is refused with exit 2 even when the file has no screenshotFolders, and the file
    // is left as it was.
    auto result = Run{"config", "screenshot-folders", "Names"}.cwd(linked.sub).go();
    EXPECT_EQ(result.exit, 2);
    EXPECT_EQ(readFile(linked.file()), R"({"appId":1234567,"bundleId":"com.example.koala"})");
}

} // namespace
} // namespace ConfigTests
