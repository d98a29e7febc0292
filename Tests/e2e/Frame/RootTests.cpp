/*
 * Checks how the tool's top level behaves when run with no words, with `help` or `--help`, or with
 * a command group named alone. It also covers how a renamed command is announced and how words the
 * line cannot take are refused. Each test runs the tool through Run and compares exit code, stdout
 * and stderr. CLIError::help() supplies the closing help text that several outputs must end with.
 * Where a service is attached, its recorded requests prove that a refused line sent nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Core/CLIError.h"
#include "support/FakeService.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace RootTests {
namespace {

using morvu::CLIError;
using Run = morvu::test::Run;

// Sizes are compared first because the subtraction is unsigned and would wrap if the suffix were
// longer than the text.
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

// Without a terminal, output starts directly with the help's first line and holds no escape
// sequence, so piped output carries no colour or logo.
TEST(Root, AloneWhenPipedPrintsOnlyTheHelp) {
    auto result = RootTests::Run{}.go();
    EXPECT_EQ(result.exit, 0);
    EXPECT_EQ(result.out.rfind("morvu from the terminal: your apps", 0), 0u) << result.out;
    EXPECT_TRUE(endsWith(result.out, CLIError::help() + "\n")) << result.out;
    EXPECT_EQ(result.out.find("\x1b["), std::string::npos);
    EXPECT_EQ(result.err, "");
}

// With a terminal 100 columns wide, the logo and then the wordmark with the version come before
// the help; lines in this output end in CRLF.
TEST(Root, AloneOnATerminalPrintsTheLogoAndWordmarkFirst) {
    auto result = RootTests::Run{}.terminal(100).go();
    EXPECT_EQ(result.exit, 0);
    auto wordmark = result.out.find("\x1b[0m morvu 1.1.2\r\n\r\n");
    ASSERT_NE(wordmark, std::string::npos) << result.out;
    auto help = result.out.find("morvu from the terminal: your apps");
    ASSERT_NE(help, std::string::npos);
    EXPECT_LT(wordmark, help);
    // The logo stands above the wordmark, separated by an empty line.
    EXPECT_NE(result.out.substr(0, wordmark).find("\r\n\r\n\x1b[38;"), std::string::npos);
}

TEST(Root, HelpWordAndHelpFlagAgree) {
    auto word = RootTests::Run{"help"}.go();
    auto flag = RootTests::Run{"--help"}.go();
    EXPECT_EQ(word.exit, 0);
    EXPECT_EQ(flag.exit, 0);
    EXPECT_EQ(word.out, flag.out);
    EXPECT_TRUE(endsWith(flag.out, CLIError::help() + "\n"));
}

// Every family and nested group without a default command, named alone.
TEST(Root, AGroupNamedAlonePrintsWhatItsHelpFlagPrints) {
    // Each entry becomes a path such as " assets screenshots", which gives the expected line
    // "Usage: morvu assets screenshots [OPTIONS]".
    const std::vector<std::vector<std::string>> groups{
        {"prices"}, {"intro-offers"}, {"metadata"}, {"assets"}, {"testflight"}, {"release"}, {"ci"},
        {"assets", "screenshots"}, {"assets", "previews"}, {"assets", "header"}, {"assets", "search-results"},
    };
    for (const auto& words : groups) {
        std::string path;
        for (const auto& word : words) path += " " + word;
        auto alone = RootTests::Run(words).go();
        std::vector<std::string> asked = words;
        asked.push_back("--help");
        auto flag = RootTests::Run(asked).go();
        EXPECT_EQ(alone.exit, 0) << path;
        EXPECT_EQ(alone.err, "") << path;
        EXPECT_NE(alone.out.find("Usage: morvu" + path + " [OPTIONS]"), std::string::npos) << alone.out;
        EXPECT_EQ(alone.out, flag.out) << path;
    }
}

// Only the notice at the start of stderr is checked, not the exit code or the output.
TEST(Root, MovedWordIsAnnouncedOnStandardError) {
    auto result = RootTests::Run({"whatsnew", "list"}).go();
    EXPECT_EQ(result.err.rfind("morvu whatsnew is now morvu kit whats-new.\n", 0), 0u) << result.err;
}

// An unknown capitalised word, an unknown option and an unknown command followed by an option all
// count as argument errors.
TEST(Root, ArgumentErrorsExitTwoWithNothingOnStandardOutput) {
    for (auto words : std::vector<std::vector<std::string>>{{"Flags"}, {"--nope"}, {"nope", "--json"}}) {
        auto result = RootTests::Run(words).go();
        EXPECT_EQ(result.exit, 2) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err, "");
    }
}

// The refusal names the first words the line can't take: the root's own before any command's, and
// an option that the named command hasn't with the word after it. Nothing is sent.
TEST(Root, ARefusalNamesTheFirstWordsTheLineCantTake) {
    // said is the text after "The following": singular when one word is refused, plural when the
    // refusal lists several words.
    struct Case {
        std::vector<std::string> words;
        std::string said;
    };
    for (const auto& c : std::vector<Case>{
             {{"--bogus", "builds", "x", "list"}, "argument was not expected: --bogus"},
             {{"-z", "builds", "bogus", "list"}, "argument was not expected: -z"},
             {{"-z", "kit", "--text", "update-prompts", "message"}, "argument was not expected: -z"},
             {{"--json", "builds", "--version", "1.2", "list"}, "argument was not expected: --json"},
             {{"builds", "--version", "1.2", "list"}, "arguments were not expected: --version 1.2"},
             {{"builds", "x", "--bogus", "list"}, "arguments were not expected: x --bogus"},
         }) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        // A service is attached so that any request a line let through would be recorded and fail
        // the last check.
        morvu::test::FakeService service;
        auto result = RootTests::Run(c.words).service(service).token("t").go();
        EXPECT_EQ(result.exit, 2) << result.err;
        // The whole stderr is compared, so the refusal must be exactly these two lines.
        EXPECT_EQ(result.err, "The following " + c.said + "\nRun with --help for more information.\n");
        EXPECT_EQ(result.out, "");
        EXPECT_TRUE(service.requests().empty());
    }
}

// Zero, a negative number, a word and a number past 64 bits must each be rejected as a width,
// leaving the help complete.
TEST(Root, ColumnsThatAreNotAWidthDoNotBreakHelp) {
    for (const char* columns : {"0", "-5", "wide", "99999999999999999999999"}) {
        auto result = RootTests::Run{"--help"}.env("COLUMNS", columns).go();
        EXPECT_EQ(result.exit, 0) << columns;
        EXPECT_TRUE(endsWith(result.out, CLIError::help() + "\n"));
    }
}

} // namespace RootTests
