#include <string>

#include <gtest/gtest.h>

#include "MorvuCLI/TestFlight/BuildFile.h"
#include "unit/TestFlight/IpaFiles.h"

namespace morvu::InfoPlistTextTests {
namespace {

namespace Ipa = test::IpaFiles;

// An app's Info.plist whose build number holds `number` as its raw bytes.
std::string withNumber(const std::string& number) {
    std::string text = Ipa::infoPlist("1.2", "NUMBER");
    text.replace(text.find("NUMBER"), 6, number);
    return text;
}

TEST(InfoPlistText, AStringHoldingANulIsNoStringAndNoCrash) {
    // The parser keeps a NUL written into a string's text; the library's copying getter stops the
    // whole program on such a string.
    for (const std::string& number : {std::string("4\0" "5", 3), std::string(12, '\0') + "45", std::string("45\0", 3)}) {
        auto facts = BuildFile::factsOf(withNumber(number));
        ASSERT_TRUE(facts);
        EXPECT_EQ(facts->version, "1.2");
        EXPECT_FALSE(facts->number);
    }
    auto plain = BuildFile::factsOf(withNumber("45"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->number, "45");
    EXPECT_EQ(plain->platform, "ios");
}

} // namespace
} // namespace morvu::InfoPlistTextTests
