/*
 * Tests Frames, which keeps each asset kind's frames.json mapping a video's relative path to a
 * poster-frame timecode HH:MM:SS:FF. read returns the valid entries plus one problem for each bad
 * value, or a single problem when the file is not an object of strings. write replaces the entries
 * of whole folders and deletes the file once nothing is left. moved carries entries to new paths
 * without overwriting existing ones. A file that does not decode, or is no regular file, is
 * refused with a CLIError and left byte for byte; check makes that judgement before anything
 * changes. entryFor matches keys in either Unicode composition form.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "MorvuCLI/Assets/PosterFrames.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/JsonFile.h"
#include "support/Fixtures.h"

namespace morvu::PosterFramesTests {
namespace {

namespace fs = std::filesystem;
using Map = std::map<std::string, std::string>;
using test::TempDir;

// The shared end of the message for a file that isn't a map from paths to frames; each test puts
// the file's path before it.
const char* const notFramesTail =
    " isn't each video's path and its poster frame, as {\"en-US/iPhone 6.9/01.mov\": \"00:00:05:00\"}.";

// Encoding a map gives the writer's own text, so the written file can be compared byte for byte.
std::string framesFile(const Map& frames) { return JsonFile::text(encodeValue(frames)); }

TEST(PosterFrames, TheTimecodeGrammar) {
    // Each field must be exactly two ASCII digits, and minutes and seconds stay under 60; hours
    // and frames may go up to 99.
    for (const char* good : {"00:00:05:00", "99:59:59:99", "00:59:00:29"}) EXPECT_TRUE(Frames::isFrame(good)) << good;
    for (const char* bad : {"0:00:05:00", "00:00:05", "00:00:05:00:00", "00::05:00", "00:60:00:00", "00:00:60:00",
                            "00:00:05:0a", "", ":::", "00:00:05:00:", "5s", "\xD9\xA0\xD9\xA0:00:05:00"})
        EXPECT_FALSE(Frames::isFrame(bad)) << bad;
}

TEST(PosterFrames, ReadGivesGoodEntriesAndAProblemPerBadOne) {
    TempDir root;
    root.write("metadata/previews/frames.json",
               R"({"fr-FR/iPhone 6.9/01.mov": "5s", "en-US/iPhone 6.9/01.mov": "00:00:05:00", "de/a.mov": "1:2"})");
    // The valid entry is kept, and each bad one gives its own problem. The problems come sorted by
    // path, de before fr-FR, whatever their order in the file.
    auto reading = Frames::read(AssetKind::previews, root.path());
    EXPECT_EQ(reading.frames, (Map{{"en-US/iPhone 6.9/01.mov", "00:00:05:00"}}));
    EXPECT_EQ(reading.problems,
              (std::vector<std::string>{
                  "metadata/previews/frames.json gives de/a.mov the poster frame 1:2, which isn't HH:MM:SS:FF (00:00:05:00).",
                  "metadata/previews/frames.json gives fr-FR/iPhone 6.9/01.mov the poster frame 5s, which isn't "
                  "HH:MM:SS:FF (00:00:05:00)."}));
}

TEST(PosterFrames, ReadOfAFileThatIsNoMapOfTextsGivesOneProblemNamingIt) {
    // An array, a non-string value, text that does not parse and null each give the same single
    // problem and no frames.
    for (const char* content : {"[]", R"({"a.mov": 5})", "{", "null"}) {
        TempDir root;
        root.write("metadata/search-results/frames.json", content);
        auto reading = Frames::read(AssetKind::searchResults, root.path());
        EXPECT_TRUE(reading.frames.empty());
        EXPECT_EQ(reading.problems, (std::vector<std::string>{"metadata/search-results/frames.json" +
                                                              std::string(notFramesTail)}))
            << content;
    }
}

TEST(PosterFrames, ReadGivesNothingWithoutAFileAndNothingForScreenshots) {
    TempDir root;
    // A missing folder or file yields nothing. Screenshots never read a frames file, so even an
    // invalid one there gives no problem.
    EXPECT_TRUE(Frames::read(AssetKind::header, root.path()).frames.empty());
    fs::create_directories(root.path() / "metadata/header");
    auto none = Frames::read(AssetKind::header, root.path());
    EXPECT_TRUE(none.frames.empty());
    EXPECT_TRUE(none.problems.empty());
    root.write("metadata/screenshots/frames.json", "[]");
    auto shots = Frames::read(AssetKind::screenshots, root.path());
    EXPECT_TRUE(shots.frames.empty());
    EXPECT_TRUE(shots.problems.empty());
}

TEST(PosterFrames, WriteReplacesWholeFoldersAndKeepsTheRest) {
    TempDir root;
    root.write("metadata/previews/frames.json", framesFile({
                                                    {"en-US/iPhone 6.9/01.mov", "00:00:01:00"},
                                                    {"en-US/iPhone 6.9/02.mov", "00:00:02:00"},
                                                    {"en-US/iPhone 6.9 Pro/01.mov", "00:00:03:00"},
                                                    {"fr-FR/iPhone 6.9/01.mov", "00:00:04:00"},
                                                    {"de/x.mov", "hand-made"},
                                                }));
    // The second argument names folders whose entries are all replaced. iPhone 6.9's 01 and 02 go,
    // but "iPhone 6.9 Pro" is kept, because the match is on the whole folder. The given fr-FR
    // entry overwrites the old one, and the invalid de entry outside these folders stays
    // untouched.
    Frames::write({{"en-US/iPhone 6.9/03.mov", "00:00:09:00"}, {"fr-FR/iPhone 6.9/01.mov", "00:00:10:00"}},
                  {"en-US/iPhone 6.9"}, AssetKind::previews, root.path());
    EXPECT_EQ(test::readFile(root.path() / "metadata/previews/frames.json"), framesFile({
                                                                                  {"en-US/iPhone 6.9/03.mov", "00:00:09:00"},
                                                                                  {"en-US/iPhone 6.9 Pro/01.mov", "00:00:03:00"},
                                                                                  {"fr-FR/iPhone 6.9/01.mov", "00:00:10:00"},
                                                                                  {"de/x.mov", "hand-made"},
                                                                              }));
}

TEST(PosterFrames, WriteThatLeavesNothingRemovesTheFileAndMakesNone) {
    TempDir root;
    auto file = root.write("metadata/previews/frames.json", framesFile({{"en-US/d/01.mov", "00:00:01:00"}}));
    // Removing the last entry deletes the file. Doing it again, with no file, creates none.
    Frames::write({}, {"en-US/d"}, AssetKind::previews, root.path());
    EXPECT_FALSE(fs::exists(file));
    Frames::write({}, {"en-US/d"}, AssetKind::previews, root.path());
    EXPECT_FALSE(fs::exists(file));
    // Writing an entry again creates the file in the writer's form.
    Frames::write({{"en-US/d/01.mov", "00:00:02:00"}}, {}, AssetKind::previews, root.path());
    EXPECT_EQ(test::readFile(file), framesFile({{"en-US/d/01.mov", "00:00:02:00"}}));
}

TEST(PosterFrames, AFileThatDoesntDecodeIsNeverWrittenOver) {
    const std::string broken = "{\"en-US/d/01.mov\": \"00:00:01:00\",}"; // a trailing comma
    TempDir root;
    auto file = root.write("metadata/header/frames.json", broken);
    const std::string message = "metadata/header/frames.json" + std::string(notFramesTail) +
                                " Mend it or move it away, then run the command again.";
    // Each change must throw a failed CLIError with the full message and leave the broken file
    // exactly as it was.
    auto expectRefused = [&](auto&& change) {
        try {
            change();
            ADD_FAILURE() << "no refusal";
        } catch (const CLIError& error) {
            EXPECT_EQ(error.kind(), CLIError::Kind::failed);
            EXPECT_EQ(error.description(), message);
        }
        EXPECT_EQ(test::readFile(file), broken);
    };
    expectRefused([&] { Frames::write({{"en-US/d/02.mov", "00:00:02:00"}}, {}, AssetKind::header, root.path()); });
    expectRefused([&] { Frames::write({}, {"en-US/d"}, AssetKind::header, root.path()); });
    expectRefused([&] { Frames::moved({{"en-US/d/01.mov", "en-US/e/01.mov"}}, AssetKind::header, root.path()); });
    // The same judgement, made before a command changes anything.
    expectRefused([&] { Frames::check(AssetKind::header, root.path()); });
    TempDir none;
    // With no frames file there is nothing to refuse.
    EXPECT_NO_THROW(Frames::check(AssetKind::header, none.path()));
}

TEST(PosterFrames, MovedCarriesFramesWithoutWritingOverOnesThatAreThere) {
    TempDir root;
    auto file = root.write("metadata/previews/frames.json", framesFile({
                                                                 {"en-US/iPhone 6.5/01.mov", "00:00:01:00"},
                                                                 {"en-US/iPhone 6.5/02.mov", "00:00:02:00"},
                                                                 {"en-US/iPhone 6.9/01.mov", "00:00:09:00"},
                                                             }));
    // 01's target already has a frame, so 00:00:09:00 stays there and the moved frame is dropped.
    // 02 moves, and both old keys leave the file.
    Frames::moved({{"en-US/iPhone 6.5/01.mov", "en-US/iPhone 6.9/01.mov"},
                   {"en-US/iPhone 6.5/02.mov", "en-US/iPhone 6.9/02.mov"}},
                  AssetKind::previews, root.path());
    EXPECT_EQ(test::readFile(file), framesFile({
                                        {"en-US/iPhone 6.9/01.mov", "00:00:09:00"},
                                        {"en-US/iPhone 6.9/02.mov", "00:00:02:00"},
                                    }));
}

// "é" as one character, and as e with a combining acute accent.
const std::string composed = "en-US/a/Intro \xC3\xA9.mov";
const std::string decomposed = "en-US/a/Intro e\xCC\x81.mov";

TEST(PosterFrames, AVideoFindsItsEntryKeyedInEitherUnicodeFormTheExactOneFirst) {
    // entryFor returns an iterator into the map; a key in the other Unicode form still matches.
    EXPECT_EQ(Frames::entryFor(Map{{composed, "00:00:01:00"}}, decomposed)->second, "00:00:01:00");
    EXPECT_EQ(Frames::entryFor(Map{{decomposed, "00:00:02:00"}}, composed)->second, "00:00:02:00");
    const Map both{{composed, "00:00:01:00"}, {decomposed, "00:00:02:00"}};
    // When both forms are present, the exactly equal key wins.
    EXPECT_EQ(Frames::entryFor(both, composed)->second, "00:00:01:00");
    EXPECT_EQ(Frames::entryFor(both, decomposed)->second, "00:00:02:00");
    const Map other{{"en-US/a/Intro e.mov", "00:00:03:00"}, {"en-US/a/Intro \xC3\xA8.mov", "00:00:04:00"}};
    EXPECT_EQ(Frames::entryFor(other, composed), other.end()) << "e and è are other letters";
    // A name of bytes that aren't UTF-8 matches only itself.
    const Map stray{{"en-US/a/Intro \xEF\xBF\xBD.mov", "00:00:05:00"}};
    // The byte E9 alone is not UTF-8 and does not match the key holding the three-byte sequence EF
    // BF BD.
    EXPECT_EQ(Frames::entryFor(stray, "en-US/a/Intro \xE9.mov"), stray.end());
}

TEST(PosterFrames, MovedCarriesAFrameKeyedInTheOtherUnicodeForm) {
    TempDir root;
    auto file = root.write("metadata/previews/frames.json", framesFile({{composed, "00:00:01:00"}}));
    // The source key matches the stored key in its other form, and the entry is rewritten under
    // the new path exactly as given.
    Frames::moved({{decomposed, "en-US/b/Intro e\xCC\x81.mov"}}, AssetKind::previews, root.path());
    EXPECT_EQ(test::readFile(file), framesFile({{"en-US/b/Intro e\xCC\x81.mov", "00:00:01:00"}}));
}

TEST(PosterFrames, AFramesFileThatIsNoRegularFileIsRefusedNotPassedOver) {
    TempDir root;
    fs::create_directories(root.path() / "metadata/previews/frames.json");
    // The unary + turns both captureless lambdas into function pointers, so the braced list has
    // one element type.
    for (auto reading : {+[](const fs::path& at) { Frames::read(AssetKind::previews, at); },
                         +[](const fs::path& at) { Frames::check(AssetKind::previews, at); }}) {
        try {
            reading(root.path());
            ADD_FAILURE() << "read";
        } catch (const CLIError& e) {
            // A directory named frames.json is refused by read and check alike, rather than
            // treated as no file.
            EXPECT_EQ(e.description(), "metadata/previews/frames.json isn't a regular file, so it isn't read.");
        }
    }
}

TEST(PosterFrames, MovedWithoutAnEntryToMoveLeavesTheFileByteForByte) {
    TempDir root;
    const std::string handWritten = "{\"en-US/a/01.mov\" : \"00:00:01:00\"}"; // not the writer's form
    auto file = root.write("metadata/previews/frames.json", handWritten);
    // No source path has an entry, and the move list is empty, so the hand-written file is not
    // rewritten and keeps its spacing.
    Frames::moved({{"en-US/b/01.mov", "en-US/c/01.mov"}}, AssetKind::previews, root.path());
    Frames::moved({}, AssetKind::previews, root.path());
    EXPECT_EQ(test::readFile(file), handWritten);

    TempDir without;
    fs::create_directories(without.path() / "metadata/previews");
    // With no frames file, a move creates none.
    Frames::moved({{"en-US/b/01.mov", "en-US/c/01.mov"}}, AssetKind::previews, without.path());
    EXPECT_FALSE(fs::exists(without.path() / "metadata/previews/frames.json"));
}

} // namespace
} // namespace morvu::PosterFramesTests
