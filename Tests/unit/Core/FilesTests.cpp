#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "MorvuCLI/Core/Files.h"
#include "support/Fixtures.h"

namespace FilesTests {

namespace fs = std::filesystem;
using namespace morvu;
using test::entryNames;
using test::fileMode;
using Umask = test::ScopedUmask;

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
    EXPECT_EQ(entryNames(dir.path()), (std::vector<std::string>{"a.json", "b.json"})) << "no temporary file is left";
}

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
    std::string bytes("a\0b\xff", 4);
    Files::writeAtomically(dir.path() / "binary", bytes);
    EXPECT_EQ(test::readFile(dir.path() / "binary"), bytes);
}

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
    EXPECT_THROW(Files::writeAtomically(dir.path() / "taken", "x"), fs::filesystem_error);
    EXPECT_EQ(entryNames(dir.path()), std::vector<std::string>{"taken"});
    EXPECT_EQ(test::readFile(dir.path() / "taken" / "inside"), "keep");
}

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

    Files::writeAtomically(dir.path() / "free", "new", Files::Privacy::ownerOnly, Files::Existing::refuse);
    EXPECT_EQ(test::readFile(dir.path() / "free"), "new");
    EXPECT_EQ(fileMode(dir.path() / "free"), 0600u);
}

TEST(FilesRead, ReadsWholeFilesAndRefusesFolders) {
    test::TempDir dir;
    std::string big(200000, 'z');
    dir.write("big", big);
    EXPECT_EQ(Files::read(dir.path() / "big"), big);
    try {
        Files::read(dir.path());
        FAIL() << "a folder is not a file";
    } catch (const fs::filesystem_error& e) {
        EXPECT_EQ(e.code(), std::errc::is_a_directory);
    }
    EXPECT_THROW(Files::read(dir.path() / "missing"), fs::filesystem_error);
}

TEST(FilesNames, OnlyPlainSegmentsAreSafe) {
    struct Case {
        std::string name;
        bool safe;
    };
    const Case cases[] = {
        {"en-US", true},       {"1.2.0", true},         {"iPhone 6.9", true}, {"release.json", true},
        {"Zürich", true},      {"", false},             {".", false},         {"..", false},
        {".hidden", false},    {"a/b", false},          {"/", false},         {"a\\b", false},
        {"..\\x", false},      {"x..", false},          {"1..2", false},      {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases) EXPECT_EQ(Files::isSafeName(c.name), c.safe) << "name: " << c.name;
}

TEST(FilesNames, JoinRefusesAnyUnsafeSegment) {
    fs::path root = "/repo/metadata";
    EXPECT_EQ(Files::join(root, {"releases", "1.2", "release.json"}), fs::path("/repo/metadata/releases/1.2/release.json"));
    EXPECT_FALSE(Files::join(root, {"releases", "../../etc", "release.json"}));
    EXPECT_FALSE(Files::join(root, {"/etc/passwd"}));
    EXPECT_FALSE(Files::join(root, {"en-US", ""}));
    EXPECT_EQ(Files::join(root, {}), root);
}

} // namespace FilesTests
