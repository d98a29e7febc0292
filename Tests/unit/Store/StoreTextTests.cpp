/*
 * Tests StoreText's text helpers. runnable wraps a shell command into lines ending in backslashes.
 * It breaks only before option groups, which start at a word beginning with "--", and keeps quoted
 * and escaped spaces inside their words. It counts characters, not bytes, and reserves room for a
 * later " \" on every group but the last. Other tests cover withoutEmptyEnd, the rendering of a
 * job plain and styled, the choice of a job's subject, and hint and dim.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Store/StoreText.h"
#include "support/Decoding.h"

namespace StoreTextTests {

using morvu::StoreText::runnable;
using Lines = std::vector<std::string>;

// The arguments are the command, the first line's prefix, the continuation prefix and the width. A
// command that fits stays on one line.
TEST(StoreTextRunnable, KeepsACommandThatFitsOnOneLine) {
    EXPECT_EQ(runnable("morvu offer-codes generate pro.monthly --offer Spring --count 500", "Next: ", "        ", 80),
              (Lines{"Next: morvu offer-codes generate pro.monthly --offer Spring --count 500"}));
    // Runs of spaces collapse to one.
    EXPECT_EQ(runnable("morvu   products  view   pro", "", "", 80), (Lines{"morvu products view pro"}));
    // An empty or blank command still gives one line holding just the prefix.
    EXPECT_EQ(runnable("", "Next: ", "  ", 80), (Lines{"Next: "}));
    EXPECT_EQ(runnable("    ", "> ", "  ", 80), (Lines{"> "}));
}

// At width 50 the first line is 45 characters plus " \" before the next group would push it past
// 50. The second line holds both --override groups at 43 characters, and --starts then needs
// another line.
TEST(StoreTextRunnable, BreaksBeforeAnOptionGroupThatDoesNotFit) {
    auto lines = runnable("morvu prices set --product pro.monthly 4.99 --override 'us=keep' --override se=59 --starts 2026-03-01",
                          "  ", "      ", 50);
    EXPECT_EQ(lines, (Lines{
                         "  morvu prices set --product pro.monthly 4.99 \\",
                         "      --override 'us=keep' --override se=59 \\",
                         "      --starts 2026-03-01",
                     }));
}

TEST(StoreTextRunnable, ReservesRoomForALaterBackslashExceptOnTheLastGroup) {
    // "ab --cd" is 7 characters: the last group fits exactly, with no room reserved.
    EXPECT_EQ(runnable("ab --cd", "", "+", 7), (Lines{"ab --cd"}));
    EXPECT_EQ(runnable("ab --cd", "", "+", 6), (Lines{"ab \\", "+--cd"}));
    // A group that is not the last needs two more characters of room: at width 8, "ab --cd"
    // would fit but leave no room for its " \".
    EXPECT_EQ(runnable("ab --cd --e", "", "+", 9), (Lines{"ab --cd \\", "+--e"}));
    EXPECT_EQ(runnable("ab --cd --e", "", "+", 8), (Lines{"ab \\", "+--cd \\", "+--e"}));
}

TEST(StoreTextRunnable, KeepsQuotedAndEscapedSpacesInsideTheirWords) {
    // Width 1 forces a break before every group, which shows where the groups end. "morvu x" stays
    // together because x does not start with "--".
    EXPECT_EQ(runnable("morvu x --name 'Spring sale' --note a\\ b --z \"c d\"", "", "  ", 1),
              (Lines{"morvu x \\", "  --name 'Spring sale' \\", "  --note a\\ b \\", "  --z \"c d\""}));
    // A backslash inside single quotes escapes nothing, and an escaped quote opens no quoting.
    EXPECT_EQ(runnable("a 'b\\' --c it\\'s --d", "", "", 1), (Lines{"a 'b\\' \\", "--c it\\'s \\", "--d"}));
}

// A group wider than the width goes whole onto its own line rather than being split.
TEST(StoreTextRunnable, NeverCutsAGroupLongerThanTheWidth) {
    EXPECT_EQ(runnable("morvu products localize --description 'a very long text indeed'", "", "    ", 20),
              (Lines{"morvu products localize \\", "    --description 'a very long text indeed'"}));
}

TEST(StoreTextRunnable, CountsCharactersNotBytes) {
    // "köp --å" is 7 characters but 9 bytes.
    EXPECT_EQ(runnable("köp --å", "", "  ", 7), (Lines{"köp --å"}));
    // At width 6 the 7 characters no longer fit, so "--å" moves to a continuation line.
    EXPECT_EQ(runnable("köp --å", "", "  ", 6), (Lines{"köp \\", "  --å"}));
}

// --- empty entries and jobs ---

using morvu::TextStyle;
using morvu::test::read;

// TextStyle{false} renders plain text. TextStyle{true} adds style marks that forTerminal turns
// into escape sequences.
const TextStyle plainStyle{false};
const TextStyle styled{true};

// What the terminal gets of rendered lines: the marks of our styles as their escape sequences.
std::vector<std::string> terminal(std::vector<std::string> lines) {
    for (auto& line : lines) line = TextStyle::forTerminal(line);
    return lines;
}

// Only trailing empty strings go: a blank " " is kept, and an all-empty list becomes empty.
TEST(StoreTextProducts, WithoutEmptyEndDropsOnlyTrailingEmptyEntries) {
    using morvu::StoreText::withoutEmptyEnd;
    EXPECT_EQ(withoutEmptyEnd({"a", "", "b", "", ""}), (Lines{"a", "", "b"}));
    EXPECT_EQ(withoutEmptyEnd({"a", " "}), (Lines{"a", " "}));
    EXPECT_EQ(withoutEmptyEnd({"", ""}), Lines{});
    EXPECT_EQ(withoutEmptyEnd({}), Lines{});
}

// Builds a finished job with canUndo set and an upper-case ID. extra is spliced in before the
// closing brace, so it must begin with a comma.
morvu::StoreJob sampleJob(std::string_view state, std::string_view extra = "") {
    return read<morvu::StoreJob>(R"({"id": "1B4E28BA-2FA1-11D2-883F-0016D3CCA427", "state": ")" + std::string(state) +
                                 R"(", "done": 175, "total": 175, "canUndo": true)" + std::string(extra) + "}");
}

TEST(StoreTextJobs, DoneJobThatCanBeUndone) {
    const auto now = morvu::Clock::now();
    // The command word given to job appears only in the Undo line, and the ID shows lowered.
    EXPECT_EQ(morvu::StoreText::job(sampleJob("done"), "prices", plainStyle, now),
              (Lines{
                  "The subscription's price change   1b4e28ba-2fa1-11d2-883f-0016d3cca427",
                  "",
                  "Progress  \u25CF done, all 175 countries",
                  "Undo      until it starts",
                  "",
                  "Undo: morvu prices undo 1b4e28ba-2fa1-11d2-883f-0016d3cca427",
              }));
    auto lines = terminal(morvu::StoreText::job(sampleJob("done"), "availability", styled, now));
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "\x1b[1mThe subscription's price change\x1b[22m   "
                        "\x1b[2m1b4e28ba-2fa1-11d2-883f-0016d3cca427\x1b[22m");
    EXPECT_NE(lines[2].find("\x1b[32m\u25CF\x1b[39m done"), std::string::npos);
    EXPECT_EQ(lines[5], "\x1b[2mUndo: morvu availability undo 1b4e28ba-2fa1-11d2-883f-0016d3cca427\x1b[22m");
}

TEST(StoreTextJobs, OnlyADoneJobOffersItsUndo) {
    const auto now = morvu::Clock::now();
    struct Case {
        std::string state;
        std::string marker;
    };
    // Each of these states renders only three lines and no Undo, even though canUndo is true.
    // Failed is red, running and undoing are yellow, and undone is a dim hollow circle.
    for (const auto& c : std::vector<Case>{{"failed", "\x1b[31m\u25CF\x1b[39m"},
                                           {"running", "\x1b[33m\u25CF\x1b[39m"},
                                           {"undoing", "\x1b[33m\u25CF\x1b[39m"},
                                           {"undone", "\x1b[2m\u25CB\x1b[22m"}}) {
        auto lines = terminal(morvu::StoreText::job(sampleJob(c.state), "prices", styled, now));
        ASSERT_EQ(lines.size(), 3u) << c.state;
        EXPECT_NE(lines[2].find(c.marker + " "), std::string::npos) << c.state;
        for (const auto& line : lines) EXPECT_EQ(line.find("Undo"), std::string::npos) << c.state;
    }
}

// The subject follows kind and details. productName wins over product, and app.availability uses
// details.app or falls back to "The app's". No kind, or an unknown kind, reads as a price change.
TEST(StoreTextJobs, SubjectsByKind) {
    struct Case {
        std::string extra;
        std::string subject;
    };
    for (const auto& c : std::vector<Case>{
             {"", "The subscription's price change"},
             {R"(, "details": {"productName": "Pro Monthly", "product": "pro.monthly"})", "Pro Monthly's price change"},
             {R"(, "details": {"product": "pro.monthly"}, "kind": "subscription.intro")",
              "pro.monthly's introductory offer"},
             {R"(, "kind": "subscription.introdelete")", "The subscription's introductory offers taken off"},
             {R"(, "kind": "app.availability", "details": {"app": "Weather"})", "Weather's availability"},
             {R"(, "kind": "app.availability")", "The app's availability"},
             {R"(, "kind": "something.new")", "The subscription's price change"},
         })
        EXPECT_EQ(morvu::StoreText::subject(sampleJob("done", c.extra)), c.subject) << c.extra;
}

// hint joins the label and command with ": " and dims the whole line when styled. A long command
// wraps with an eight-space continuation indent. Each line is dimmed only after its indent, and
// the lines are joined with "\n".
TEST(StoreTextHint, DimsEachLineAfterItsIndent) {
    using morvu::StoreText::hint;
    EXPECT_EQ(hint("Next", "morvu offer-codes generate pro.monthly --offer o1", plainStyle),
              "Next: morvu offer-codes generate pro.monthly --offer o1");
    EXPECT_EQ(TextStyle::forTerminal(hint("Next", "morvu offer-codes generate pro.monthly --offer o1", styled)),
              "\x1b[2mNext: morvu offer-codes generate pro.monthly --offer o1\x1b[22m");
    std::string longer =
        "morvu offer-codes create pro.monthly --name 'Spring sale for everyone' --mode freetrial --duration oneweek";
    EXPECT_EQ(TextStyle::forTerminal(hint("Next", longer, styled)),
              "\x1b[2mNext: morvu offer-codes create pro.monthly --name 'Spring sale for everyone' \\\x1b[22m\n"
              "        \x1b[2m--mode freetrial --duration oneweek\x1b[22m");
    // dim leaves a blank string unstyled.
    EXPECT_EQ(morvu::StoreText::dim("   ", styled), "   ");
}

} // namespace StoreTextTests
