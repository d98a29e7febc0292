#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "MorvuCLI/Core/Files.h"
#include "support/Fixtures.h"

namespace fs = std::filesystem;
using namespace morvu;

namespace {

unsigned modeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info.st_mode & 07777;
}

std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Sets the process's umask for one test and puts the old one back.
struct Umask {
    mode_t old;
    explicit Umask(mode_t mask) : old(::umask(mask)) {}
    ~Umask() { ::umask(old); }
};

} // namespace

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
    EXPECT_EQ(modeOf(dir.path() / "a.json"), 0644u);
    EXPECT_EQ(modeOf(dir.path() / "b.json"), 0600u);
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"a.json", "b.json"})) << "no temporary file is left";
}

TEST(FilesWrite, WritingOverKeepsTheModeAndReplacesEveryByte) {
    test::TempDir dir;
    auto file = dir.write("morvu.json", "a much longer old content than the new one\n");
    fs::permissions(file, fs::perms(0640));
    Umask mask(022);
    Files::writeAtomically(file, "new");
    EXPECT_EQ(test::readFile(file), "new");
    EXPECT_EQ(modeOf(file), 0640u);
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"morvu.json"});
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
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"taken"});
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
    EXPECT_EQ(entries(dir.path() / "repo"), std::vector<std::string>{"morvu.json"});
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
