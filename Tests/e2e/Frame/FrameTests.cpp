/*
 * End-to-end tests of the tool's outer behaviour: each case builds a Run from the typed words,
 * optionally adding an output file, a closed output or a fake service, then calls go() and checks
 * the exit code, signal and standard output and error. Usage errors exit with 2 and a failed write
 * with 1.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "support/FakeService.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace FrameTests {

using Frame = morvu::test::ToolTest;

TEST_F(Frame, VersionPrintsTheVersion) {
    auto result = Run{"--version"}.go();
    EXPECT_EQ(result.exit, 0);
    EXPECT_EQ(result.out, "1.1.2\n");
    EXPECT_EQ(result.err, "");
}

TEST_F(Frame, UnknownWordIsAUsageError) {
    auto result = Run{"Flags"}.go();
    EXPECT_EQ(result.exit, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err, "");
}

// closeOutputAfter(0) closes the reader before the first byte is written, so the run must not be
// ended by a signal such as SIGPIPE and must print nothing to error.
TEST_F(Frame, ClosedOutputEndsQuietly) {
    // As `morvu --help | head -0`: the reader is gone before the first write.
    auto result = Run{"--help"}.closeOutputAfter(0).go();
    EXPECT_EQ(result.signal, 0) << "ended by " << strsignal(result.signal);
    EXPECT_EQ(result.err, "");
}

TEST_F(Frame, AnOutputThatCantBeWrittenFailsTheRun) {
    // As `morvu --help > /dev/full`: a script must not take a cut report for a whole one.
    for (auto words : {std::vector<std::string>{"--help"}, {"--version"}, {"help", "apps"}}) {
        // Every write to /dev/full fails with ENOSPC, so the message carries that error's text.
        auto result = Run(words).outputFile("/dev/full").go();
        EXPECT_EQ(result.exit, 1) << words.front();
        EXPECT_EQ(result.err, "Couldn't write the output: No space left on device.\n") << words.front();
    }
}

TEST_F(Frame, BytesThatArentUtf8AreAUsageErrorBeforeAnyRequest) {
    morvu::test::FakeService service;
    struct Case {
        std::vector<std::string> words;
        std::string named;
    } cases[] = {
        {{"versions", "create", "1.3", "--app", "1234567", "--copyright", "\xff"}, "The value of --copyright isn't UTF-8 text."},
        {{"versions", "create", "1.\xc3", "--app", "1234567"}, "isn't UTF-8 text."},
    };
    // The first case expects the option to be named, while the second matches only the message's
    // common tail.
    for (const auto& c : cases) {
        auto result = Run(c.words).service(service).token("t").go();
        EXPECT_EQ(result.exit, 2) << c.named;
        EXPECT_NE(result.err.find(c.named), std::string::npos) << result.err;
        // No JSON library exception text may reach the user.
        EXPECT_EQ(result.err.find("json.exception"), std::string::npos) << result.err;
    }
    // No recorded requests means the text is checked before anything is sent.
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(Frame, UnexpectedWordsAreNamedInTheOrderTyped) {
    struct Case {
        std::vector<std::string> words;
        std::string said;
    } cases[] = {
        {{"assets", "screenshots", "--app", "1"}, "The following arguments were not expected: --app 1\n"},
        {{"link", "1234567", "two", "three"}, "The following arguments were not expected: two three\n"},
        {{"whoami", "--nope"}, "The following argument was not expected: --nope\n"},
    };
    for (const auto& c : cases) {
        auto result = Run(c.words).go();
        EXPECT_EQ(result.exit, 2) << c.said;
        // rfind(said, 0) == 0 checks that error starts with the message: "argument" for one word,
        // "arguments" for more.
        EXPECT_EQ(result.err.rfind(c.said, 0), 0u) << result.err;
    }
}

} // namespace FrameTests
