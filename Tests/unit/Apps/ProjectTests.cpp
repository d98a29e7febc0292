/*
 * Checks how Project finds a project's root, finds and reads the morvu.json link file, and writes
 * that file back. Each test builds real folders in a temporary directory, making repositories and
 * worktrees by running git through posix_spawnp. It then calls Project::root, Project::link,
 * Project::write or Project::lockForChange and compares the paths, parsed links, file bytes or
 * thrown errors that come back. readFailure turns a failed read into its message, so tables of bad
 * contents can share one expected text. The lock test drives Clock::ManualTime and sums the pauses
 * it records.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fcntl.h>
#include <numeric>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/wait.h>

#include "MorvuCLI/Apps/Project.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Clock.h"
#include "support/Fixtures.h"

// Declared here so that git is spawned with this test process's own environment.
extern char** environ;

namespace ProjectTests {

namespace fs = std::filesystem;
using namespace morvu;

namespace {

// Runs git with the arguments (no shell) and fails the test unless it succeeds.
void git(std::vector<std::string> args) {
    // The -c options fix the author and the default branch, so commit and worktree work on a
    // machine with no git configuration of its own.
    std::vector<std::string> full{"git", "-c", "user.name=Test", "-c", "user.email=test@example.com",
                                  "-c", "init.defaultBranch=main"};
    full.insert(full.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The argv pointers point into the strings of full, so full must outlive the spawn; data()
    // gives the non-const char* that posix_spawnp takes.
    for (auto& a : full) argv.push_back(a.data());
    // Exec-style argument lists must end with a null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // git's stdout and stderr go to /dev/null to keep test output quiet; success is judged only by
    // the exit status.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawnp searches PATH for git; a non-zero rc means the child was never started.
    int rc = posix_spawnp(&pid, "git", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(rc, 0) << "git could not be started";
    int status = 0;
    // waitpid reaps the child. The check below needs both a normal exit and code zero, so a git
    // killed by a signal also counts as a failure.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "git " << args.front() << " failed";
}

fs::path makeRepo(const fs::path& where) {
    fs::create_directories(where);
    git({"init", "-q", where.string()});
    return where;
}

fs::path mkdirs(const fs::path& path) {
    fs::create_directories(path);
    return path;
}

// Expects link to throw a CLIError of kind failed and returns its description. If link returns
// instead, found or not, the "(no failure)" text can never equal the expected message, so the
// caller's comparison fails.
std::string readFailure(const fs::path& from) {
    try {
        Project::link(from);
    } catch (const CLIError& e) {
        EXPECT_EQ(e.kind(), CLIError::Kind::failed);
        return e.description();
    }
    return "(no failure)";
}

} // namespace

// root walks up from the given folder to the nearest folder that holds ".git".
TEST(ProjectRoot, TheNearestGitFolderOrFileAbove) {
    test::TempDir dir;
    auto repo = makeRepo(dir.path() / "repo");
    auto deep = mkdirs(repo / "a" / "b" / "c");
    EXPECT_EQ(Project::root(deep), repo);
    EXPECT_EQ(Project::root(repo), repo);
    // "." and ".." are resolved before the walk, and the root comes out in standard form.
    EXPECT_EQ(Project::root(deep / ".." / "." / "b"), repo);
    // A trailing slash must not change the answer.
    EXPECT_EQ(Project::root(fs::path(deep.string() + "/")), repo);

    // A worktree's ".git" is a file pointing at the main repository; it marks its own root.
    git({"-C", repo.string(), "commit", "-q", "--allow-empty", "-m", "start"});
    auto tree = dir.path() / "tree";
    git({"-C", repo.string(), "worktree", "add", "-q", tree.string()});
    // Confirms the worktree's ".git" is a file, so the file case really is exercised.
    ASSERT_TRUE(fs::is_regular_file(tree / ".git"));
    EXPECT_EQ(Project::root(mkdirs(tree / "Sources" / "App")), tree);
}

TEST(ProjectRoot, ANestedRepositoryWinsAndABrokenLinkDoesNotCount) {
    test::TempDir dir;
    auto outer = makeRepo(dir.path() / "outer");
    auto inner = makeRepo(outer / "vendor" / "inner");
    EXPECT_EQ(Project::root(mkdirs(inner / "src")), inner);

    auto linked = mkdirs(outer / "linked");
    // The link's target never exists, so this ".git" is skipped and the walk goes on up to outer.
    fs::create_symlink(dir.path() / "nowhere", linked / ".git");
    EXPECT_EQ(Project::root(mkdirs(linked / "x")), outer);
}

TEST(ProjectRoot, WithoutAnyRepositoryTheFolderAsGiven) {
    test::TempDir dir;
    // Nothing above a fresh temporary folder holds ".git"; the folder comes back unchanged,
    // not standardised.
    auto odd = mkdirs(dir.path() / "work" / "x") / ".." / ".";
    // Guards the premise: if the path were already in standard form, comparing it unchanged would
    // prove nothing.
    ASSERT_NE(odd, odd.lexically_normal());
    EXPECT_EQ(Project::root(odd), odd);
}

TEST(ProjectLinkFile, FoundFromDeepFoldersAndAboveTheRoot) {
    test::TempDir dir;
    auto home = dir.path() / "home";
    auto repo = makeRepo(home / "code" / "repo");
    auto deep = mkdirs(repo / "a" / "b" / "c");

    // No morvu.json exists yet in the temporary tree, so link gives an empty result.
    EXPECT_FALSE(Project::link(deep));

    // A link file above the repository (here in the home folder) is found when none is nearer.
    dir.write("home/morvu.json", R"({"appId": 1, "bundleId": "com.example.home"})");
    auto found = Project::link(deep);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->file, home / "morvu.json");
    EXPECT_EQ(found->link.bundleId, "com.example.home");

    // A file nearer the starting folder wins over the one in home.
    dir.write("home/code/repo/morvu.json", R"({"appId": 1234567, "bundleId": "com.example.repo"})");
    found = Project::link(deep);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->file, repo / "morvu.json");
    // A missing screenshotFolders key reads as nullopt.
    EXPECT_EQ(found->link, (ProjectLink{1234567, "com.example.repo", std::nullopt}));
}

TEST(ProjectLinkFile, ReadsTheSettingAndIgnoresOtherKeys) {
    test::TempDir dir;
    // Each case pairs file content with the expected folders setting and the expected answer of
    // assetFolderIDs.
    struct Case {
        const char* content;
        std::optional<std::string> folders;
        bool ids;
    };
    // Absent and null both read as nullopt, the unknown "team" key is ignored, and key order does
    // not matter.
    const Case cases[] = {
        {R"({"appId": 5, "bundleId": "b"})", std::nullopt, false},
        {R"({"appId": 5, "bundleId": "b", "screenshotFolders": null})", std::nullopt, false},
        {R"({"appId": 5, "bundleId": "b", "screenshotFolders": "names", "team": "X"})", "names", false},
        {R"({"screenshotFolders": "ids", "bundleId": "b", "appId": 5})", "ids", true},
    };
    for (const auto& c : cases) {
        dir.write("morvu.json", c.content);
        auto found = Project::link(dir.path());
        ASSERT_TRUE(found) << c.content;
        EXPECT_EQ(found->link, (ProjectLink{5, "b", c.folders})) << c.content;
        // assetFolderIDs is true only for the exact word "ids".
        EXPECT_EQ(found->link.assetFolderIDs(), c.ids) << c.content;
    }
}

TEST(ProjectLinkFile, AnyOtherFolderWordFailsOnlyWhenAsked) {
    // Case, a leading space and the empty string all fail, so the match is exact. The error comes
    // only when assetFolderIDs is called, not when the link is made.
    for (const char* word : {"IDS", "Names", " ids", ""}) {
        ProjectLink link{5, "b", std::string(word)};
        try {
            link.assetFolderIDs();
            ADD_FAILURE() << "accepted " << word;
        } catch (const CLIError& e) {
            EXPECT_EQ(e.kind(), CLIError::Kind::failed);
            EXPECT_EQ(e.description(), "morvu.json's screenshotFolders is names (iPhone 6.9, to start with) or ids "
                                       "(Apple's placement groups): morvu config screenshot-folders sets it.");
        }
    }
}

TEST(ProjectLinkFile, UnreadableFilesNameTheirPath) {
    test::TempDir dir;
    auto deep = mkdirs(dir.path() / "a" / "b");
    // The message names the file found above deep, not the folder the search started from.
    const std::string expected = (dir.path() / "morvu.json").string() +
                                 " isn't a morvu.json this CLI can read. Run morvu link again.";
    // Rejected: empty, not JSON, non-object tops, an appId that is a string, a fraction or 2^63
    // (one past the int64 maximum), a missing, null or non-string bundleId, a non-string
    // screenshotFolders, and a byte that is never valid UTF-8.
    const char* broken[] = {
        "",
        "not json",
        "[]",
        "null",
        R"({"appId": "123", "bundleId": "b"})",
        R"({"appId": 1.5, "bundleId": "b"})",
        R"({"appId": 9223372036854775808, "bundleId": "b"})",
        R"({"appId": 5})",
        R"({"appId": 5, "bundleId": null})",
        R"({"appId": 5, "bundleId": 7})",
        R"({"appId": 5, "bundleId": "b", "screenshotFolders": 1})",
        "{\"appId\": 5, \"bundleId\": \"\xff\"}",
    };
    for (const char* content : broken) {
        dir.write("morvu.json", content);
        EXPECT_EQ(readFailure(deep), expected) << content;
    }
    // A folder of that name is found, and cannot be read.
    fs::remove(dir.path() / "morvu.json");
    // A folder of the file's name still stops the search with this error instead of letting it
    // look further up.
    fs::create_directory(dir.path() / "morvu.json");
    EXPECT_EQ(readFailure(deep), expected);
}

TEST(ProjectLinkFile, OnlyARegularFileOfSensibleSizeIsRead) {
    test::TempDir dir;
    const auto file = dir.path() / "morvu.json";
    const std::string expected = file.string() + " isn't a morvu.json this CLI can read. Run morvu link again.";
    // A dead link is something of that name, as much as a folder is.
    fs::create_symlink(dir.path() / "nowhere", file);
    EXPECT_EQ(readFailure(dir.path()), expected) << "a dead link";
    fs::remove(file);
    // A FIFO would wait for a writer for ever, and a device would never end.
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    EXPECT_EQ(readFailure(dir.path()), expected) << "a FIFO";
    fs::remove(file);
    fs::create_symlink("/dev/zero", file);
    EXPECT_EQ(readFailure(dir.path()), expected) << "a device";
    fs::remove(file);
    // Valid JSON, padded far beyond any link file.
    dir.write("morvu.json", R"({"appId": 5, "bundleId": "b"})" + std::string((1u << 20), ' '));
    EXPECT_EQ(readFailure(dir.path()), expected) << "more than a MiB";
    fs::remove(file);

    // A link to a regular file is read as that file.
    dir.write("shared/link.json", R"({"appId": 5, "bundleId": "b"})");
    // The relative target resolves against the link's own folder; found->file stays the link's
    // path, not its target's.
    fs::create_symlink("shared/link.json", file);
    auto found = Project::link(dir.path());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->link, (ProjectLink{5, "b", std::nullopt}));
    EXPECT_EQ(found->file, file);
}

TEST(ProjectLinkFile, WrittenByteForByte) {
    test::TempDir dir;
    // The expected text fixes the format: two-space indent, " : " between key and value, a final
    // newline, and no key for a nullopt setting.
    auto file = Project::write(ProjectLink{123, "x", std::nullopt}, dir.path());
    EXPECT_EQ(file, dir.path() / "morvu.json");
    EXPECT_EQ(test::readFile(file), "{\n  \"appId\" : 123,\n  \"bundleId\" : \"x\"\n}\n");

    // The int64 minimum is written as -9223372036854775807 - 1 because 9223372036854775808 does
    // not fit in a long long before the minus applies. The quote is escaped, while ä and the slash
    // are written as they are.
    Project::write(ProjectLink{-9223372036854775807 - 1, "com.example/ä\"q", "ids"}, dir.path());
    EXPECT_EQ(test::readFile(file), "{\n"
                                    "  \"appId\" : -9223372036854775808,\n"
                                    "  \"bundleId\" : \"com.example/ä\\\"q\",\n"
                                    "  \"screenshotFolders\" : \"ids\"\n"
                                    "}\n");
    // What is written reads back as the same link.
    auto found = Project::link(dir.path());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->link, (ProjectLink{-9223372036854775807 - 1, "com.example/ä\"q", "ids"}));
}

TEST(ProjectLinkFile, RewritingDropsUnknownKeysAndWritesAtTheRoot) {
    test::TempDir dir;
    auto repo = makeRepo(dir.path() / "repo");
    auto sub = mkdirs(repo / "App" / "Views");
    dir.write("repo/morvu.json", R"({"appId": 1, "bundleId": "old", "team": "ABC", "screenshotFolders": "ids"})");

    auto root = Project::root(sub);
    // Reading through root finds the repository's file. Passing its assetFolders keeps the
    // setting, while "team" is dropped because write emits only known keys.
    auto carried = Project::link(root)->link.assetFolders;
    Project::write(ProjectLink{42, "com.example.new", carried}, root);
    EXPECT_EQ(test::readFile(repo / "morvu.json"),
              "{\n  \"appId\" : 42,\n  \"bundleId\" : \"com.example.new\",\n  \"screenshotFolders\" : \"ids\"\n}\n");
    // Nothing is written in the subfolder the search began from.
    EXPECT_FALSE(fs::exists(sub / "morvu.json"));
}

TEST(ProjectLinkFile, AWriteIntoAMissingFolderFailsWithTheSystemError) {
    test::TempDir dir;
    // A missing folder surfaces as std::filesystem's own error, not as a CLIError.
    EXPECT_THROW(Project::write(ProjectLink{1, "b", std::nullopt}, dir.path() / "gone"), fs::filesystem_error);
}

TEST(ProjectLinkFile, ALinkIsWrittenThroughOnlyToARegularFileInsideTheFolder) {
    test::TempDir dir;
    auto repo = dir.path() / "repo";
    auto outside = dir.write("elsewhere/victim.json", "theirs");
    fs::create_directories(repo / "config");
    ASSERT_EQ(::mkfifo((repo / "config" / "fifo").c_str(), 0644), 0);
    // Three link targets are refused: a file outside the repository, a FIFO inside it, and a
    // missing file inside it. Each must throw with path1 naming the link and leave the link in
    // place.
    for (const fs::path& target : {outside, fs::path("config/fifo"), fs::path("config/missing.json")}) {
        fs::remove(repo / "morvu.json");
        fs::create_symlink(target, repo / "morvu.json");
        try {
            Project::write(ProjectLink{1, "b", std::nullopt}, repo);
            ADD_FAILURE() << "written through a link to " << target;
        } catch (const fs::filesystem_error& e) {
            EXPECT_EQ(e.path1(), repo / "morvu.json") << target;
        }
        EXPECT_TRUE(fs::is_symlink(repo / "morvu.json")) << target;
    }
    EXPECT_EQ(test::readFile(outside), "theirs");
    EXPECT_FALSE(fs::exists(repo / "config" / "missing.json"));
    // config still holds only the FIFO, so a refused write leaves no stray file behind.
    EXPECT_EQ(test::entryNames(repo / "config"), std::vector<std::string>{"fifo"});

    // A link to the repository's own file is kept, and its file rewritten.
    dir.write("repo/config/link.json", "{}");
    fs::remove(repo / "morvu.json");
    fs::create_symlink("config/link.json", repo / "morvu.json");
    // A link to a regular file inside the repository is written through; write returns the link's
    // path, not its target's.
    EXPECT_EQ(Project::write(ProjectLink{1, "b", std::nullopt}, repo), repo / "morvu.json");
    EXPECT_TRUE(fs::is_symlink(repo / "morvu.json"));
    EXPECT_EQ(test::readFile(repo / "config" / "link.json"), "{\n  \"appId\" : 1,\n  \"bundleId\" : \"b\"\n}\n");
}

TEST(ProjectLinkFile, TheWriteWaitsForItsFolderOnlyWhatIsLeftOfTheChangesBound) {
    using namespace std::chrono_literals;
    test::TempDir dir;
    const auto file = dir.write("morvu.json", "{}");
    Clock::ManualTime manual;
    // lockForChange returns the held lock together with the deadline of the whole change; later
    // writes get that deadline.
    const auto lock = Project::lockForChange(file);
    ASSERT_EQ(lock.lock.state(), Files::FileLock::State::held);
    // The change took 9 of its 10 seconds so far; then another program holds the folder.
    manual.advance(9s);
    // A second open gives a separate open file description, and flock locks on separate
    // descriptions conflict even within one process, so write's own lock of the folder cannot be
    // taken.
    const int held = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // With 9 of the 10 seconds gone, write waits about the one second left, then throws. The sum
    // of the pauses must fall between 1 s and 1100 ms.
    EXPECT_THROW(Project::write(ProjectLink{1, "b", std::nullopt}, dir.path(), lock.deadline), CLIError);
    ::close(held);
    const auto pauses = manual.pauses();
    const auto waited = std::accumulate(pauses.begin(), pauses.end(), std::chrono::milliseconds(0));
    EXPECT_GE(waited, 1s);
    EXPECT_LE(waited, 1100ms);
    // The failed write leaves the old content untouched.
    EXPECT_EQ(test::readFile(file), "{}");
}

TEST(ProjectLinkFile, AFileThatCantBeLockedIsSaidToBeChangedWithoutALock) {
    test::TempDir dir;
    const auto file = dir.path() / "morvu.json";
    // A path with nothing there needs no lock, so there is no warning.
    EXPECT_EQ(Project::lockForChange(file).warning, std::nullopt) << "nothing there yet needs no lock";
    // A link to itself makes opening fail with ELOOP, and its system text appears in brackets in
    // the warning.
    fs::create_symlink("morvu.json", file);
    EXPECT_EQ(Project::lockForChange(file).warning,
              "! Couldn't lock " + file.string() +
                  " (Too many levels of symbolic links), so it's changed without a lock: a morvu link or config run "
                  "at the same time could undo this.");
}

} // namespace ProjectTests
