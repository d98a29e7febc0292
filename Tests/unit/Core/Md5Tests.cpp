/*
 * Tests the MD5 helpers in three ways: hexOfBytes against the well-known suite of inputs, an
 * incremental Digest against one-shot hashing, and hex on files. The file cases cover a file just
 * over one chunk, an empty file, paths that can't be read and files that aren't regular. The
 * md5sum fixture gives an independent result to compare with. Every refusal is expected as a
 * filesystem_error that carries the very path that was asked for.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <system_error>

#include "MorvuCLI/Core/Md5.h"
#include "support/Fixtures.h"

namespace morvu::Md5Tests {
namespace {

namespace fs = std::filesystem;

using test::md5sum;

TEST(Md5, GivesTheDigestsOfRfc1321) {
    struct Case {
        const char* input;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) EXPECT_EQ(MD5::hexOfBytes(c.input), c.digest) << c.input;
}

TEST(Md5, ADigestFedInPiecesEqualsOneFedWholeAndStartsAgainAfterItsResult) {
    const std::string text = "The quick brown fox jumps over the lazy dog";
    MD5::Digest digest;
    // The text is 43 bytes, so this feeds eight pieces of five and a last one of three; update
    // must carry partial blocks between calls.
    for (std::size_t at = 0; at < text.size(); at += 5) digest.update(std::string_view(text).substr(at, 5));
    EXPECT_EQ(digest.hex(), "9e107d9d372bb6826bd81d3542a419d6");
    // hex starts the digest again, so this must give the digest of abc alone, not of the sentence
    // followed by abc.
    digest.update("abc");
    EXPECT_EQ(digest.hex(), "900150983cd24fb0d6963f7d28e17f72");

    // The moved-to digest takes over the state that was reset, so feeding it a gives the digest of
    // a alone.
    MD5::Digest moved = std::move(digest);
    moved.update("a");
    EXPECT_EQ(moved.hex(), "0cc175b9c0f1b6a831c399e269772661");
}

TEST(Md5, AFileOfOneChunkAndOneByteMatchesMd5sum) {
    test::TempDir dir;
    // chunkSize + 1 bytes forces a second read of a single byte, where a slip at a chunk's edge
    // would change the digest.
    std::string content(MD5::chunkSize + 1, '\0');
    // The bytes vary from one position to the next, so a chunk that was skipped or read twice
    // would give another digest.
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>((i * 131) ^ (i >> 9));
    auto big = dir.write("two-chunks.bin", content);
    auto empty = dir.write("empty.png", "");
    EXPECT_EQ(MD5::hex(big), md5sum(big));
    EXPECT_EQ(MD5::hex(big), MD5::hexOfBytes(content));
    EXPECT_EQ(MD5::hex(empty), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(Md5, AFileThatCantBeReadThrowsTheSystemsErrorWithItsPath) {
    test::TempDir dir;
    // A missing file and a folder must both fail, each with an error code and with path1 equal to
    // the path given.
    for (const auto& path : {dir.path() / "missing.png", dir.path()}) {
        try {
            MD5::hex(path);
            ADD_FAILURE() << "no error for " << path;
        } catch (const fs::filesystem_error& error) {
            EXPECT_EQ(error.path1(), path);
            EXPECT_TRUE(error.code());
        }
    }
}

TEST(Md5, OnlyARegularFileIsRead) {
    // A FIFO would block the open until a writer came, a device would feed the digest for ever.
    test::TempDir dir;
    ASSERT_EQ(::mkfifo((dir.path() / "clip.mov").c_str(), 0600), 0);
    // The link's name ends in .mp4, so only the file's type, not its name, can make hex refuse it.
    fs::create_symlink("/dev/zero", dir.path() / "zero.mp4");
    for (const char* name : {"clip.mov", "zero.mp4"}) {
        const fs::path path = dir.path() / name;
        try {
            MD5::hex(path);
            ADD_FAILURE() << "no error for " << name;
        } catch (const fs::filesystem_error& error) {
            EXPECT_EQ(error.path1(), path);
            EXPECT_TRUE(error.code() == std::errc::no_such_device_or_address) << name << ": " << error.code().message();
        }
    }
    // A link to a regular file is read through.
    fs::create_symlink(dir.write("real.mov", "abc"), dir.path() / "link.mov");
    // The link resolves to a three-byte file holding abc, so its digest must be that of abc.
    EXPECT_EQ(MD5::hex(dir.path() / "link.mov"), "900150983cd24fb0d6963f7d28e17f72");
}

} // namespace
} // namespace morvu::Md5Tests
