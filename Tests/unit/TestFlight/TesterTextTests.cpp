/*
 * Checks the text printed for testers and for the results of invite, remove, invite-again and
 * refused actions. Rendered lines carry style marks that TextStyle::forTerminal turns into escape
 * sequences. So the tests compare plain output with styles off, and escape codes after that
 * conversion with styles on. A fixed page of four testers covers a full name, a public-link tester
 * without an email, a last name alone, and an unknown state; group ids are looked up in a map of
 * names.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/TestFlight/TesterText.h"
#include "support/Decoding.h"

namespace morvu::TesterTextTests {
namespace {

using morvu::test::read;
using Lines = std::vector<std::string>;

// Group names by id; the page also uses the id gone, which has no entry here.
const std::map<std::string, std::string> names{{"g1", "Beta"}, {"g2", "Friends"}};

// What the terminal gets of rendered lines: the marks of our styles as their escape sequences.
std::vector<std::string> terminal(std::vector<std::string> lines) {
    // Converts each line in place, in the copy taken by value.
    for (auto& line : lines) line = TextStyle::forTerminal(line);
    return lines;
}

// Decodes a whole page and keeps only its testers.
std::vector<Tester> testersFrom(const char* json) { return read<TestersPart>(json).testers; }

const char* page = R"({"groups": [], "total": 4, "testers": [
    {"testerId": "t1", "firstName": "Ada", "lastName": "Lovelace", "email": "ada@example.com",
     "state": "installed", "groupIds": ["g2", "gone", "g1"]},
    {"testerId": "t2", "state": "accepted", "groupIds": ["gone"], "publicLink": true},
    {"testerId": "t3", "lastName": "Ray", "email": "ray@example.com", "state": "notinvited", "groupIds": ["g1"]},
    {"testerId": "t4", "email": "x@example.com", "state": "somethingnew", "groupIds": []}]})";

} // namespace

TEST(TesterText, OneAlignedLinePerTester) {
    // Cells are padded to the widest of their column. A missing email shows public link and a
    // missing name shows a dash; notinvited becomes two words, and an unknown state stays as sent.
    // Group names follow the tester's order, and the unmapped id is dropped. The unknown state
    // gets the hollow dot.
    EXPECT_EQ(TestFlightText::testers(testersFrom(page), names, TextStyle{false}),
              (Lines{
                  "\u25CF ada@example.com  Ada Lovelace  installed     Friends, Beta",
                  "\u25CF public link      \u2013             accepted",
                  "\u25CF ray@example.com  Ray           not invited   Beta",
                  "\u25CB x@example.com    \u2013             somethingnew",
              }));
    // No testers give no lines, not even a header.
    EXPECT_TRUE(TestFlightText::testers({}, names, TextStyle{false}).empty());
}

TEST(TesterText, DotsByStateAndDimTexts) {
    // With styles on, installed and accepted get a green dot, notinvited a yellow one and revoked
    // a red one; the unknown state's hollow dot is dim, as are the public-link text and the dash.
    auto lines = terminal(TestFlightText::testers(testersFrom(page), names, TextStyle{true}));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(lines[0].starts_with("\x1b[32m\u25CF\x1b[39m ada@example.com")) << lines[0];
    EXPECT_TRUE(lines[1].starts_with("\x1b[32m\u25CF\x1b[39m \x1b[2mpublic link\x1b[22m")) << lines[1];
    EXPECT_NE(lines[1].find("\x1b[2m\u2013\x1b[22m"), std::string::npos) << lines[1];
    EXPECT_TRUE(lines[2].starts_with("\x1b[33m\u25CF\x1b[39m ray@example.com")) << lines[2];
    EXPECT_TRUE(lines[3].starts_with("\x1b[2m\u25CB\x1b[22m x@example.com")) << lines[3];
    auto revoked = testersFrom(R"({"groups": [], "total": 1, "testers": [
        {"testerId": "t", "email": "r@example.com", "state": "revoked", "groupIds": []}]})");
    EXPECT_TRUE(terminal(TestFlightText::testers(revoked, names, TextStyle{true}))[0].starts_with("\x1b[31m\u25CF\x1b[39m"));
}

TEST(TesterText, TesterWrittenTextCannotDriveTheTerminal) {
    // The names, email, state and group name carry escape and control characters; the expected
    // line shows them all removed, so only printable text reaches the terminal.
    auto testers = testersFrom(R"({"groups": [], "total": 1, "testers": [
        {"testerId": "t", "firstName": "Ev\u001b]52;c;cGF3bg==\u0007e", "lastName": "Q\u009b2J\nX",
         "email": "e\u001b[31m@example.com", "state": "in\rstalled", "groupIds": ["g1"]}]})");
    const auto lines = TestFlightText::testers(testers, {{"g1", "Be\u001b[5mta"}}, TextStyle{false});
    // The line feed and the carriage return are breaks, which a cell shows as a space.
    EXPECT_EQ(lines, (Lines{"\u25CB e[31m@example.com  Ev]52;c;cGF3bg==e Q2J X  in stalled  Be[5mta"}));
}

TEST(TesterText, ChangeLines) {
    // One address is named; several are counted, with a comma for thousands. Group names are
    // quoted and joined with commas and a final and, and the closing sentence changes for more
    // than one tester.
    EXPECT_EQ(TestFlightText::invited({"ada@example.com"}, {"A", "B"}),
              "\u2713 Invited ada@example.com to \"A\" and \"B\". Apple emails the invite.");
    EXPECT_EQ(TestFlightText::invited({"a@x.io", "b@x.io", "c@x.io"}, {"Beta"}),
              "\u2713 Invited 3 testers to \"Beta\". Apple emails each their invite.");
    EXPECT_EQ(TestFlightText::invited(std::vector<std::string>(1200, "a@x.io"), {"A", "B", "C"}),
              "\u2713 Invited 1,200 testers to \"A\", \"B\" and \"C\". Apple emails each their invite.");

    // The second sentence goes on its own line and is dimmed only when styles are on; an empty
    // list still reads as 0 testers.
    EXPECT_EQ(TestFlightText::removed({"ada@example.com"}, TextStyle{false}),
              "\u2713 Removed ada@example.com from every group of this app's TestFlight.\n"
              "Their testing of your other apps stays.");
    EXPECT_EQ(TextStyle::forTerminal(TestFlightText::removed({}, TextStyle{true})),
              "\u2713 Removed 0 testers from every group of this app's TestFlight.\n"
              "\x1b[2mTheir testing of your other apps stays.\x1b[22m");

    EXPECT_EQ(TestFlightText::invitedAgain({"ada@example.com"}), "\u2713 Asked Apple to email ada@example.com their invite again.");
    // Two equal addresses still count as 2, since the list isn't deduplicated.
    EXPECT_EQ(TestFlightText::invitedAgain({"a@x.io", "a@x.io"}), "\u2713 Asked Apple to email 2 testers their invites again.");

    // A refused line puts a cross before the address and the reason, strips escapes, and turns the
    // line break in the reason into a space.
    EXPECT_EQ(TestFlightText::refused({"h\u001b[2Jide@icloud.com", "Hide My Email\naddresses can't get invites."}),
              "\u2717 h[2Jide@icloud.com: Hide My Email addresses can't get invites.");
}

} // namespace morvu::TesterTextTests
