#include <gtest/gtest.h>

#include "MorvuCLI/Core/CLIError.h"

namespace CLIErrorTests {

using morvu::CLIError;

TEST(CLIError, KindsFromExitCodes) {
    EXPECT_FALSE(CLIError::kindFrom(0));
    EXPECT_FALSE(CLIError::kindFrom(12));
    EXPECT_EQ(CLIError::kindFrom(11), CLIError::Kind::outdated);
    EXPECT_EQ(CLIError::kindFrom(1), CLIError::Kind::failed);
    int code = 1;
    for (auto kind : CLIError::allKinds) EXPECT_EQ(static_cast<int>(kind), code++);
}

TEST(CLIError, HelpLineListsElevenCodes) {
    EXPECT_EQ(CLIError::help(),
              "Exit codes: 1 failed, 2 used wrongly, 3 not signed in, 4 not allowed (the sign-in's scopes or apps), "
              "5 denied (in the morvu app, or at the question), 6 needs --yes (no terminal to ask at), "
              "7 not found, 8 over a quota, 9 morvu unreachable, 10 still waiting when the time ran out, "
              "11 morvu needs updating.");
}

TEST(CLIError, NotWrittenListsThePaths) {
    auto empty = CLIError::notWritten("The listing differs", {});
    EXPECT_EQ(empty.description(), "The listing differs, so nothing was written:\n\n--force writes over them.");
    auto two = CLIError::notWritten("Two differ", {"a.txt", "b/c.txt"});
    EXPECT_EQ(two.description(), "Two differ, so nothing was written:\n  a.txt\n  b/c.txt\n--force writes over them.");
    EXPECT_EQ(two.kind(), CLIError::Kind::failed);
    EXPECT_STREQ(two.what(), two.description().c_str());
}

TEST(CLIError, SignedOutIsShared) {
    EXPECT_EQ(CLIError::signedOut().description(), "Not signed in. Run morvu login.");
    EXPECT_EQ(CLIError::signedOut().exitCode(), 3);
    EXPECT_EQ(&CLIError::signedOut(), &CLIError::signedOut());
}

} // namespace CLIErrorTests
