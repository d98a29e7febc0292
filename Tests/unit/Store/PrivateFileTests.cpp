/*
 * Tests PrivateFile's checkFree and write inside a fresh temporary folder for each test. A new
 * file comes out 0600 with exactly the given bytes, whatever the umask. Anything already at the
 * path is refused unless force is set, and that includes a file, a directory, a link or a dangling
 * link. With force, the entry itself is replaced rather than written through a link. Failures
 * carry the path and the system's reason text. The failure helper turns a thrown CLIError into one
 * string, so each case is a single comparison.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Store/PrivateFile.h"
#include "support/Fixtures.h"

namespace morvu::PrivateFileTests {
namespace {

namespace fs = std::filesystem;
using test::fileMode;

// Returns the description of the CLIError that body throws, after checking that its kind is
// failed. If body returns normally, the result is the text "(no failure)", so an EXPECT_EQ against
// a message fails with a readable value instead of the test stopping. Exceptions of other types
// are not caught.
std::string failure(const std::function<void()>& body) {
    try {
        body();
    } catch (const CLIError& error) {
        EXPECT_EQ(error.kind(), CLIError::Kind::failed);
        return error.description();
    }
    return "(no failure)";
}

class PrivateFileTest : public ::testing::Test {
protected:
    // Builds a path under this test's own TempDir, so names need not differ between tests.
    std::string at(const std::string& name) const { return (folder.path() / name).string(); }
    test::TempDir folder;
};

TEST_F(PrivateFileTest, ANewFileIsOwnerOnlyWhateverTheUmask) {
    // A file created 0600 under mask 0277 would come out 0400, so expecting 0600 for every mask
    // shows the mode is not left to the umask.
    for (mode_t mask : {mode_t{0}, mode_t{022}, mode_t{0277}}) {
        test::ScopedUmask umask(mask);
        for (bool force : {false, true}) {
            // std::to_string prints the mask in decimal, so 022 names "token-18", and each mask
            // and force pair gets a path that does not exist yet.
            std::string path = at("token-" + std::to_string(mask) + (force ? "-forced" : ""));
            PrivateFile::checkFree(path, force);
            PrivateFile::write("s3cret", path, force);
            EXPECT_EQ(fileMode(path), 0600u) << path;
            EXPECT_EQ(test::readFile(path), "s3cret") << "exactly the bytes, no line end";
        }
    }
    // An empty secret still creates the file, with 0600.
    PrivateFile::write("", at("empty"), false);
    EXPECT_EQ(test::readFile(at("empty")), "");
    EXPECT_EQ(fileMode(at("empty")), 0600u);
}

TEST_F(PrivateFileTest, AnythingAtThePathIsRefusedWithoutForce) {
    // Four kinds of entry occupy a path: a regular file, a directory, a link to that file and a
    // link whose target does not exist.
    auto file = folder.write("taken", "keep me");
    fs::create_directory(folder.path() / "dir");
    fs::create_symlink(file, folder.path() / "link");
    fs::create_symlink(folder.path() / "missing", folder.path() / "dangling");
    for (const char* name : {"taken", "dir", "link", "dangling"}) {
        std::string path = at(name);
        std::string expected = path + " is already there, so it's left as it is. --force writes over it.";
        EXPECT_EQ(failure([&] { PrivateFile::checkFree(path, false); }), expected) << name;
        EXPECT_EQ(failure([&] { PrivateFile::write("new", path, false); }), expected) << name;
        // With force, checkFree accepts each of these entries and leaves them in place.
        EXPECT_NO_THROW(PrivateFile::checkFree(path, true));
    }
    EXPECT_EQ(test::readFile(file), "keep me");
    // Had the refused write followed the dangling link, it would have created "missing".
    EXPECT_FALSE(fs::exists(folder.path() / "missing")) << "the dangling link was not followed";
    // The listing must match exactly: a temporary file left by a refused write would appear as an
    // extra name.
    EXPECT_EQ(test::entryNames(folder.path()), (std::vector<std::string>{"dangling", "dir", "link", "taken"}))
        << "no temporary file is left";
}

TEST_F(PrivateFileTest, ForceReplacesTheEntryAndNeverFollowsALink) {
    // The old file is 0644 and longer than "new", so the checks see both the mode reset to 0600
    // and no leftover tail.
    auto file = folder.write("old", "old content that is longer");
    ::chmod(file.c_str(), 0644);
    PrivateFile::write("new", file.string(), true);
    EXPECT_EQ(test::readFile(file), "new");
    EXPECT_EQ(fileMode(file), 0600u);

    // A link to someone else's file: the link is replaced, the file it pointed at untouched.
    test::TempDir elsewhere;
    // The victim lives in a separate folder, so a write through the link would show up where this
    // test never writes directly.
    auto victim = elsewhere.write("victim", "theirs");
    ::chmod(victim.c_str(), 0644);
    fs::create_symlink(victim, folder.path() / "link");
    fs::create_symlink(elsewhere.path() / "created-through-link", folder.path() / "dangling");
    for (const char* name : {"link", "dangling"}) {
        PrivateFile::write("tok", at(name), true);
        // After a forced write, the path holds a regular file in place of the link.
        EXPECT_FALSE(fs::is_symlink(fs::symlink_status(at(name)))) << name;
        EXPECT_EQ(test::readFile(at(name)), "tok");
        EXPECT_EQ(fileMode(at(name)), 0600u);
    }
    EXPECT_EQ(test::readFile(victim), "theirs");
    EXPECT_EQ(fileMode(victim), 0644u);
    EXPECT_FALSE(fs::exists(elsewhere.path() / "created-through-link"));

    // Nothing but the written files is left behind: no temporary files.
    EXPECT_EQ(test::entryNames(folder.path()), (std::vector<std::string>{"dangling", "link", "old"}));
}

TEST_F(PrivateFileTest, FailuresNameThePathAndLeaveTheOldFileWhole) {
    // The parent folder does not exist, and the message is the same with or without force.
    std::string missing = at("no-such-folder/token");
    EXPECT_EQ(failure([&] { PrivateFile::write("t", missing, false); }),
              "Couldn't write " + missing + ": No such file or directory.");
    EXPECT_EQ(failure([&] { PrivateFile::write("t", missing, true); }),
              "Couldn't write " + missing + ": No such file or directory.");

    fs::create_directory(folder.path() / "dir");
    // A directory at the path is refused even with force, with the system's "Is a directory" text.
    EXPECT_EQ(failure([&] { PrivateFile::write("t", at("dir"), true); }), "Couldn't write " + at("dir") + ": Is a directory.");

    // A folder that can't take new files: with force the old file stays as it was.
    if (::geteuid() != 0) {
        // Root ignores directory permissions, so the locked-folder case only runs for other users.
        auto locked = folder.path() / "locked";
        fs::create_directory(locked);
        auto old = folder.write("locked/token", "old");
        ::chmod(locked.c_str(), 0500);
        // With the folder at 0500, nothing new can be created beside the old file, so the forced
        // write fails with "Permission denied".
        EXPECT_EQ(failure([&] { PrivateFile::write("new", old.string(), true); }),
                  "Couldn't write " + old.string() + ": Permission denied.");
        ::chmod(locked.c_str(), 0700);
        // The folder's permissions are restored just before this, so the old file can be read and
        // the folder cleaned up.
        EXPECT_EQ(test::readFile(old), "old");
    }
}

} // namespace
} // namespace morvu::PrivateFileTests
