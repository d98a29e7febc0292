/*
 * Runs Metadata's git-backed queries against real throwaway repositories: when each metadata file
 * last changed, raw git output, and whether the demo password file is tracked. Repo creates an
 * isolated repository with the user's global and system git configuration switched off for its
 * lifetime, and commits with pinned committer and author times so results can be matched exactly.
 * Each test writes files, commits or runs git, then calls the Metadata function under test,
 * passing now as the moment given to any uncommitted change.
 */
#include <gtest/gtest.h>

#include "MorvuCLI/Core/Program.h"
#include "MorvuCLI/Listing/History.h"
#include "MorvuCLI/Listing/RepoListing.h"
#include "support/Fixtures.h"

namespace morvu::HistoryTests {

namespace fs = std::filesystem;
using test::ScopedEnv;
using test::TempDir;

namespace {

// Builds a Moment from whole seconds since the epoch.
Moment at(long long seconds) { return Moment(std::chrono::seconds(seconds)); }

const Moment now = at(1900000000);

// A real repository, with git kept away from the user's own configuration.
class Repo {
public:
    Repo() {
        // The branch is named with -b so a configured default branch name can't change the
        // repository.
        git({"init", "-q", "-b", "main"});
    }

    const fs::path& path() const { return dir_.path(); }
    void write(const std::string& relative, const std::string& content) const { dir_.write(relative, content); }

    // Runs git in the repository and fails the test unless it succeeds.
    void git(std::vector<std::string> args) const {
        // Identity and signing are set with -c on every call, since the global and system
        // configuration that would supply them is switched off.
        std::vector<std::string> full{"-C", dir_.path().string(), "-c", "user.name=Test", "-c",
                                      "user.email=test@example.com", "-c", "commit.gpgsign=false"};
        full.insert(full.end(), args.begin(), args.end());
        // ASSERT_TRUE here returns only from this helper, not from the calling test, so the test
        // goes on after a failed git call.
        ASSERT_TRUE(Program::output("git", full)) << "git " << args.front() << " failed";
    }

    // Stages everything and commits with the given committer time; the author time is a day
    // earlier, so a result that took it would show.
    void commit(long long committed, const std::string& message = "change") {
        // Both variables use git's "@seconds zone" form and are restored when commit returns; the
        // author's zone also differs, so a zone mix-up would show too.
        ScopedEnv committer("GIT_COMMITTER_DATE", "@" + std::to_string(committed) + " +0000");
        ScopedEnv author("GIT_AUTHOR_DATE", "@" + std::to_string(committed - 86400) + " +0200");
        git({"add", "-A"});
        git({"commit", "-q", "-m", message});
    }

private:
    // Declared before dir_, so these are set before the constructor runs git init and are restored
    // only after the directory is destroyed.
    ScopedEnv global_{"GIT_CONFIG_GLOBAL", "/dev/null"};
    ScopedEnv system_{"GIT_CONFIG_NOSYSTEM", "1"};
    TempDir dir_;
};

} // namespace

// Expected: en-US keeps its newest commit time, every kind of local change gets now, a deleted
// file still appears, and a rename keeps the old name at its commit time plus a separate "old ->
// new" key at now.
TEST(MetadataLastChanged, NewestCommitWinsAndLocalChangesAreNow) {
    Repo repo;
    repo.write("metadata/listing/en-US.json", "{\"name\":\"A\"}\n");
    repo.write("metadata/listing/de-DE.json", "{\"name\":\"A\"}\n");
    repo.write("metadata/listing/fr-FR.json", "{}\n");
    repo.write("metadata/listing/it.json", "{}\n");
    repo.write("metadata/listing/old.json", "{}\n");
    repo.write("README.md", "outside the listing\n");
    repo.commit(1700000000);
    repo.write("metadata/listing/en-US.json", "{\"name\":\"B\"}\n");
    repo.commit(1700003600);

    // Local changes: modified, staged, deleted, new in a new folder, renamed.
    repo.write("metadata/listing/de-DE.json", "{\"name\":\"C\"}\n");
    repo.write("metadata/listing/fr-FR.json", "{\"name\":\"staged\"}\n");
    repo.git({"add", "metadata/listing/fr-FR.json"});
    fs::remove(repo.path() / "metadata/listing/it.json");
    repo.write("metadata/releases/2.0/en-US.json", "{}\n");
    repo.git({"mv", "metadata/listing/old.json", "metadata/listing/new.json"});
    repo.write("README.md", "changed, but outside\n");

    // Only paths under the listed folders are reported, which is why README.md is absent despite
    // its local change.
    auto changed = Metadata::lastChanged({"metadata"}, repo.path(), now);
    ASSERT_TRUE(changed);
    EXPECT_EQ(*changed, (std::map<std::string, Moment>{
                            {"metadata/listing/en-US.json", at(1700003600)},
                            {"metadata/listing/de-DE.json", now},
                            {"metadata/listing/fr-FR.json", now},
                            {"metadata/listing/it.json", now},
                            {"metadata/listing/old.json", at(1700000000)},
                            {"metadata/listing/old.json -> metadata/listing/new.json", now},
                            {"metadata/releases/2.0/en-US.json", now},
                        }));
}

TEST(MetadataLastChanged, NamesAsGitPrintsThem) {
    Repo repo;
    repo.write("fastlane/metadata/fr-FR/café.txt", "x\n");
    repo.write("fastlane/metadata/fr-FR/say \"hi\".txt", "x\n");
    repo.commit(1700000000);
    // Map keys are the names as git prints them, not decoded paths.
    auto changed = Metadata::lastChanged({"fastlane/metadata"}, repo.path(), now);
    ASSERT_TRUE(changed);
    // Letters beyond ASCII come unescaped; a double quote makes git quote the whole name.
    EXPECT_EQ(*changed, (std::map<std::string, Moment>{
                            {"fastlane/metadata/fr-FR/café.txt", at(1700000000)},
                            {"\"fastlane/metadata/fr-FR/say \\\"hi\\\".txt\"", at(1700000000)},
                        }));
}

// Four cases: commits that touch nothing under metadata give an empty map, while no commits yet,
// no repository, and no git on PATH each give nullopt.
TEST(MetadataLastChanged, EmptyHistoryAndNoHistory) {
    {
        Repo repo;
        repo.write("README.md", "x\n");
        repo.commit(1700000000);
        auto changed = Metadata::lastChanged({"metadata"}, repo.path(), now);
        ASSERT_TRUE(changed);
        EXPECT_TRUE(changed->empty());
    }
    {
        Repo fresh; // no commit yet: log fails
        fresh.write("metadata/listing/en-US.json", "{}\n");
        EXPECT_FALSE(Metadata::lastChanged({"metadata"}, fresh.path(), now));
    }
    {
        TempDir plain; // no repository at all
        plain.write("metadata/listing/en-US.json", "{}\n");
        // Stops git searching upward past the temp directory, so an enclosing repository can't be
        // found instead.
        ScopedEnv ceiling("GIT_CEILING_DIRECTORIES", plain.path().parent_path().string());
        EXPECT_FALSE(Metadata::lastChanged({"metadata"}, plain.path(), now));
        EXPECT_FALSE(Metadata::git({"status"}, plain.path()));
    }
    {
        Repo repo;
        repo.write("metadata/app.json", "{}\n");
        repo.commit(1700000000);
        // With git unable to start, the result is nullopt rather than a thrown error.
        ScopedEnv path("PATH", "/nonexistent");
        EXPECT_FALSE(Metadata::lastChanged({"metadata"}, repo.path(), now));
    }
}

// The repository's own core.fsmonitor points at a script that would create a marker; the change
// must still be seen and the marker must stay absent.
TEST(MetadataGit, TheRepositorysOwnFsmonitorHookNeverRuns) {
    Repo repo;
    repo.write("metadata/app.json", "{}\n");
    repo.commit(1700000000);
    const fs::path marker = repo.path() / "hook-ran";
    repo.write("hook.sh", "#!/bin/sh\ntouch '" + marker.string() + "'\n");
    // Making the script executable ensures the marker's absence isn't just because the hook
    // couldn't run.
    fs::permissions(repo.path() / "hook.sh", fs::perms::owner_all);
    repo.git({"config", "core.fsmonitor", (repo.path() / "hook.sh").string()});
    repo.write("metadata/app.json", "{\"copyright\":\"x\"}\n");

    auto changed = Metadata::lastChanged({"metadata"}, repo.path(), now);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->at("metadata/app.json"), now);
    EXPECT_FALSE(fs::exists(marker));
}

// git gives stdout on success and nullopt when git exits with failure; --error-unmatch makes
// ls-files fail for a path git doesn't track.
TEST(MetadataGit, GivesTheOutputOrNothing) {
    Repo repo;
    repo.write("a.txt", "x\n");
    repo.commit(1700000000);
    EXPECT_EQ(Metadata::git({"ls-files"}, repo.path()), "a.txt\n");
    EXPECT_FALSE(Metadata::git({"ls-files", "--error-unmatch", "--", "missing.txt"}, repo.path()));
    EXPECT_EQ(Metadata::git({"ls-files", "--error-unmatch", "--", "a.txt"}, repo.path()), "a.txt\n");
}

// Only a committed file counts: one that .gitignore excludes and one never added both give
// nullopt, as does a listing read with no password file.
TEST(MetadataTrackedPasswordFile, OnlyAFileGitTracks) {
    Repo repo;
    repo.write(".gitignore", "metadata/releases/1.0/review.json\n");
    repo.write("metadata/review.json", R"({"demoAccountPassword":"tracked"})");
    repo.commit(1700000000);
    repo.write("metadata/releases/1.0/review.json", R"({"demoAccountPassword":"ignored"})");
    repo.write("metadata/releases/2.0/review.json", R"({"demoAccountPassword":"untracked"})");

    // The variable is set, yet the tracked file is still reported, so the check rests on the file
    // alone.
    ScopedEnv variable("MORVU_REVIEW_DEMO_PASSWORD", "from the environment");
    auto tracked = [&](const std::optional<std::string>& version) {
        auto listing = Metadata::read(MetadataLayout::morvu, repo.path(), version, std::nullopt);
        return Metadata::trackedPasswordFile(listing, repo.path());
    };
    EXPECT_EQ(tracked(std::nullopt), "metadata/review.json");
    EXPECT_FALSE(tracked("1.0"));
    EXPECT_FALSE(tracked("2.0"));
    EXPECT_FALSE(Metadata::trackedPasswordFile(RepoListing(MetadataLayout::morvu), repo.path()));
}

} // namespace morvu::HistoryTests
