/*
 * Checks the next-step command lines suggested from beta-testing data: the needs listed for
 * missing test info, and the commands for a build, keyed by action name. A small helper makes a
 * build with a fixed id, platform and number and a chosen state, and each test then adjusts it.
 * The tests pin how the state, the upload flag, the can-flags and the platform choose and shape
 * the commands. They also pin what happens to a build number that can't stand as a plain shell
 * word: it is moved after a double dash, or replaced by the build's id.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/TestFlight/TestFlightNext.h"

namespace TestFlightNextTests {

using morvu::Next;
using Commands = Next::Commands;
namespace NextFor = morvu::NextFor;

namespace {

// Fixes every field the command lines are built from (id b1, platform ios, number 42), so only the
// state differs between calls.
morvu::ManagedBuild build(std::string state) {
    morvu::ManagedBuild b;
    b.buildId = "b1";
    b.platform = "ios";
    b.number = "42";
    b.state = std::move(state);
    return b;
}

} // namespace

TEST(NextTestInfo, Needs) {
    morvu::TestInfo info;
    // Five missing keys give four needs, because the lower-case and camel-case feedback spellings
    // fold into the one need keyed feedbackEmail, which takes second place.
    info.missing = {"contact", "feedbackemail", "description", "feedbackEmail", "privacy"};
    auto needs = NextFor::needs(info);
    ASSERT_EQ(needs.size(), 4u);
    EXPECT_EQ(needs[0].label, "a contact");
    // Need compares its key, its label and its command words together, so this checks all three at
    // once.
    EXPECT_EQ(needs[1], (Next::Need{"feedbackEmail", "a feedback email",
                                    "testflight info set --language en-US --feedback-email <address>"}));
    EXPECT_EQ(needs[2].words, "testflight info set --language en-US --description <text>");
    // both spellings of the feedback address mean the one need
    EXPECT_EQ(Next::commandsFor(needs, 5).size(), 3u);
}

TEST(NextBuild, ByState) {
    auto testing = build("testing");
    testing.platform = "tvos";
    testing.canSubmit = testing.canDeclareExempt = true;
    // A testing build with both can-flags gets all five actions in this order; since the platform
    // isn't ios, each line carries --platform tvos, and each names the app with --app 2.
    EXPECT_EQ(NextFor::build(testing, 2), (Commands{
                                           {"compliance", "morvu builds compliance 42 --platform tvos --app 2"},
                                           {"submit", "morvu builds submit 42 --platform tvos --app 2"},
                                           {"distribute", "morvu builds distribute 42 --add <group> --platform tvos --app 2"},
                                           {"whatToTest", "morvu builds test-notes 42 <text> --platform tvos --app 2"},
                                           {"expire", "morvu builds expire 42 --platform tvos --app 2"},
                                       }));
    // An internal-only build keeps three of the actions.
    EXPECT_EQ(NextFor::build(build("internalonly"), 2).size(), 3u);
    // A build missing compliance can only be expired, and the default ios platform adds no
    // --platform option.
    EXPECT_EQ(NextFor::build(build("missingcompliance"), 2), (Commands{{"expire", "morvu builds expire 42 --app 2"}}));
    // Builds in these states get no commands at all; streaming the state names the failing case.
    for (const char* state : {"expired", "processing", "failed"}) EXPECT_TRUE(NextFor::build(build(state), 2).empty()) << state;

    // A build still flagged as an upload gets nothing, even in the testing state with canSubmit
    // set.
    auto upload = build("testing");
    upload.upload = true;
    upload.canSubmit = true;
    EXPECT_TRUE(NextFor::build(upload, 2).empty());
}

TEST(NextBuild, ANumberStartingWithADash) {
    auto testing = build("testing");
    testing.platform = "tvos";
    testing.number = "-1";
    // A number starting with a dash would read as an option, so it goes after a -- marker at the
    // end of each line, with a placeholder such as <text> after it; compliance and submit are
    // absent because neither can-flag is set here.
    EXPECT_EQ(NextFor::build(testing, 2),
              (Commands{
                  {"distribute", "morvu builds distribute --add <group> --platform tvos --app 2 -- -1"},
                  {"whatToTest", "morvu builds test-notes --platform tvos --app 2 -- -1 <text>"},
                  {"expire", "morvu builds expire --platform tvos --app 2 -- -1"},
              }));
}

// A number no shell word can hold (a NUL) names the build by Apple's ID of it, when that reads back
// as an ID; else the commands are left out, as they are for a platform holding a NUL.
TEST(NextBuild, ANumberHoldingANulGoesByTheBuildsId) {
    // Pairs the id given to the build with the word expected to name it.
    struct Case {
        std::string buildId;
        std::string word;
    };
    // Three bytes with a NUL in the middle. Splitting the literal keeps the 5 out of the \0
    // escape, and the length argument keeps the string from ending at the NUL.
    const std::string nul("4\0" "5", 3);
    // Ids that read back as an id are used as they are; ids that would read as something else, or
    // the empty id, leave the unusable number as the word.
    for (const auto& c : std::vector<Case>{
             {"b1", "b1"},
             {"8f0e-11aa", "8f0e-11aa"},
             {"45", nul},       // read back as a build number
             {"1.2 (45)", nul}, // read back as a version and a number
             {" b1", nul},      // read back trimmed
             {"", nul},
         }) {
        auto b = build("testing");
        b.number = nul;
        b.buildId = c.buildId;
        EXPECT_EQ(NextFor::buildWord(b), c.word) << c.buildId;
    }
    auto b = build("testing");
    b.number = nul;
    // With the number holding a NUL, expire names the build by its id b1, and ios adds no platform
    // option.
    EXPECT_EQ(NextFor::build(b, 2).at("expire"), "morvu builds expire b1 --app 2");
    b.number = "45";
    // A plain number is used unchanged.
    EXPECT_EQ(NextFor::buildWord(b), "45");
    // A platform holding a NUL can't be a shell word either, so every command line still returned
    // must fail Next::canName.
    b.platform = std::string("mac\0os", 6);
    for (const auto& [key, line] : NextFor::build(b, 2)) EXPECT_FALSE(Next::canName(line)) << key;
}

} // namespace TestFlightNextTests
