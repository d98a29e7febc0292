/*
 * Checks NextFor::flag, which lists follow-up commands for one flag and app number. An on bool
 * flag gets off, delete and a rollout with default steps, while an off string flag gets on and
 * delete. A key with a space is single-quoted, and a key starting with a dash goes after -- at the
 * end.
 */
#include <gtest/gtest.h>

#include "MorvuCLI/Kit/FlagNext.h"

namespace FlagNextTests {

using Commands = morvu::Next::Commands;
namespace NextFor = morvu::NextFor;

TEST(NextFlag, OnOffDeleteRollout) {
    morvu::FeatureFlag f;
    f.key = "new_maps";
    f.type = "bool";
    EXPECT_EQ(NextFor::flag(f, 8), (Commands{
                                    {"off", "morvu kit flags off new_maps --app 8"},
                                    {"delete", "morvu kit flags delete new_maps --app 8"},
                                    {"rollout", "morvu kit flags rollout new_maps --steps 5,25,50,100 --every 1 --app 8"},
                                }));
    // Off and type change together here, so this case alone doesn't show which of them takes
    // rollout out of the list.
    f.off = true;
    f.type = "string";
    f.key = "theme colour";
    EXPECT_EQ(NextFor::flag(f, 8), (Commands{
                                    {"on", "morvu kit flags on 'theme colour' --app 8"},
                                    {"delete", "morvu kit flags delete 'theme colour' --app 8"},
                                }));
}

TEST(NextFlag, AKeyStartingWithADash) {
    morvu::FeatureFlag f;
    f.key = "--help";
    f.type = "bool";
    EXPECT_EQ(NextFor::flag(f, 8), (Commands{
                                    {"off", "morvu kit flags off --app 8 -- --help"},
                                    {"delete", "morvu kit flags delete --app 8 -- --help"},
                                    {"rollout", "morvu kit flags rollout --steps 5,25,50,100 --every 1 --app 8 -- --help"},
                                }));
}

} // namespace FlagNextTests
