/*
 * Tests the text the account commands print: wrapped breaks text into lines of whole words,
 * AccountText::whoami lays out the page for a signed-in account, and AccountText::use writes one
 * quota line. The Whoami fixture builds one account with a fixed grant. Each test changes one part
 * of it and reads back either the whole page or one labelled row found by row. Reset times are set
 * relative to one captured moment, and the expected text comes from Format::moment with that same
 * moment, so the checks don't depend on when they run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "MorvuCLI/Account/AccountText.h"
#include "MorvuCLI/Format/Format.h"

namespace morvu::AccountTextTests {
namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

// Built with false and with true; the styled page is passed through TextStyle::forTerminal before
// its escape sequences are checked.
const TextStyle plain{false};
const TextStyle styled{true};

TEST(Wrapped, FillsLinesWithWholeWords) {
    struct Case {
        std::string text;
        std::int64_t width;
        Lines lines;
    };
    // Width 11 fits "aaaaa bbbbb" because 5+1+5=11, while width 10 doesn't. A word longer than the
    // width takes a line alone and is never broken. Runs of spaces collapse, and a zero or
    // negative width puts each word alone. Empty or blank text gives no lines, and newline and tab
    // stay inside a word instead of breaking it.
    for (const auto& c : std::vector<Case>{
             // A line takes a word while its length, a space and the word stay within the width.
             {"aaaaa bbbbb ccccc", 10, {"aaaaa", "bbbbb", "ccccc"}},
             {"aaaaa bbbbb ccccc", 11, {"aaaaa bbbbb", "ccccc"}},
             {"aaaaa bbbbb ccccc", 5, {"aaaaa", "bbbbb", "ccccc"}},
             {"abcdefghijkl", 5, {"abcdefghijkl"}},
             {"ab abcdefghijkl cd", 5, {"ab", "abcdefghijkl", "cd"}},
             {"  one   two  ", 80, {"one two"}},
             {"a b c", 0, {"a", "b", "c"}},
             {"a b", -3, {"a", "b"}},
             {"", 10, {}},
             {"     ", 10, {}},
             {"line\nbreak\tand tab", 10, {"line\nbreak\tand", "tab"}},
             // Characters, not bytes: five accented letters are five.
             {"\u00e9\u00e9\u00e9\u00e9\u00e9 e\u0301", 7, {"\u00e9\u00e9\u00e9\u00e9\u00e9 e\u0301"}},
         }) {
        EXPECT_EQ(wrapped(c.text, c.width), c.lines) << "'" << c.text << "' at " << c.width;
    }
}

class Whoami : public ::testing::Test {
protected:
    // Captured once per test, so each expected reset text uses the same now that whoami receives.
    Clock::Moment now = Clock::now();

    // No appIds, approvals or quota are set, so the page shows the defaults for those.
    Me account() const {
        Me me;
        me.email = "ada@example.com";
        me.grant.name = "Ada's Mac";
        me.grant.client = "morvu-cli 1.1.2";
        me.grant.scopes = {"apps", "reviews", "replies"};
        return me;
    }
    // Matches the label exactly or followed by a space, so a label can't match a longer one; a
    // missing row returns a text that no expected line equals, so the failure shows it.
    static std::string row(const Lines& lines, const std::string& label) {
        for (const auto& line : lines)
            if (line == "  " + label || line.starts_with("  " + label + " ")) return line;
        return "(no " + label + " row)";
    }
};

TEST_F(Whoami, ThePage) {
    Me me = account();
    // The window resets two hours on; the week has no reset time, so its line has no resets part.
    me.quota = Quota{QuotaUse{12, 1000, now + 2h}, QuotaUse{1234, 10000, std::nullopt}};
    // Labels pad to an eleven-character column after the indent, and the approvals text wraps with
    // its continuation indented to that column. Counts above 999 get thousands separators; absent
    // appIds reads every app.
    EXPECT_EQ(AccountText::whoami(me, false, plain, now),
              (Lines{
                  "ada@example.com",
                  "",
                  "This sign-in",
                  "  Name       Ada's Mac · morvu-cli 1.1.2",
                  "  Apps       every app",
                  "  Allowed    apps, reviews, replies",
                  "  Approvals  changes that reach your users or can't be undone wait for you",
                  "             in the morvu app",
                  "",
                  "Calls",
                  "  12 of 1,000 this 5-hour window, resets " + Format::moment(now + 2h, now),
                  "  1,234 of 10,000 this week",
              }));
}

TEST_F(Whoami, RowsFollowTheGrant) {
    struct Case {
        const char* what;
        std::function<void(Grant&)> change;
        const char* label;
        std::string line;
    };
    // An empty name falls back to the client alone, and app counts are pluralised and separated.
    // Approvals other than every and auto, unknown words included, get the default text, checked
    // here by its first line. No scopes leaves the bare label with no trailing spaces.
    for (const auto& c : std::vector<Case>{
             {"no name", [](Grant& g) { g.name = ""; }, "Name", "  Name       morvu-cli 1.1.2"},
             {"one app", [](Grant& g) { g.appIds = std::vector<std::int64_t>{1}; }, "Apps", "  Apps       1 app"},
             {"no apps", [](Grant& g) { g.appIds = std::vector<std::int64_t>{}; }, "Apps", "  Apps       0 apps"},
             {"many apps", [](Grant& g) { g.appIds = std::vector<std::int64_t>(1200, 1); }, "Apps", "  Apps       1,200 apps"},
             {"every", [](Grant& g) { g.approvals = "every"; }, "Approvals",
              "  Approvals  every change waits for you in the morvu app"},
             {"auto", [](Grant& g) { g.approvals = "auto"; }, "Approvals", "  Approvals  full auto, nothing waits"},
             {"other word", [](Grant& g) { g.approvals = "sometimes"; }, "Approvals",
              "  Approvals  changes that reach your users or can't be undone wait for you"},
             {"no scopes", [](Grant& g) { g.scopes = {}; }, "Allowed", "  Allowed"},
         }) {
        Me me = account();
        c.change(me.grant);
        EXPECT_EQ(row(AccountText::whoami(me, false, plain, now), c.label), c.line) << c.what;
    }
}

TEST_F(Whoami, EveryScopeWrapsAt67Columns) {
    Me me = account();
    // The text after the thirteen-column label wraps at 67: the list up to "release," is 64
    // characters, and " sales," would make 71, so the rest goes on a line indented thirteen
    // spaces.
    me.grant.scopes = {"apps", "reviews", "replies", "feedback", "morvukit", "testflight", "release", "sales", "store"};
    auto lines = AccountText::whoami(me, false, plain, now);
    EXPECT_EQ(row(lines, "Allowed"), "  Allowed    apps, reviews, replies, feedback, morvukit, testflight, release,");
    auto at = std::find(lines.begin(), lines.end(), row(lines, "Allowed"));
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(*(at + 1), "             sales, store");
}

TEST_F(Whoami, EnvironmentTokenAddsTheLastRowAndNoEmailOrQuotaDropsParts) {
    Me me = account();
    me.email = std::nullopt;
    // The true argument marks the token as coming from MORVU_TOKEN.
    auto lines = AccountText::whoami(me, true, plain, now);
    EXPECT_EQ(lines.front(), "your morvu account");
    EXPECT_EQ(lines.back(), "  Token      from MORVU_TOKEN") << "label column stays 11 wide";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Calls"), 0);
    // Nine lines: heading, blank, section title, four grant rows, the approvals continuation and
    // the token row; no quota means no blank line and no Calls section.
    EXPECT_EQ(lines.size(), 9u);
}

TEST_F(Whoami, StyledPageAndServiceTextWithoutControls) {
    Me me = account();
    // A grant name that carries an escape sequence: the ESC character is dropped and the rest of
    // the text stays, so service text can't drive the terminal.
    me.grant.name = "Evil\x1b[2J Mac";
    auto lines = AccountText::whoami(me, true, styled, now);
    for (auto& line : lines) line = TextStyle::forTerminal(line);
    // Headings are bold and labels dim, each closed by the same reset; the client part after the
    // name is dim too.
    EXPECT_EQ(lines[0], "\x1b[1mada@example.com\x1b[22m");
    EXPECT_EQ(lines[2], "\x1b[1mThis sign-in\x1b[22m");
    EXPECT_EQ(lines[3], "  \x1b[2mName\x1b[22m       Evil[2J Mac \x1b[2m· morvu-cli 1.1.2\x1b[22m");
    // Styling added after padding must not leave a trailing space on any line.
    for (const auto& line : lines) EXPECT_FALSE(line.ends_with(" ")) << line;
}

TEST(AccountUse, OneQuotaLine) {
    auto now = Clock::now();
    // The reset part is added only when a reset time is given, and a negative use is printed as it
    // is, not clamped.
    EXPECT_EQ(AccountText::use(QuotaUse{0, 5, std::nullopt}, "this week", now), "0 of 5 this week");
    EXPECT_EQ(AccountText::use(QuotaUse{-3, 1234567, now + 26h}, "this week", now),
              "-3 of 1,234,567 this week, resets " + Format::moment(now + 26h, now));
}

} // namespace
} // namespace morvu::AccountTextTests
