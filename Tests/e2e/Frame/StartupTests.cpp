#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Program.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace StartupTests {

// The libraries that only a few commands use are loaded by those commands, so the dynamic loader
// never loads them (nor the dozens they stand on) at the start of every other command.
TEST(Startup, TheBinaryNeedsNoneOfTheLibrariesOnlyAFewCommandsUse) {
    const auto dynamic = morvu::Program::output("readelf", {"--dynamic", MORVU_BINARY});
    ASSERT_TRUE(dynamic) << "readelf (binutils) reads the binary's needs";
    ASSERT_NE(dynamic->find("(NEEDED)"), std::string::npos) << *dynamic;
    EXPECT_NE(dynamic->find("[libcurl-gnutls.so.4]"), std::string::npos) << *dynamic;
    for (const std::string library : {"libmediainfo", "libsecret", "libglib", "libgio", "libqrencode", "libzip",
                                      "libplist", "libzen"})
        EXPECT_EQ(dynamic->find("[" + library), std::string::npos) << library;
}

} // namespace StartupTests
