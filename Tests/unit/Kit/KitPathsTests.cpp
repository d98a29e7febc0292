// The kit's service paths: a flag key never names another address.
#include <gtest/gtest.h>

#include <string>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Kit/KitPaths.h"

namespace KitPathsTests {

using namespace morvu;

// The key's own slashes stay as separators, while spaces and percent signs are escaped: "Dark
// Mode" gives Dark%20Mode. The suffix is added as given, and an empty one adds nothing.
TEST(KitPaths, AFlagsPathKeepsTheKeysSlashesAndEncodesTheRest) {
    EXPECT_EQ(KitPaths::morvuKit(42), "/v1/apps/42/morvukit");
    EXPECT_EQ(KitPaths::flag(42, "new_onboarding", "/appstore"), "/v1/apps/42/flags/new_onboarding/appstore");
    EXPECT_EQ(KitPaths::flag(42, "beta", ""), "/v1/apps/42/flags/beta");
    EXPECT_EQ(KitPaths::flag(42, "beta/x", "/appstore"), "/v1/apps/42/flags/beta/x/appstore");
    EXPECT_EQ(KitPaths::flag(42, "Dark Mode", "/off"), "/v1/apps/42/flags/Dark%20Mode/off");
    EXPECT_EQ(KitPaths::flag(42, "a%2Fb", ""), "/v1/apps/42/flags/a%252Fb") << "an escape typed is the key's own text";
    EXPECT_EQ(KitPaths::flag(42, "...", ""), "/v1/apps/42/flags/...");
}

TEST(KitPaths, KeysThatWouldNameAnotherAddressAreRefused) {
    // Each key is refused both by flagKeyRefusal and by flag, which throws a usage error with the
    // same text, so callers can check a key before building a path.
    for (const char* key : {"", ".", "..", "../experiments/x", "a/../b", "a/./b", "a//b", "/a", "a/", "a?b", "a#b", "?"}) {
        EXPECT_TRUE(KitPaths::flagKeyRefusal(key)) << key;
        try {
            KitPaths::flag(42, key, "/appstore");
            ADD_FAILURE() << key << " was taken";
        } catch (const CLIError& error) {
            EXPECT_EQ(error.kind(), CLIError::Kind::usage);
            EXPECT_EQ(error.description(), *KitPaths::flagKeyRefusal(key));
        }
    }
    EXPECT_EQ(*KitPaths::flagKeyRefusal("a/../b"),
              "The flag key \"a/../b\" can't name a flag: \"?\", \"#\", and a part between slashes that's empty, \".\" or "
              "\"..\", would name another address.");
    // The escape character is left out of the key shown in the message, and the rest of the key's
    // text is kept.
    EXPECT_EQ(*KitPaths::flagKeyRefusal("x\x1b[2J?"), "The flag key \"x[2J?\" can't name a flag: \"?\", \"#\", and a part "
                                                      "between slashes that's empty, \".\" or \"..\", would name another "
                                                      "address.");
    EXPECT_FALSE(KitPaths::flagKeyRefusal("beta/x"));
}

} // namespace KitPathsTests
