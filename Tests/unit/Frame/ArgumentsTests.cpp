/*
 * Checks Morvu::arguments, which rewrites the typed words before the parser sees them. Commands
 * that moved are put under kit, also after help, and "ppp" after "prices" is replaced with the
 * word the parser knows. A word in another case, a word standing as an option's value, and any
 * word with an equals sign are passed on unchanged. A moved word is announced once on standard
 * error.
 */
#include <gtest/gtest.h>

#include "morvu/Frame/Root.h"

namespace ArgumentsTests {

using morvu::Morvu;
using Words = std::vector<std::string>;

// Matching is exact and positional. "whatsnew" is renamed as well as moved. "Flags" is left alone.
// "flags" after "--app" is that option's value. A lone "ppp" is not rewritten.
TEST(Arguments, MovedWordsAndThePppWord) {
    struct Case {
        Words given, parsed;
    } cases[] = {
        {{"whatsnew", "list"}, {"kit", "whats-new", "list"}},
        {{"flags", "set", "x"}, {"kit", "flags", "set", "x"}},
        {{"experiments"}, {"kit", "experiments"}},
        {{"update-prompts", "show"}, {"kit", "update-prompts", "show"}},
        {{"help", "flags"}, {"help", "kit", "flags"}},
        {{"help"}, {"help"}},
        {{"Flags"}, {"Flags"}},
        {{"kit", "flags"}, {"kit", "flags"}},
        {{"apps", "--app", "flags"}, {"apps", "--app", "flags"}},
        {{"prices", "ppp", "--json"}, {"prices", "daroro", "--json"}},
        {{"help", "prices", "ppp"}, {"help", "prices", "daroro"}},
        {{"ppp"}, {"ppp"}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        // Standard error is captured and thrown away so the move notices stay out of the test
        // output.
        testing::internal::CaptureStderr();
        EXPECT_EQ(Morvu::arguments(c.given), c.parsed);
        testing::internal::GetCapturedStderr();
    }
}

// Only the command word is rewritten: a value after "=", empty or not, reaches the parser as
// typed, so that one taken as another option's value keeps every byte.
TEST(Arguments, WordsWithAnEqualsSignStayAsTyped) {
    struct Case {
        Words given, parsed;
    } cases[] = {
        {{"email", "--search=", "--app", "1"}, {"email", "--search=", "--app", "1"}},
        {{"reviews", "--search=-x", "--search=a=", "--x=y"}, {"reviews", "--search=-x", "--search=a=", "--x=y"}},
        {{"a", "--=", "-s=", "--"}, {"a", "--=", "-s=", "--"}},
        {{"a", "--", "--search="}, {"a", "--", "--search="}},
    };
    for (const auto& c : cases) EXPECT_EQ(Morvu::arguments(c.given), c.parsed);
}

TEST(Arguments, AMovedWordIsAnnouncedOnce) {
    testing::internal::CaptureStderr();
    Morvu::arguments({"whatsnew", "list"});
    // The notice names the old and the new command. The "ppp" rewrite prints nothing.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "morvu whatsnew is now morvu kit whats-new.\n");
    testing::internal::CaptureStderr();
    Morvu::arguments({"prices", "ppp"});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

} // namespace ArgumentsTests
