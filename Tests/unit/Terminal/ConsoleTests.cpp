/*
 * Tests how the console writes to its error stream, asks yes-or-no questions, shows one-line
 * progress, finds its width, chooses to spin and style from the kinds of its streams and the
 * environment, and plays the koala peek animation. ConsoleTest swaps the input, output and error
 * descriptors for pipes or pseudo-terminals and afterwards restores them along with the spinner
 * switch and clock speed, since all three are global. PeekTest captures the peek's bytes on a pipe
 * and the pauses taken under manual time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Terminal/Console.h"
#include "MorvuCLI/Terminal/KoalaArt.h"
#include "MorvuCLI/Terminal/Spinner.h"
#include "support/Fixtures.h"
#include "support/Pipes.h"
#include "support/Pty.h"

namespace morvu::ConsoleTests {
namespace {

using test::Pipe;
using test::Pty;
using test::ScopedEnv;

// Console pointed at other streams for one test.
class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = Console::streams(); }
    void TearDown() override {
        Console::useStreams(saved_);
        Spinner::enabled = false;
        Clock::setSpeed(1);
    }
    void use(int input, int output, int error) { Console::useStreams({input, output, error}); }

    Console::Streams saved_;
};

TEST_F(ConsoleTest, ErrorWritesTheTextAndALineFeed) {
    Pipe err;
    use(0, 1, err.write);
    Console::error("Not signed in. Run morvu login.");
    Console::error("");
    EXPECT_EQ(err.drain(), "Not signed in. Run morvu login.\n\n");
}

// The spinner draws frames while the work runs; the loop waits until a frame is visible, so the
// error is written over a shown mark.
TEST_F(ConsoleTest, ErrorClearsATurningMarkFirst) {
    Pipe err;
    use(0, 1, err.write);
    Spinner::enabled = true;
    Clock::setSpeed(10);
    std::string before;
    Spinner::during([&] {
        while (before.find("\r[") == std::string::npos) {
            // Polling up to one second before draining avoids a busy loop while frames are
            // awaited.
            pollfd wait{err.read, POLLIN, 0};
            ::poll(&wait, 1, 1000);
            before += err.drain();
        }
        Console::error("Saved.");
    });
    std::string all = before + err.drain();
    std::size_t text = all.find("Saved.\n");
    ASSERT_NE(text, std::string::npos);
    // Everything before the message must end with a frame's closing bracket followed by the line
    // clear.
    EXPECT_TRUE(all.substr(0, text).ends_with("]\r\x1b[2K")) << all;
}

// Surrounding blanks and case are ignored, and CR LF or no line end at all are accepted, but
// anything other than y or yes, including nothing, counts as no.
TEST_F(ConsoleTest, AskTakesOnlyYAndYes) {
    struct Case {
        std::string typed;
        bool yes;
    } cases[] = {
        {"y\n", true},  {"yes\n", true}, {"  Yes \n", true}, {"YES\r\n", true}, {"\tY", true},
        {"yep\n", false}, {"n\n", false}, {"\n", false},     {"", false},       {"no\n", false},
        {"y e s\n", false},
    };
    for (const auto& c : cases) {
        Pipe in, err;
        ASSERT_EQ(::write(in.write, c.typed.data(), c.typed.size()), static_cast<ssize_t>(c.typed.size()));
        // Closing the writer gives end of input, so cases without a line feed are not left
        // waiting.
        in.closeWrite();
        use(in.read, 1, err.write);
        EXPECT_EQ(Console::ask("Change the price of 3 storefronts?"), c.yes) << c.typed;
        // The prompt goes to the error stream with " [y/N] " appended.
        EXPECT_EQ(err.drain(), "Change the price of 3 storefronts? [y/N] ");
    }
}

TEST_F(ConsoleTest, AskReadsOneLineAndLeavesTheRest) {
    Pipe in, err;
    std::string typed = "y\nsecond line\n";
    ASSERT_EQ(::write(in.write, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    in.closeWrite();
    use(in.read, 1, err.write);
    EXPECT_TRUE(Console::ask("Go on?"));
    // The rest stays on the descriptor, so ask reads no further than the first line feed.
    EXPECT_EQ(in.drain(), "second line\n");
}

TEST_F(ConsoleTest, ProgressRewritesOneLine) {
    Pipe err;
    use(0, 1, err.write);
    Console::progress("Uploading 1 of 3");
    Console::progress("Uploading 2 of 3");
    Console::progressDone();
    // Each update starts by clearing the line, and progressDone leaves only a clear.
    EXPECT_EQ(err.drain(), "\r\x1b[2KUploading 1 of 3\r\x1b[2KUploading 2 of 3\r\x1b[2K");
}

TEST_F(ConsoleTest, ProgressKeepsTheMarkAwayUntilDone) {
    Pipe err;
    use(0, 1, err.write);
    Spinner::enabled = true;
    Clock::setSpeed(10);
    std::string during, after;
    Spinner::during([&] {
        Console::progress("Uploading 1 of 3");
        // Sleeping long enough for several frames shows that none is drawn while a progress line
        // stands.
        Clock::sleep(std::chrono::milliseconds(1500)); // fifteen ticks
        during = err.drain();
        Console::progressDone();
        while (after.find("\r[") == std::string::npos) {
            pollfd wait{err.read, POLLIN, 0};
            ::poll(&wait, 1, 1000);
            after += err.drain();
        }
    });
    EXPECT_TRUE(during.ends_with("\r\x1b[2KUploading 1 of 3")) << "no frame over the progress line";
    // After progressDone the spinner draws again, its first frame right after the line is cleared.
    EXPECT_TRUE(after.starts_with("\r\x1b[2K\r[")) << "the mark is back after the progress line";
}

// Only digits with at most one leading plus, nonzero and fitting in a signed 64-bit value count;
// "9223372036854775808" is one past the largest, so it falls back to 80 like every other rejected
// value.
TEST_F(ConsoleTest, WidthWithoutATerminalComesFromColumns) {
    Pipe out;
    use(0, out.write, 2);
    struct Case {
        std::optional<std::string> columns;
        std::int64_t width;
    } cases[] = {
        {std::nullopt, 80},
        {"120", 120},
        {"wide", 80},
        {"+5", 5},
        {"007", 7},
        {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", 80},
        {"99999999999999999999999", 80},
        {" 120", 80},
        {"120 ", 80},
        {"12a", 80},
        {"", 80},
        {"+", 80},
        {"+-5", 80},
        {"1e3", 80},
        // No table is laid out at no width at all.
        {"0", 80},
        {"-3", 80},
    };
    for (const auto& c : cases) {
        ScopedEnv env("COLUMNS", c.columns);
        EXPECT_EQ(Console::width(), c.width) << c.columns.value_or("(unset)");
    }
}

// A terminal's window width wins over COLUMNS.
TEST_F(ConsoleTest, WidthOfATerminalIsItsWindow) {
    ScopedEnv env("COLUMNS", "120");
    Pty wide(132);
    use(0, wide.slave, 2);
    EXPECT_EQ(Console::width(), 132);

    Pty unsized(0);
    use(0, unsized.slave, 2);
    EXPECT_EQ(Console::width(), 120) << "a window of no columns falls back to COLUMNS";
}

// The cases show that both need TERM not exactly "dumb"; spinning also needs output and error both
// to be terminals, while styling needs only the output to be one and neither NO_COLOR nor CI set,
// even to an empty value.
TEST_F(ConsoleTest, SpinsAndStylesOnlyOnTerminals) {
    Pty terminal(100);
    Pipe pipe;
    test::TempDir folder;
    int file = ::open((folder.path() / "err.txt").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(file, 0);
    const int tty = terminal.slave;
    struct Case {
        const char* what;
        int output, error;
        std::optional<std::string> term, noColor, ci;
        bool spins, styles;
    } cases[] = {
        {"both terminals", tty, tty, "xterm-256color", {}, {}, true, true},
        {"TERM unset", tty, tty, {}, {}, {}, true, true},
        {"dumb terminal", tty, tty, "dumb", {}, {}, false, false},
        {"TERM Dumb is not dumb", tty, tty, "Dumb", {}, {}, true, true},
        {"NO_COLOR empty", tty, tty, "xterm", "", {}, true, false},
        {"NO_COLOR set", tty, tty, "xterm", "1", {}, true, false},
        {"CI set", tty, tty, "xterm", {}, "true", true, false},
        {"CI empty", tty, tty, "xterm", {}, "", true, false},
        {"errors to a file", tty, file, "xterm", {}, {}, false, true},
        {"output piped", pipe.write, tty, "xterm", {}, {}, false, false},
    };
    for (const auto& c : cases) {
        ScopedEnv term("TERM", c.term), noColor("NO_COLOR", c.noColor), ci("CI", c.ci);
        use(0, c.output, c.error);
        EXPECT_EQ(Console::spins(), c.spins) << c.what;
        EXPECT_EQ(Console::styles(), c.styles) << c.what;
    }
    ::close(file);
}

// The koala peeking beside some lines, written to a pipe on manual time, noting the pauses
// between its frames.
class PeekTest : public ConsoleTest {
protected:
    std::string peek(const std::vector<std::string>& beside) {
        // COLORTERM is unset so the drawn bytes do not depend on the caller's environment.
        ScopedEnv colorterm("COLORTERM", std::nullopt);
        Pipe err;
        use(0, 1, err.write);
        Clock::ManualTime clock;
        Console::peek(beside);
        pauses = clock.pauses();
        return err.drain();
    }
    static std::string row(const std::string& content) { return "\r\x1b[2K" + content + "\n"; }

    // art is the open drawing; shut supplies the row 3 drawn during the blink.
    const std::vector<std::string> art = KoalaArt::smallLines(false, false);
    const std::vector<std::string> shut = KoalaArt::smallLines(true, false);
    std::vector<std::chrono::milliseconds> pauses;
};

// Builds the eight rising frames: each moves up over the eight reserved rows and redraws them,
// frame k showing the top k rows of the art in the bottom k rows. For k = 3, rows 0 to 4 are empty
// and rows 5 to 7 hold art rows 0 to 2.
std::string rising(const std::vector<std::string>& art) {
    std::string bytes;
    for (int k = 1; k <= 8; ++k) {
        bytes += "\x1b[8A";
        for (int r = 0; r < 8; ++r) bytes += "\r\x1b[2K" + (r >= 8 - k ? art[r - (8 - k)] : "") + "\n";
    }
    return bytes;
}

TEST_F(PeekTest, TwoLinesStandOnRowsThreeAndFour) {
    std::string bytes = peek({"A new morvu is out: 1.2.0", "Run morvu update"});
    // Eight line feeds make room for the drawing before the cursor is hidden.
    std::string expected = "\n\n\n\n\n\n\n\n\x1b[?25l";
    expected += rising(art);
    expected += "\x1b[8A" + row(art[0]) + row(art[1]) + row(art[2]) + row(art[3] + "   A new morvu is out: 1.2.0") +
                row(art[4] + "   Run morvu update") + row(art[5]) + row(art[6]) + row(art[7]);
    // The blink moves up five rows from below the drawing to row 3, redraws it shut with its text,
    // and moves back down.
    expected += "\x1b[5A\r\x1b[2K" + shut[3] + "   A new morvu is out: 1.2.0\x1b[5B\r";
    expected += "\x1b[5A\r\x1b[2K" + art[3] + "   A new morvu is out: 1.2.0\x1b[5B\r";
    expected += "\x1b[?25h";
    EXPECT_EQ(bytes, expected);
    // A beat after each rising frame, a longer look at the whole, and a beat each way of the blink.
    std::vector<std::chrono::milliseconds> beats(8, std::chrono::milliseconds(35));
    beats.push_back(std::chrono::milliseconds(450));
    beats.insert(beats.end(), 2, std::chrono::milliseconds(140));
    EXPECT_EQ(pauses, beats);
}

TEST_F(PeekTest, NineLinesStartAtTheTopAndTheNinthIsLeftOut) {
    std::vector<std::string> beside;
    for (int i = 1; i <= 9; ++i) beside.push_back("line " + std::to_string(i));
    std::string bytes = peek(beside);
    std::string whole = "\x1b[8A";
    for (int r = 0; r < 8; ++r) whole += row(art[r] + "   line " + std::to_string(r + 1));
    std::string expected = "\n\n\n\n\n\n\n\n\x1b[?25l" + rising(art) + whole;
    expected += "\x1b[5A\r\x1b[2K" + shut[3] + "   line 4\x1b[5B\r";
    expected += "\x1b[5A\r\x1b[2K" + art[3] + "   line 4\x1b[5B\r";
    expected += "\x1b[?25h";
    EXPECT_EQ(bytes, expected);
    // The ninth line never appears, since the drawing has only eight rows.
    EXPECT_EQ(bytes.find("line 9"), std::string::npos);
}

TEST_F(PeekTest, OneLineStandsBesideTheEyesRowBelow) {
    std::string bytes = peek({"only"});
    // (8 - 1 + 1) / 2 = 4: the line is on row 4, so the blink (row 3) redraws no text.
    EXPECT_NE(bytes.find(row(art[4] + "   only")), std::string::npos);
    EXPECT_NE(bytes.find("\x1b[5A\r\x1b[2K" + shut[3] + "\x1b[5B\r"), std::string::npos);
}

} // namespace
} // namespace morvu::ConsoleTests
