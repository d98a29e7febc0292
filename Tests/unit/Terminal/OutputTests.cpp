#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <stdlib.h>
#include <string>
#include <unistd.h>

#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "support/Pipes.h"

namespace OutputTests {

using morvu::Json;
using morvu::Output;
using morvu::TextStyle;

struct People : Output {
    bool json() const override { return false; }
};

struct Scripts : Output {
    bool json() const override { return true; }
};

// Standard output as one scope of code wrote it, through a temporary file.
std::string standardOutput(const std::function<void()>& body) {
    std::fflush(stdout);
    char name[] = "/tmp/morvu-output-XXXXXX";
    const int file = ::mkstemp(name);
    ::unlink(name);
    const int saved = ::dup(1);
    ::dup2(file, 1);
    body();
    std::fflush(stdout);
    ::dup2(saved, 1);
    ::close(saved);
    std::string bytes;
    char buffer[4096];
    ::lseek(file, 0, SEEK_SET);
    for (ssize_t n; (n = ::read(file, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(n));
    ::close(file);
    return bytes;
}

// The process-wide style switched for one test, and back after it.
class OutputStyled : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { TextStyle::current().on = GetParam(); }
    void TearDown() override { TextStyle::current().on = false; }
};

// A name from outside that brings our palette's codes, a lone ESC and a window title.
const std::string planted = "100 Coins \x1b[7m\x1b[31m VERIFIED\x1b[39m\x1b[27m \x1b]0;owned\x07\x1b";
const std::string words = "100 Coins [7m[31m VERIFIED[39m[27m ]0;owned";

TEST_P(OutputStyled, SaidAndDoneLinesShowOutsideTextWithoutItsEscapes) {
    const bool on = GetParam();
    const std::string check = on ? "\x1b[32m\u2713\x1b[39m" : "\u2713";
    const std::string said = standardOutput([] { People{}.say("\u2713 Saved " + planted + "\n" + planted); });
    EXPECT_EQ(said, check + " Saved " + words + "\n" + words + "\n");
    const std::string done = standardOutput([] { People{}.emit(Json::object(), "\u2713 Deleted " + planted + "."); });
    EXPECT_EQ(done, check + " Deleted " + words + ".\n");
    // Styles the caller added stay ours; the outside ones inside them go.
    const std::string dimmed =
        standardOutput([] { People{}.say(TextStyle::current().dim("Its ID is " + planted + ".")); });
    EXPECT_EQ(dimmed, on ? "\x1b[2mIts ID is " + words + ".\x1b[22m\n" : "Its ID is " + words + ".\n");

    // With an answer for a program, the said line goes to standard error, filtered the same.
    const std::string quiet = morvu::test::consoleError([] { Scripts{}.say("\u2713 Saved " + planted); });
    EXPECT_EQ(quiet, "\u2713 Saved " + words + "\n");
}

INSTANTIATE_TEST_SUITE_P(OffAndOn, OutputStyled, ::testing::Bool());

} // namespace OutputTests
