/*
 * Checks the next-step commands for a review. An unread review gets a reply command and a
 * mark-read command, both carrying its exact 64-bit ID and the app number; once read, it gets a
 * single command.
 */
#include <gtest/gtest.h>

#include "MorvuCLI/Reviews/ReviewNext.h"

namespace ReviewNextTests {

using Commands = morvu::Next::Commands;
namespace NextFor = morvu::NextFor;

TEST(NextReview, ReplyAndMarkRead) {
    morvu::Review r;
    r.reviewId = 9'007'199'254'740'993; // beyond a double's whole numbers
    EXPECT_EQ(NextFor::review(r, 4), (Commands{
                                      {"reply", "morvu reviews reply 9007199254740993 --text <reply> --app 4"},
                                      {"markRead", "morvu reviews mark-read 9007199254740993 --app 4"},
                                  }));
    r.read = true;
    EXPECT_EQ(NextFor::review(r, 4).size(), 1u);
}

} // namespace ReviewNextTests
