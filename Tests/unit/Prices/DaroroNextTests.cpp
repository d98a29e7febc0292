/*
 * Checks which follow-up commands, keyed "write" and "apply", NextFor::daroro suggests for a
 * Daroro answer, product and app.
 */
#include <gtest/gtest.h>

#include <string>

#include "MorvuCLI/Prices/DaroroAsk.h"
#include "MorvuCLI/Prices/DaroroNext.h"

namespace DaroroNextTests {

using Commands = morvu::Next::Commands;
namespace NextFor = morvu::NextFor;

TEST(NextDaroro, WriteOrApply) {
    // No settings: no suggestion at all; settings without a moving share: an empty one.
    morvu::DaroroAnswer none, empty, some;
    empty.settings.emplace();
    empty.storefronts = {{.storefront = "de", .multiplier = 1.0}};
    some.settings.emplace();
    some.storefronts = {{.storefront = "in", .multiplier = 0.65}};
    morvu::DaroroAsk plain, asked{.index = morvu::DaroroIndex::worldbank, .strength = 80};

    EXPECT_TRUE(NextFor::daroro(none, "com.koala.pro", asked, false, 6).empty());
    EXPECT_TRUE(NextFor::daroro(empty, "com.koala.pro", asked, false, 6).empty());
    // With the fourth argument true, only the apply command is suggested, and it has no --parity
    // flag.
    EXPECT_EQ(NextFor::daroro(some, "com.koala.pro", asked, true, 6),
              (Commands{{"apply", "morvu prices set --product com.koala.pro --app 6"}}));
    // A plain ask gives both commands with no index or strength flag.
    EXPECT_EQ(NextFor::daroro(some, "com.koala.pro", plain, false, 6),
              (Commands{{"write", "morvu prices parity com.koala.pro --write --app 6"},
                        {"apply", "morvu prices set --product com.koala.pro --parity --app 6"}}));
    // The asked index and strength are carried into both commands, with strength 80 printed as
    // "80%" and --app last.
    EXPECT_EQ(NextFor::daroro(some, "com.koala.pro", asked, false, 6),
              (Commands{{"write", "morvu prices parity com.koala.pro --index worldbank --strength 80% --write --app 6"},
                        {"apply", "morvu prices set --product com.koala.pro --parity --index worldbank --strength 80% --app 6"}}));
}

} // namespace DaroroNextTests
