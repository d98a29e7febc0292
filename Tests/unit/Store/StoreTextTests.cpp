#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Store/StoreText.h"

namespace StoreTextTests {

using morvu::StoreText::runnable;
using Lines = std::vector<std::string>;

TEST(StoreTextRunnable, KeepsACommandThatFitsOnOneLine) {
    EXPECT_EQ(runnable("morvu offer-codes generate pro.monthly --offer Spring --count 500", "Next: ", "        ", 80),
              (Lines{"Next: morvu offer-codes generate pro.monthly --offer Spring --count 500"}));
    EXPECT_EQ(runnable("morvu   products  view   pro", "", "", 80), (Lines{"morvu products view pro"}));
    EXPECT_EQ(runnable("", "Next: ", "  ", 80), (Lines{"Next: "}));
    EXPECT_EQ(runnable("    ", "> ", "  ", 80), (Lines{"> "}));
}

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
    EXPECT_EQ(runnable("morvu x --name 'Spring sale' --note a\\ b --z \"c d\"", "", "  ", 1),
              (Lines{"morvu x \\", "  --name 'Spring sale' \\", "  --note a\\ b \\", "  --z \"c d\""}));
    // A backslash inside single quotes escapes nothing, and an escaped quote opens no quoting.
    EXPECT_EQ(runnable("a 'b\\' --c it\\'s --d", "", "", 1), (Lines{"a 'b\\' \\", "--c it\\'s \\", "--d"}));
}

TEST(StoreTextRunnable, NeverCutsAGroupLongerThanTheWidth) {
    EXPECT_EQ(runnable("morvu products localize --description 'a very long text indeed'", "", "    ", 20),
              (Lines{"morvu products localize \\", "    --description 'a very long text indeed'"}));
}

TEST(StoreTextRunnable, CountsCharactersNotBytes) {
    // "köp --å" is 7 characters but 9 bytes.
    EXPECT_EQ(runnable("köp --å", "", "  ", 7), (Lines{"köp --å"}));
    EXPECT_EQ(runnable("köp --å", "", "  ", 6), (Lines{"köp \\", "  --å"}));
}

} // namespace StoreTextTests
