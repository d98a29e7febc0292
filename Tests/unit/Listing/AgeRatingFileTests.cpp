/*
 * Tests how a saved file of age-rating answers is decoded and read. decode accepts two shapes: an
 * object whose "answers" member holds the answers, or a flat object of answers. It keeps each
 * answer as text or as true or false, and throws a DecodeError naming the fault. read expands a
 * leading tilde through expanded and refuses anything that isn't a regular file no larger than
 * maxBytes. It reports every failure as a CLIError of kind failed whose description starts with
 * the path it was given.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Listing/AgeRatingFile.h"
#include "support/Fixtures.h"

namespace morvu::AgeRatingFileTests {

using Answers = AgeRatingFile::Answers;

namespace {

// The message of the DecodeError that decoding the text throws, or "(decoded)".
std::string refusal(std::string_view text) {
    // This returns the message instead of letting the exception escape, so each case compares in
    // one expression.
    try {
        AgeRatingFile::decode(text);
    } catch (const DecodeError& e) {
        return e.what();
    }
    return "(decoded)";
}

// Besides returning the description, this checks that every refusal from read has the kind failed.
std::string readRefusal(std::string_view typed) {
    try {
        AgeRatingFile::read(typed);
    } catch (const CLIError& e) {
        EXPECT_EQ(e.kind(), CLIError::Kind::failed);
        return e.description();
    }
    return "(read)";
}

} // namespace

TEST(AgeRatingFile, ReadsEitherShapeKeepingEachAnswersKind) {
    const Answers expected{{"gambling", AgeRatingAnswer::ofFlag(false)},
                           {"violenceCartoonOrFantasy", AgeRatingAnswer::ofText("none")}};
    // as `metadata age-rating --json` prints it: the other members are passed over
    EXPECT_EQ(AgeRatingFile::decode(R"({"appInfoId":"ai-1","categories":{"primary":"games"},
        "answers":{"gambling":false,"violenceCartoonOrFantasy":"none"}})"),
              expected);
    // The flat shape decodes to the same answers as the wrapped one.
    EXPECT_EQ(AgeRatingFile::decode(R"({"gambling":false,"violenceCartoonOrFantasy":"none"})"), expected);
    // An empty object gives no answers in either shape, and this is not an error.
    EXPECT_EQ(AgeRatingFile::decode("{}"), Answers{});
    EXPECT_EQ(AgeRatingFile::decode(R"({"answers":{}})"), Answers{});
    // "answers" that can't be the answers object is a question of that name
    EXPECT_EQ(AgeRatingFile::decode(R"({"answers":"yes"})"), (Answers{{"answers", AgeRatingAnswer::ofText("yes")}}));
}

TEST(AgeRatingFile, SaysWhatIsWrongWithAFileThatIsNeitherShape) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        // with "answers" left out or null the whole file must be answers, and it isn't
        {R"({"answers":null,"appInfoId":"ai-1"})", "the answer to answers is neither text nor true or false"},
        {R"({"appInfoId":"ai-1","ageRating":null})", "the answer to ageRating is neither text nor true or false"},
        {R"({"kidsAgeBand":5})", "the answer to kidsAgeBand is neither text nor true or false"},
        // inside an "answers" object the fault there is the one named
        {R"({"appInfoId":"ai-1","answers":{"gambling":false,"lootBox":[true]}})",
         "the answer to lootBox is neither text nor true or false"},
        {R"({"answers":[true]})", "the answer to answers is neither text nor true or false"},
        {R"(["gambling"])", "it holds no object of answers by question name"},
        {R"("gambling=no")", "it holds no object of answers by question name"},
    };
    // Cases with null or missing "answers" fall back to the flat reading, so the first member that
    // is neither text nor a boolean is named, even "answers" itself. Input that isn't an object at
    // all gets the second message.
    for (const auto& c : cases) EXPECT_EQ(refusal(c.text), c.message) << c.text;
    // Text that isn't JSON gets its own message, which carries the parser's detail in parentheses.
    // The empty string is refused the same way.
    EXPECT_TRUE(refusal("gambling=no").starts_with("it isn't JSON (parse error")) << refusal("gambling=no");
    EXPECT_TRUE(refusal("").starts_with("it isn't JSON (")) << refusal("");
}

TEST(AgeRatingFile, ExpandsALeadingTilde) {
    // ScopedEnv sets HOME for the rest of this test.
    test::ScopedEnv home("HOME", "/home/ada/");
    // A lone tilde becomes HOME exactly, trailing slash included. "~/" followed by a path joins
    // without doubling that slash.
    EXPECT_EQ(AgeRatingFile::expanded("~"), "/home/ada/");
    EXPECT_EQ(AgeRatingFile::expanded("~/saved/rating.json"), "/home/ada/saved/rating.json");
    // Only a tilde at the very start expands. One inside the path, or after a slash, stays
    // literal.
    EXPECT_EQ(AgeRatingFile::expanded("saved/~/rating.json"), "saved/~/rating.json");
    EXPECT_EQ(AgeRatingFile::expanded("/tmp/~rating.json"), "/tmp/~rating.json");
    // "~name" is looked up as that account's home folder, and an unknown name leaves the path
    // unchanged.
    EXPECT_EQ(AgeRatingFile::expanded("~root/rating.json"), std::string(::getpwnam("root")->pw_dir) + "/rating.json");
    EXPECT_EQ(AgeRatingFile::expanded("~no-such-user-here/rating.json"), "~no-such-user-here/rating.json");

    // without HOME, the account's own home folder
    home.set(std::nullopt);
    EXPECT_EQ(AgeRatingFile::expanded("~/r.json"), std::string(::getpwuid(::getuid())->pw_dir) + "/r.json");
}

TEST(AgeRatingFile, ReadsOnlyARegularFileOfASaneSize) {
    test::TempDir folder;
    const std::string opening = R"({"a":")";
    const std::string closing = R"("})";
    // The opening is 6 bytes and the closing 2, so the padding is maxBytes minus 8. That makes
    // limit.json exactly maxBytes long, and over.json one byte longer.
    const std::string padding(AgeRatingFile::maxBytes - opening.size() - closing.size(), 'x');
    auto atLimit = folder.write("limit.json", opening + padding + closing);
    auto overLimit = folder.write("over.json", opening + padding + "x" + closing);
    // A file of exactly maxBytes is read in full.
    EXPECT_EQ(AgeRatingFile::read(atLimit.string()).at("a").text.size(), padding.size());
    EXPECT_EQ(readRefusal(overLimit.string()),
              overLimit.string() + ": over 1 MB, far more than a file of answers holds.");

    // A decoding fault reached through read is prefixed with the path and ends with a period.
    auto broken = folder.write("broken.json", R"({"gambling": 1})");
    EXPECT_EQ(readRefusal(broken.string()),
              broken.string() + ": the answer to gambling is neither text nor true or false.");
    // A missing file reports the system's own error text after the path.
    EXPECT_EQ(readRefusal((folder.path() / "absent.json").string()),
              (folder.path() / "absent.json").string() + ": No such file or directory.");
    // Directories and devices are refused before any reading.
    EXPECT_EQ(readRefusal(folder.path().string()), folder.path().string() + " isn't a regular file, so it isn't read.");
    EXPECT_EQ(readRefusal("/dev/zero"), "/dev/zero isn't a regular file, so it isn't read.");

    // a pipe without a writer is refused at once rather than waited on
    const auto pipe = folder.path() / "pipe.json";
    // Opening a FIFO that has no writer would block, so this test would hang if read opened the
    // FIFO before refusing it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(readRefusal(pipe.string()), pipe.string() + " isn't a regular file, so it isn't read.");

    // a link to a file is read through
    std::filesystem::create_symlink(broken, folder.path() / "link.json");
    EXPECT_EQ(readRefusal((folder.path() / "link.json").string()),
              (folder.path() / "link.json").string() + ": the answer to gambling is neither text nor true or false.");
}

} // namespace morvu::AgeRatingFileTests
