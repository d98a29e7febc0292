/*
 * Tests for the file layer: atomic writes that go through a temporary file in the target's folder
 * and then a rename, reads with a byte cap, writes confined to a repository root, temporary
 * folders, and checks on path segments. `writeAtomically` takes a privacy (usual or owner-only)
 * and a policy for an existing entry (replace or refuse). Failures come as `WriteError` with the
 * step that failed, or as `fs::filesystem_error`. The repository checks (`wayOut`,
 * `judgeInRepository`, `refuseLinkOut`, `writeInRepository`) resolve links against the root before
 * anything is written. The fixtures give a scratch folder (`TempDir`), scoped umask and
 * environment changes, and readers for a file's mode and a folder's sorted entry names.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "MorvuCLI/Core/Files.h"
#include "support/Fixtures.h"

namespace FilesTests {

namespace fs = std::filesystem;
using namespace morvu;
using test::entryNames;
using test::fileMode;
using Umask = test::ScopedUmask;

// A new file gets 0666 less the umask: 022 gives 0644 and 077 gives 0600. Each mask lives only in
// its own block, so each write sees only its own.
TEST(FilesWrite, NewFileGetsTheUsualModeLessTheUmask) {
    test::TempDir dir;
    {
        Umask mask(022);
        Files::writeAtomically(dir.path() / "a.json", "one");
    }
    {
        Umask mask(077);
        Files::writeAtomically(dir.path() / "b.json", "two");
    }
    EXPECT_EQ(test::readFile(dir.path() / "a.json"), "one");
    EXPECT_EQ(fileMode(dir.path() / "a.json"), 0644u);
    EXPECT_EQ(fileMode(dir.path() / "b.json"), 0600u);
    // Exactly the two names are listed, which shows each write's temporary file was renamed into
    // place and not left beside it.
    EXPECT_EQ(entryNames(dir.path()), (std::vector<std::string>{"a.json", "b.json"})) << "no temporary file is left";
}

// The existing mode 0640 is kept although the umask alone would give 0644. The shorter new content
// must not leave the old file's tail behind.
TEST(FilesWrite, WritingOverKeepsTheModeAndReplacesEveryByte) {
    test::TempDir dir;
    auto file = dir.write("morvu.json", "a much longer old content than the new one\n");
    fs::permissions(file, fs::perms(0640));
    Umask mask(022);
    Files::writeAtomically(file, "new");
    EXPECT_EQ(test::readFile(file), "new");
    EXPECT_EQ(fileMode(file), 0640u);
    EXPECT_EQ(entryNames(dir.path()), std::vector<std::string>{"morvu.json"});
}

TEST(FilesWrite, EmptyContentAndBinaryBytesArriveWhole) {
    test::TempDir dir;
    Files::writeAtomically(dir.path() / "empty", "");
    EXPECT_EQ(fs::file_size(dir.path() / "empty"), 0u);
    // The explicit length 4 is needed: built from a bare char pointer, the string would stop at
    // the NUL.
    std::string bytes("a\0b\xff", 4);
    Files::writeAtomically(dir.path() / "binary", bytes);
    EXPECT_EQ(test::readFile(dir.path() / "binary"), bytes);
}

// A failure names the target path in `path1`, not the temporary file's.
TEST(FilesWrite, FailuresThrowTheSystemErrorAndLeaveNothingBehind) {
    test::TempDir dir;
    // No such folder.
    try {
        Files::writeAtomically(dir.path() / "missing" / "x.json", "x");
        FAIL() << "expected a failure";
    } catch (const fs::filesystem_error& e) {
        EXPECT_EQ(e.code(), std::errc::no_such_file_or_directory);
        EXPECT_EQ(e.path1(), dir.path() / "missing" / "x.json");
    }
    // A folder stands where the file should go: the rename fails after the temporary file was
    // written, and the temporary file must go again.
    fs::create_directory(dir.path() / "taken");
    dir.write("taken/inside", "keep");
    // Renaming over a non-empty folder fails. The listing and the folder's content are unchanged
    // afterwards, so the temporary file was removed on this failure path too.
    EXPECT_THROW(Files::writeAtomically(dir.path() / "taken", "x"), fs::filesystem_error);
    EXPECT_EQ(entryNames(dir.path()), std::vector<std::string>{"taken"});
    EXPECT_EQ(test::readFile(dir.path() / "taken" / "inside"), "keep");
}

// With the usual privacy, a link at the path stays a link and the regular file it names gets the
// new content.
TEST(FilesWrite, ALinkIsWrittenThroughToItsFile) {
    test::TempDir dir;
    auto real = dir.write("real/morvu.json", "old");
    fs::create_directory(dir.path() / "repo");
    fs::create_symlink(real, dir.path() / "repo" / "morvu.json");
    Files::writeAtomically(dir.path() / "repo" / "morvu.json", "new");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "repo" / "morvu.json"));
    EXPECT_EQ(test::readFile(real), "new");
    EXPECT_EQ(entryNames(dir.path() / "repo"), std::vector<std::string>{"morvu.json"});
}

// Owner-only gives 0600 even with a zero umask, and narrows an existing 0644 file to 0600 rather
// than keeping its mode.
TEST(FilesWritePrivately, OwnerOnlyWhateverTheUmaskAndWhateverWasThere) {
    test::TempDir dir;
    auto old = dir.write("token", "an old token, longer than the new one");
    fs::permissions(old, fs::perms(0644));
    Umask mask(0);
    Files::writeAtomically(dir.path() / "new", "t1", Files::Privacy::ownerOnly);
    Files::writeAtomically(old, "t2", Files::Privacy::ownerOnly);
    EXPECT_EQ(fileMode(dir.path() / "new"), 0600u);
    EXPECT_EQ(fileMode(old), 0600u) << "a private file never keeps a wider mode";
    EXPECT_EQ(test::readFile(old), "t2");
    EXPECT_EQ(entryNames(dir.path()), (std::vector<std::string>{"new", "token"}));
}

// Owner-only never follows a link. Both a link to a file and a link to nothing are replaced by a
// private regular file, and nothing is written or made where they pointed.
TEST(FilesWritePrivately, ALinkAtThePathIsReplacedNotFollowed) {
    test::TempDir dir, elsewhere;
    auto theirs = elsewhere.write("theirs", "keep");
    fs::permissions(theirs, fs::perms(0644));
    fs::create_symlink(theirs, dir.path() / "link");
    fs::create_symlink(elsewhere.path() / "made-through-link", dir.path() / "dangling");
    for (const char* name : {"link", "dangling"}) {
        Files::writeAtomically(dir.path() / name, "secret", Files::Privacy::ownerOnly);
        EXPECT_FALSE(fs::is_symlink(fs::symlink_status(dir.path() / name))) << name;
        EXPECT_EQ(test::readFile(dir.path() / name), "secret") << name;
        EXPECT_EQ(fileMode(dir.path() / name), 0600u) << name;
    }
    EXPECT_EQ(test::readFile(theirs), "keep");
    EXPECT_EQ(fileMode(theirs), 0644u);
    EXPECT_EQ(entryNames(elsewhere.path()), std::vector<std::string>{"theirs"});
}

// With `Existing::refuse`, any entry at the path counts as taken: a file, a folder, a link, even a
// link to nothing. The refusal comes at the `place` step, after the temporary file was already
// written.
TEST(FilesWritePrivately, RefusingLeavesWhateverIsThereAndNoTemporaryFile) {
    test::TempDir dir;
    auto taken = dir.write("taken", "keep");
    fs::create_directory(dir.path() / "folder");
    fs::create_symlink(taken, dir.path() / "link");
    fs::create_symlink(dir.path() / "missing", dir.path() / "dangling");
    const std::vector<std::string> before = entryNames(dir.path());
    for (const char* name : {"taken", "folder", "link", "dangling"}) {
        try {
            Files::writeAtomically(dir.path() / name, "new", Files::Privacy::ownerOnly, Files::Existing::refuse);
            ADD_FAILURE() << name << " was written over";
        } catch (const Files::WriteError& e) {
            EXPECT_EQ(e.code(), std::errc::file_exists) << name;
            EXPECT_EQ(e.step(), Files::WriteStep::place) << name;
            EXPECT_EQ(e.path1(), dir.path() / name);
        }
    }
    EXPECT_EQ(entryNames(dir.path()), before) << "the written temporary file is gone again";
    EXPECT_EQ(test::readFile(taken), "keep");
    EXPECT_FALSE(fs::exists(dir.path() / "missing")) << "the dangling link was not followed";

    // Refusing applies only to a taken path; a free one is written with the owner-only mode.
    Files::writeAtomically(dir.path() / "free", "new", Files::Privacy::ownerOnly, Files::Existing::refuse);
    EXPECT_EQ(test::readFile(dir.path() / "free"), "new");
    EXPECT_EQ(fileMode(dir.path() / "free"), 0600u);
}

// The old file is 0600 and the umask would allow 0644, so the temporary file must start no wider
// than the file it replaces, not at the umask's mode.
TEST(FilesWrite, AFileWrittenOverIsNeverMoreOpenThanItWas) {
    // A watcher catches the temporary file the moment it is made and looks at its mode while a
    // large content is still being written into it.
    test::TempDir dir;
    auto file = dir.write("secret.json", "old");
    fs::permissions(file, fs::perms(0600));
    Umask mask(022);
    int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, dir.path().c_str(), IN_CREATE), 0);
    std::atomic<unsigned> widest{0};
    std::thread watcher([&] {
        // The buffer is read back as an `inotify_event`, so it must have that type's alignment.
        alignas(inotify_event) char buffer[4096];
        pollfd ready{watch, POLLIN, 0};
        // The 10-second poll timeout lets the thread give up instead of hanging. `widest` then
        // stays 0 and the first expectation reports it.
        if (::poll(&ready, 1, 10000) <= 0) return;
        ssize_t got = ::read(watch, buffer, sizeof buffer);
        if (got <= 0) return;
        const auto* event = reinterpret_cast<const inotify_event*>(buffer);
        struct stat info {};
        // Only the first create event is read; during this write the only entry made in the folder
        // is the temporary file. Masking with 0777 drops the file-type bits.
        if (event->len > 0 && ::stat((dir.path() / event->name).c_str(), &info) == 0) widest = info.st_mode & 0777;
    });
    // 64 << 20 is 67,108,864 bytes, so the write lasts long enough for the watcher to stat the
    // file mid-write.
    Files::writeAtomically(file, std::string(64 << 20, 'x'));
    watcher.join();
    ::close(watch);
    EXPECT_NE(widest.load(), 0u) << "the watcher saw no temporary file";
    EXPECT_EQ(widest.load() & 077, 0u) << "the temporary file was readable by others: " << std::oct << widest.load();
    EXPECT_EQ(fileMode(file), 0600u);
}

// With the usual privacy, a link is followed only to a regular file. A link to a fifo or a folder
// is refused at the `target` step, and what it points at is left as it was.
TEST(FilesWrite, ALinkIsFollowedOnlyToARegularFile) {
    test::TempDir dir;
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0644), 0);
    fs::create_symlink(dir.path() / "fifo", dir.path() / "to-fifo");
    // This link is made before its folder exists, so it starts out dangling; the folder is made on
    // the next line.
    fs::create_symlink(dir.path() / "folder", dir.path() / "to-folder");
    fs::create_directory(dir.path() / "folder");
    for (const char* name : {"to-fifo", "to-folder"}) {
        try {
            Files::writeAtomically(dir.path() / name, "new");
            ADD_FAILURE() << name << " was written";
        } catch (const Files::WriteError& e) {
            EXPECT_EQ(e.step(), Files::WriteStep::target) << name;
            EXPECT_EQ(e.path1(), dir.path() / name);
        }
    }
    struct stat info {};
    ASSERT_EQ(::lstat((dir.path() / "fifo").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "what the link pointed at was replaced";
    EXPECT_TRUE(fs::is_empty(dir.path() / "folder"));
    EXPECT_EQ(entryNames(dir.path()), (std::vector<std::string>{"fifo", "folder", "to-fifo", "to-folder"}));
}

// A file size limit makes every write past it fail (EFBIG, with the signal ignored), as a full
// disk does.
class FileSizeLimit {
public:
    // `SIGXFSZ` is ignored so that writing past the limit fails with EFBIG instead of ending the
    // process. The old handler and limit are saved first, and only the soft limit changes.
    explicit FileSizeLimit(rlim_t bytes) : oldSignal_(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limited = old_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // The limit and the handler are restored in the reverse order from the constructor.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }
    // Copies are deleted so that no second object restores the saved limit and handler again.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldSignal_)(int);
};

// The limit is 8 bytes and "more than eight bytes" is 21, so every mix of refuse/replace and both
// privacies fails at the `fill` step with `file_too_large`.
TEST(FilesWrite, AWriteThatRunsOutOfRoomLeavesNothingAndTheOldFileWhole) {
    test::TempDir dir;
    auto old = dir.write("token", "old");
    for (auto existing : {Files::Existing::refuse, Files::Existing::replace}) {
        for (auto privacy : {Files::Privacy::usual, Files::Privacy::ownerOnly}) {
            // The limit object lives inside the loop body, so it is restored between iterations.
            FileSizeLimit full(8);
            // Refusing is tried on a fresh name, since `token` already exists and would be refused
            // at `place` before any filling.
            auto path = existing == Files::Existing::refuse ? dir.path() / "new" : old;
            try {
                Files::writeAtomically(path, "more than eight bytes", privacy, existing);
                ADD_FAILURE() << "written in spite of the limit";
            } catch (const Files::WriteError& e) {
                EXPECT_EQ(e.step(), Files::WriteStep::fill);
                EXPECT_EQ(e.code(), std::errc::file_too_large);
            }
        }
    }
    // A copy streamed in from another file fails the same way.
    {
        test::TempDir elsewhere;
        const auto from = elsewhere.write("download", std::string(200'000, 'x'));
        // The 200,000-byte source is twice the 100,000-byte limit, so the streamed copy fails
        // while filling, like a plain write.
        FileSizeLimit full(100'000);
        try {
            Files::copyInRepository(dir.path(), from, old);
            ADD_FAILURE() << "copied in spite of the limit";
        } catch (const Files::WriteError& e) {
            EXPECT_EQ(e.step(), Files::WriteStep::fill);
            EXPECT_EQ(e.code(), std::errc::file_too_large);
        }
    }
    // Only `token` remains: neither the refused `new` nor any temporary file was left.
    EXPECT_EQ(entryNames(dir.path()), std::vector<std::string>{"token"}) << "no new file and no temporary file";
    EXPECT_EQ(test::readFile(old), "old");
    // Once there is room, the refused path is free: nothing half-written stands in the way.
    Files::writeAtomically(dir.path() / "new", "more than eight bytes", Files::Privacy::ownerOnly, Files::Existing::refuse);
    EXPECT_EQ(test::readFile(dir.path() / "new"), "more than eight bytes");
}

// Where writeInRepository refused to write, or nothing when it wrote.
std::optional<Files::WriteStep> repositoryRefusal(const fs::path& root, const fs::path& path) {
    // Also checks that `path1` is the path given. Any error type other than `WriteError` goes on
    // up to the test.
    try {
        Files::writeInRepository(root, path, "new");
    } catch (const Files::WriteError& e) {
        EXPECT_EQ(e.path1(), path);
        return e.step();
    }
    return std::nullopt;
}

// Inside the root, a link to a regular file is written through and the target keeps its mode 0640.
// A new file in an existing subfolder and a plain file are both written.
TEST(FilesWriteInRepository, PlainFilesAndLinksToRegularFilesInside) {
    test::TempDir dir;
    auto repo = dir.path() / "repo";
    auto real = dir.write("repo/settings/real.json", "old");
    fs::permissions(real, fs::perms(0640));
    fs::create_symlink("settings/real.json", repo / "morvu.json");
    fs::create_directory(repo / "metadata");

    EXPECT_EQ(repositoryRefusal(repo, repo / "morvu.json"), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(repo / "morvu.json")) << "the link stays; its file inside the repository is written";
    EXPECT_EQ(test::readFile(real), "new");
    EXPECT_EQ(fileMode(real), 0640u);

    EXPECT_EQ(repositoryRefusal(repo, repo / "metadata" / "new.txt"), std::nullopt);
    EXPECT_EQ(test::readFile(repo / "metadata" / "new.txt"), "new");
    dir.write("repo/plain.txt", "old");
    EXPECT_EQ(repositoryRefusal(repo, repo / "plain.txt"), std::nullopt);
    EXPECT_EQ(test::readFile(repo / "plain.txt"), "new");

    // The root itself may be reached through a link (a temporary folder often is).
    fs::create_symlink(repo, dir.path() / "via");
    // `via` is a link to `repo`, and a write under it is still judged to be inside.
    EXPECT_EQ(repositoryRefusal(dir.path() / "via", dir.path() / "via" / "morvu.json"), std::nullopt);
    // `morvu.json` is listed once: writing through `via` replaced the link's target and added
    // nothing beside it.
    EXPECT_EQ(entryNames(repo), (std::vector<std::string>{"metadata", "morvu.json", "plain.txt", "settings"}));
}

// Every way a path can end outside the root, or at something other than a regular file, is refused
// at the `target` step, and nothing anywhere changes.
TEST(FilesWriteInRepository, NothingOutsideTheRepositoryAndNoSpecialFileIsWritten) {
    test::TempDir dir;
    auto repo = dir.path() / "repo";
    fs::create_directories(repo / "inside");
    auto outside = dir.write("outside/victim.json", "theirs");
    ASSERT_EQ(::mkfifo((repo / "inside" / "fifo").c_str(), 0644), 0);
    fs::create_symlink(outside, repo / "to-outside");
    fs::create_symlink("../outside/victim.json", repo / "relative-outside");
    fs::create_symlink("inside/fifo", repo / "to-fifo");
    fs::create_symlink("inside", repo / "to-folder");
    fs::create_symlink("inside/missing.json", repo / "dead");
    fs::create_symlink(dir.path() / "outside", repo / "linked-folder");
    // A link to a link that leads out is refused like the direct one.
    fs::create_symlink(repo / "to-outside", repo / "chain");
    const auto before = entryNames(repo);

    for (const char* name : {"to-outside", "relative-outside", "to-fifo", "to-folder", "dead", "chain"})
        EXPECT_EQ(repositoryRefusal(repo, repo / name), Files::WriteStep::target) << name;
    // A folder of the path that leads out of the repository counts as much as the file.
    EXPECT_EQ(repositoryRefusal(repo, repo / "linked-folder" / "victim.json"), Files::WriteStep::target);
    // A new file under a folder link that leads out is refused, even though nothing exists there
    // yet.
    EXPECT_EQ(repositoryRefusal(repo, repo / "linked-folder" / "new.json"), Files::WriteStep::target);
    // A path outside with no link involved is refused as well; so is one that climbs out with
    // "..".
    EXPECT_EQ(repositoryRefusal(repo, dir.path() / "outside" / "victim.json"), Files::WriteStep::target);
    EXPECT_EQ(repositoryRefusal(repo, repo / ".." / "outside" / "victim.json"), Files::WriteStep::target);

    EXPECT_EQ(test::readFile(outside), "theirs");
    EXPECT_EQ(entryNames(dir.path() / "outside"), std::vector<std::string>{"victim.json"});
    EXPECT_EQ(entryNames(repo), before);
    struct stat info {};
    ASSERT_EQ(::lstat((repo / "inside" / "fifo").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "a special file is never replaced by a regular one";
    EXPECT_EQ(entryNames(repo / "inside"), std::vector<std::string>{"fifo"});
}

// `wayOut` gives the first part of the path, as written, whose resolution leaves the root, or
// nullopt. For example, `relative-folder/x/y` names `relative-folder`. A link to nothing or a link
// to itself counts, and a path outside with no link is named whole.
TEST(FilesWayOut, NamesTheFirstLinkLeadingOutAndJudgesWritesAsTheWriterWould) {
    test::TempDir dir;
    auto repo = dir.path() / "repo";
    fs::create_directories(repo / "inside" / "deeper");
    auto outside = dir.write("outside/victim.json", "theirs");
    dir.write("repo/inside/plain.json", "ours");
    fs::create_symlink(dir.path() / "outside", repo / "linked-folder");
    fs::create_symlink("../outside", repo / "inside" / "relative-folder");
    // `sideways` points to `deeper` inside the root, so paths through it stay inside even where
    // `new/more` don't exist.
    fs::create_symlink("deeper", repo / "inside" / "sideways");
    fs::create_symlink(outside, repo / "to-outside");
    fs::create_symlink("inside/missing", repo / "dead");
    fs::create_symlink("loop", repo / "loop");
    fs::create_symlink("inside/deeper", repo / "to-folder");
    fs::create_symlink(repo, dir.path() / "via");
    const auto before = entryNames(repo);

    struct Case {
        fs::path path;
        std::optional<fs::path> out;
    };
    for (const auto& c : std::vector<Case>{
             {repo, std::nullopt},
             {repo / "inside" / "plain.json", std::nullopt},
             {repo / "inside" / "sideways" / "new" / "more", std::nullopt},
             {repo / "not-yet" / "made", std::nullopt},
             {repo / "linked-folder", repo / "linked-folder"},
             {repo / "linked-folder" / "victim.json", repo / "linked-folder"},
             {repo / "inside" / "relative-folder" / "x" / "y", repo / "inside" / "relative-folder"},
             {repo / "to-outside", repo / "to-outside"},
             {repo / "dead", repo / "dead"},
             {repo / "loop", repo / "loop"},
             {repo / ".." / "outside", repo / ".." / "outside"},
             {dir.path() / "outside" / "victim.json", dir.path() / "outside" / "victim.json"},
         })
        EXPECT_EQ(Files::wayOut(repo, c.path), c.out) << c.path;
    // The root itself may be reached through a link.
    EXPECT_EQ(Files::wayOut(dir.path() / "via", dir.path() / "via" / "inside" / "plain.json"), std::nullopt);

    // Mirrors `repositoryRefusal`, for the check alone without a write.
    auto judged = [&](const fs::path& path) -> std::optional<Files::WriteStep> {
        try {
            Files::judgeInRepository(repo, path);
        } catch (const Files::WriteError& e) {
            EXPECT_EQ(e.path1(), path);
            return e.step();
        }
        return std::nullopt;
    };
    for (auto path : {repo / "inside" / "plain.json", repo / "inside" / "sideways" / "new.json",
                      repo / "not-yet" / "made.json"})
        EXPECT_EQ(judged(path), std::nullopt) << path;
    // Judging follows the writer's rules, not only `wayOut`'s. A link to nothing and a link to a
    // folder inside are refused, though neither leads out.
    for (auto path : {repo / "to-outside", repo / "linked-folder" / "new.json", repo / "dead", repo / "to-folder"})
        EXPECT_EQ(judged(path), Files::WriteStep::target) << path;
    // Judging is side-effect free: no file, and no folder for the missing `not-yet`.
    EXPECT_EQ(entryNames(repo), before) << "judging writes nothing";
    EXPECT_FALSE(fs::exists(repo / "not-yet")) << "nor makes a folder";
    EXPECT_EQ(entryNames(dir.path() / "outside"), std::vector<std::string>{"victim.json"});
    EXPECT_EQ(test::readFile(outside), "theirs");
}

// `refuseLinkOut` throws `CLIError` for a link leading out, or for one to something missing,
// naming the missing path under the canonical root. A loop comes as the system's
// `filesystem_error`. An empty message means the case must not throw.
TEST(FilesRefuseLinkOut, ALinkLeadingOutIsRefusedAndOneToNothingInsideIsNamedForWhatItIs) {
    test::TempDir dir;
    const auto repo = dir.path() / "repo";
    fs::create_directories(repo / "inside");
    dir.write("outside/theirs.json", "theirs");
    // The message names the resolved path, and the scratch root may itself be reached through a
    // link, so the expected text is built from the canonical root.
    const auto real = fs::canonical(repo);
    const auto file = repo / "morvu.json";
    struct Case {
        std::string what;
        std::function<void()> make;
        std::string message; // "": not refused
    };
    const std::string out = file.string() + " is a link to outside the repository, so it isn't written.";
    const std::string loop = "Couldn't use " + file.string() + ": Too many levels of symbolic links.";
    // The missing target is named as it resolves inside the root. For example, `../nothing.json`
    // from `inside/next` becomes `<real>/nothing.json`.
    const auto nothing = [&](const fs::path& missing) {
        return file.string() + " is a link to " + (real / missing).string() + ", which isn't there, so it isn't written.";
    };
    const std::vector<Case> cases{
        {"a plain file", [&] { dir.write("repo/morvu.json", "{}"); }, ""},
        {"nothing there", [] {}, ""},
        {"a link to a file inside",
         [&] {
             dir.write("repo/inside/x.json", "");
             // The ".." climbs back through an existing folder and stays inside, so this link is
             // accepted.
             fs::create_symlink("inside/../inside/x.json", file);
         },
         ""},
        {"a link to nothing", [&] { fs::create_symlink("nothing.json", file); }, nothing("nothing.json")},
        {"a link to nothing, written in full", [&] { fs::create_symlink(repo / "inside" / "gone.json", file); },
         nothing("inside/gone.json")},
        {"a link into a missing folder", [&] { fs::create_symlink("inside/missing/x.json", file); },
         nothing("inside/missing/x.json")},
        {"a chain to nothing",
         [&] {
             fs::create_symlink("inside/next", file);
             fs::create_symlink("../nothing.json", repo / "inside" / "next");
         },
         nothing("nothing.json")},
        {"a link to a file outside", [&] { fs::create_symlink(dir.path() / "outside" / "theirs.json", file); }, out},
        {"a link to nothing outside", [&] { fs::create_symlink("../outside/gone.json", file); }, out},
        {"a chain out to nothing",
         [&] {
             fs::create_symlink("inside/next", file);
             fs::create_symlink(dir.path() / "outside" / "gone.json", repo / "inside" / "next");
         },
         out},
        {"through a folder link out to nothing",
         [&] {
             // The file's own link stays inside by its words, but its folder `away` leads out,
             // which is enough to refuse it.
             fs::create_symlink("away/gone.json", file);
             fs::create_symlink("../outside", repo / "away");
         },
         out},
        {"climbing from a missing folder", [&] { fs::create_symlink("missing/../../outside/theirs.json", file); }, out},
        {"a link to itself", [&] { fs::create_symlink("morvu.json", file); }, loop},
        {"a loop of two inside",
         [&] {
             fs::create_symlink("inside/next", file);
             fs::create_symlink("../morvu.json", repo / "inside" / "next");
         },
         loop},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Leftovers from the previous case are cleared first. `fs::remove` removes a link itself,
        // not its target, and just returns false where nothing exists.
        for (const auto& entry : {file, repo / "inside" / "next", repo / "away"}) fs::remove(entry);
        c.make();
        try {
            // A case with a message that returns here fails on the next line.
            Files::refuseLinkOut(repo, file);
            EXPECT_EQ(c.message, "");
        } catch (const CLIError& refusal) {
            EXPECT_EQ(refusal.kind(), CLIError::Kind::failed);
            EXPECT_EQ(refusal.description(), c.message);
        } catch (const fs::filesystem_error& refusal) {
            // Worded by the tool's one handler of file-system failures.
            EXPECT_EQ("Couldn't use " + refusal.path1().string() + ": " + refusal.code().message() + ".", c.message);
        }
    }
    EXPECT_EQ(entryNames(dir.path() / "outside"), std::vector<std::string>{"theirs.json"});
}

// The system's reason a read of the path failed, or "read" when it didn't.
std::error_code readFailure(const fs::path& path, std::size_t maxBytes) {
    // Returns an empty code when the read succeeds. It also checks that a failure names the path
    // it was given.
    try {
        Files::read(path, maxBytes);
    } catch (const fs::filesystem_error& e) {
        EXPECT_EQ(e.path1(), path);
        return e.code();
    }
    return {};
}

// Without a cap argument, 200,000 bytes read whole. A file exactly at the cap is whole too, and a
// zero cap accepts an empty file.
TEST(FilesRead, ReadsWholeRegularFilesUpToTheCap) {
    test::TempDir dir;
    std::string big(200000, 'z');
    dir.write("big", big);
    EXPECT_EQ(Files::read(dir.path() / "big"), big);
    EXPECT_EQ(Files::read(dir.path() / "big", big.size()), big) << "exactly the cap is still whole";
    dir.write("empty", "");
    EXPECT_EQ(Files::read(dir.path() / "empty", 0), "");
    // A link to a regular file reads as that file.
    fs::create_symlink(dir.path() / "big", dir.path() / "link");
    EXPECT_EQ(Files::read(dir.path() / "link", big.size()), big);
}

// With a cap of 1000, a 1001-byte file is refused as too large. A fifo, a link to one, and
// `/dev/zero` all give `no_such_device_or_address`, so a special file is refused rather than
// waited on or read without end.
TEST(FilesRead, RefusesWhatIsNoRegularFileOrTooLargeWithoutWaiting) {
    test::TempDir dir;
    dir.write("big", std::string(1001, 'z'));
    fs::create_directory(dir.path() / "folder");
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0644), 0);
    fs::create_symlink(dir.path() / "fifo", dir.path() / "to-fifo");
    fs::create_symlink("/dev/zero", dir.path() / "zero");
    fs::create_symlink(dir.path() / "nowhere", dir.path() / "dead");
    struct Case {
        const char* name;
        std::errc reason;
    };
    for (const auto& c : std::vector<Case>{{"big", std::errc::file_too_large},
                                           {"folder", std::errc::is_a_directory},
                                           {"fifo", std::errc::no_such_device_or_address},
                                           {"to-fifo", std::errc::no_such_device_or_address},
                                           {"zero", std::errc::no_such_device_or_address},
                                           {"dead", std::errc::no_such_file_or_directory},
                                           {"missing", std::errc::no_such_file_or_directory}}) {
        auto code = readFailure(dir.path() / c.name, 1000);
        // Comparing with == goes through the generic error category, so the system code matches
        // the portable `errc` value.
        EXPECT_TRUE(code == c.reason) << c.name << ": " << code.message();
    }
}

// Both user readers refuse anything but a regular file with the same `CLIError`. It names the
// display name given as the second argument, not the real path.
TEST(FilesRead, AUsersFileThatIsNoRegularFileGetsTheOneRefusal) {
    test::TempDir dir;
    fs::create_directory(dir.path() / "folder.txt");
    ASSERT_EQ(::mkfifo((dir.path() / "fifo.txt").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", dir.path() / "zero.txt");
    for (const char* name : {"folder.txt", "fifo.txt", "zero.txt"}) {
        // Both readers sit in one list, so they must share one signature: path, display name, cap.
        for (auto reader : {Files::readUserFile, Files::readUserText}) {
            try {
                reader(dir.path() / name, std::string("notes/") + name, Files::largestFile);
                ADD_FAILURE() << name << " was read";
            } catch (const CLIError& e) {
                EXPECT_EQ(e.kind(), CLIError::Kind::failed);
                EXPECT_EQ(e.description(), std::string("notes/") + name + " isn't a regular file, so it isn't read.");
            }
        }
    }
    // Every other failure is the reader's own, a missing file's above all.
    for (auto reader : {Files::readUserFile, Files::readUserText}) {
        try {
            reader(dir.path() / "missing.txt", "missing.txt", Files::largestFile);
            ADD_FAILURE() << "a missing file was read";
        } catch (const fs::filesystem_error& e) {
            EXPECT_TRUE(e.code() == std::errc::no_such_file_or_directory) << e.code().message();
        }
    }
    // A file over the cap is the reader's own failure (`filesystem_error`), not the regular-file
    // refusal.
    dir.write("big.txt", "12345");
    EXPECT_THROW(Files::readUserFile(dir.path() / "big.txt", "big.txt", 4), fs::filesystem_error);
}

// `readUserText` drops only a leading EF BB BF; a later one stays. `readUserFile` keeps every
// byte, and a file holding only the mark reads as empty.
TEST(FilesRead, AUsersTextLosesOnlyItsLeadingByteOrderMark) {
    test::TempDir dir;
    const std::string mark = "\xEF\xBB\xBF";
    dir.write("name.txt", mark + "Quill" + mark + "\n");
    dir.write("page.bin", mark + "<p>");
    EXPECT_EQ(Files::readUserText(dir.path() / "name.txt", "name.txt"), "Quill" + mark + "\n");
    EXPECT_EQ(Files::readUserFile(dir.path() / "page.bin", "page.bin"), mark + "<p>") << "bytes stay bytes";
    dir.write("mark.txt", mark);
    EXPECT_EQ(Files::readUserText(dir.path() / "mark.txt", "mark.txt"), "");
}

// A file that grows past the cap while it is read (or that says it is empty, as /proc's files do)
// is still cut off at the cap.
TEST(FilesRead, AFileLargerThanItSaysStopsAtTheCap) {
    // This file reports a size of 0 but holds more than 16 bytes, so the cap is kept on the bytes
    // actually read, not only on the reported size.
    auto code = readFailure("/proc/self/maps", 16);
    EXPECT_TRUE(code == std::errc::file_too_large) << code.message();
}

// An unset or empty `TMPDIR` gives /tmp. An existing folder is used as is, and a missing one is
// made with its parents. A file in the way gives ENOTDIR, and a link to nothing gives ENOENT. Each
// failure names the `TMPDIR` value.
TEST(FilesTemporaryFolder, IsTmpdirOrTmpMadeWhenMissingAndNamedWhenItCantBeUsed) {
    test::TempDir dir;
    dir.write("file", "not a folder");
    struct Case {
        std::string what;
        std::optional<std::string> tmpdir; // nothing: unset
        std::string expected;              // the folder given, or the path a failure names
        int error = 0;
    };
    const std::string missing = (dir.path() / "not/made/yet").string();
    const std::string file = (dir.path() / "file").string();
    const std::string belowFile = (dir.path() / "file/below").string();
    // A link that leads to nothing is no missing folder: nothing is made where it points.
    fs::create_symlink(dir.path() / "gone", dir.path() / "dangling");
    const std::string dangling = (dir.path() / "dangling").string();
    const std::string belowDangling = (dir.path() / "dangling/below").string();
    const std::vector<Case> cases{
        {"unset", std::nullopt, "/tmp"},
        {"empty", "", "/tmp"},
        {"there", dir.path().string(), dir.path().string()},
        {"not made yet", missing, missing},
        {"a file", file, file, ENOTDIR},
        {"below a file", belowFile, belowFile, ENOTDIR},
        {"a link to nothing", dangling, dangling, ENOENT},
        {"below a link to nothing", belowDangling, belowDangling, ENOENT},
    };
    // The variable starts unset for the first case and is set again for each case; the fixture
    // puts back whatever was there before.
    test::ScopedEnv tmpdir("TMPDIR", std::nullopt);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tmpdir.set(c.tmpdir);
        try {
            const fs::path got = Files::temporaryFolder();
            EXPECT_EQ(c.error, 0) << "no failure";
            EXPECT_EQ(got, fs::path(c.expected));
            // For the "not made yet" case, this shows the folder was actually created.
            EXPECT_TRUE(fs::is_directory(got));
        } catch (const fs::filesystem_error& failure) {
            EXPECT_EQ(failure.code().value(), c.error) << failure.what();
            EXPECT_EQ(failure.path1(), fs::path(c.expected));
        }
    }
    // Nothing was made where the dangling link points.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.path() / "gone")));
    // Where no rights make files in it (no test for root, whom nothing stops).
    if (::geteuid() != 0) {
        const fs::path locked = dir.path() / "locked";
        // The second argument copies the attributes of the existing scratch folder onto the new
        // one.
        fs::create_directory(locked, dir.path());
        fs::permissions(locked, fs::perms(0500));
        tmpdir.set(locked.string());
        try {
            Files::temporaryFolder();
            ADD_FAILURE() << "no failure";
        } catch (const fs::filesystem_error& failure) {
            EXPECT_EQ(failure.code().value(), EACCES);
            EXPECT_EQ(failure.path1(), locked);
        }
        // Write rights are restored so that the scratch folder can be removed afterwards.
        fs::permissions(locked, fs::perms(0700));
    }
}

// Each folder sits directly under `TMPDIR` and is named by the prefix plus a fresh 36-character
// id, with mode 0700. It is removed with everything in it, nested folders included, when its
// object goes.
TEST(FilesTemporaryFolder, IsPrivateFreshAndRemovedWithItsFiles) {
    test::TempDir dir;
    test::ScopedEnv tmp("TMPDIR", dir.path().string());
    fs::path kept;
    {
        Files::TemporaryFolder one("morvu-assets-");
        Files::TemporaryFolder two("morvu-assets-");
        kept = one.path();
        EXPECT_NE(one.path(), two.path());
        EXPECT_EQ(one.path().parent_path(), dir.path());
        const std::string name = one.path().filename().string();
        // 36 characters are 32 hex digits plus 4 dashes.
        ASSERT_EQ(name.size(), std::string("morvu-assets-").size() + 36) << name;
        EXPECT_EQ(name.rfind("morvu-assets-", 0), 0u);
        // 13 is the length of "morvu-assets-".
        const std::string uuid = name.substr(13);
        for (std::size_t i = 0; i < uuid.size(); ++i) {
            // Dashes stand at 8, 13, 18 and 23; every other character is a digit or an uppercase
            // A–F.
            if (i == 8 || i == 13 || i == 18 || i == 23)
                EXPECT_EQ(uuid[i], '-') << uuid;
            else
                EXPECT_TRUE(std::isdigit(uuid[i]) || (uuid[i] >= 'A' && uuid[i] <= 'F')) << uuid;
        }
        EXPECT_EQ(fileMode(one.path()) & 0777, 0700u);
        fs::create_directories(one.path() / "deep");
        Files::writeAtomically(one.path() / "deep" / "0.jpg", "bytes");
    }
    EXPECT_FALSE(fs::exists(kept));
    EXPECT_EQ(entryNames(dir.path()), std::vector<std::string>{});
}

// The end on a signal takes every temporary folder with what it holds, even while another thread
// still makes files in it (downloads going on); what a write had put in place stays. It ends the
// process's writing for good, so it runs in a child (a death test).
TEST(FilesTemporaryFolder, TheEndOnASignalRemovesThemWhileFilesAreStillBeingMade) {
    // `EXPECT_EXIT` runs the block in a child process; the parent checks the folders once the
    // child has ended.
    test::TempDir dir, repo;
    test::ScopedEnv tmp("TMPDIR", dir.path().string());
    EXPECT_EXIT(
        {
            Files::TemporaryFolder downloads("morvu-assets-");
            Files::TemporaryFolder archive("morvu-whatsnew-");
            Files::writeAtomically(archive.path() / "page.zip", "zip");
            Files::writeAtomically(repo.path() / "placed.json", "{}");
            std::atomic<bool> made{false};
            std::thread([&] {
                // The thread never stops making files, and `made` is set after its first try. So
                // `abandonUnfinished` runs while files are still appearing. `_Exit` skips
                // destructors, so any removal comes from `abandonUnfinished` alone.
                for (int n = 0;; ++n) {
                    const fs::path file = downloads.path() / (std::to_string(n) + ".jpg");
                    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
                    if (fd >= 0) ::close(fd);
                    made = true;
                }
            }).detach();
            while (!made) std::this_thread::yield();
            Files::abandonUnfinished();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // Both temporary folders are gone from `TMPDIR`, while the file already placed in the other
    // folder stays.
    EXPECT_EQ(entryNames(dir.path()), std::vector<std::string>{});
    EXPECT_EQ(entryNames(repo.path()), std::vector<std::string>{"placed.json"});
}

// Per the cases: empty, "." and "..", a leading dot, any '/' or '\\', ".." anywhere, and an
// embedded NUL are refused. Spaces, single inner dots and non-ASCII letters pass.
TEST(FilesNames, OnlyPlainSegmentsAreSafe) {
    struct Case {
        std::string name;
        bool safe;
    };
    // The NUL case is built with an explicit length, so the string really holds the three bytes.
    const Case cases[] = {
        {"en-US", true},       {"1.2.0", true},         {"iPhone 6.9", true}, {"release.json", true},
        {"Zürich", true},      {"", false},             {".", false},         {"..", false},
        {".hidden", false},    {"a/b", false},          {"/", false},         {"a\\b", false},
        {"..\\x", false},      {"x..", false},          {"1..2", false},      {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases) EXPECT_EQ(Files::isSafeName(c.name), c.safe) << "name: " << c.name;
}

// `join` yields nothing when any one segment is unsafe, and yields the root itself for an empty
// list.
TEST(FilesNames, JoinRefusesAnyUnsafeSegment) {
    fs::path root = "/repo/metadata";
    EXPECT_EQ(Files::join(root, {"releases", "1.2", "release.json"}), fs::path("/repo/metadata/releases/1.2/release.json"));
    // The middle segment holds slashes and "..", so the whole join is refused rather than that
    // segment being split.
    EXPECT_FALSE(Files::join(root, {"releases", "../../etc", "release.json"}));
    EXPECT_FALSE(Files::join(root, {"/etc/passwd"}));
    EXPECT_FALSE(Files::join(root, {"en-US", ""}));
    EXPECT_EQ(Files::join(root, {}), root);
}

} // namespace FilesTests
