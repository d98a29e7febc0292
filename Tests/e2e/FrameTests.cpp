/*
 * Runs the built tool end to end for its top-level frame: the version it prints, the usage error
 * for a word that names no command, and a quiet end when its output is closed.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "support/Run.h"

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

TEST_F(Frame, ClosedOutputEndsQuietly) {
    // As `morvu --help | head -0`: the reader is gone before the first write.
    auto result = Run{"--help"}.closeOutputAfter(0).go();
    // A signal of 0 means the process exited by itself rather than being killed, as SIGPIPE would
    // on a write to the closed pipe.
    EXPECT_EQ(result.signal, 0) << "ended by " << strsignal(result.signal);
    EXPECT_EQ(result.err, "");
}
