#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Store/StorePaths.h"

namespace morvu::StorePathsTests {

// The job's ID goes in lower case; only ASCII letters are lowered, and the percent escapes of
// what is encoded keep their upper-case digits.
TEST(StorePaths, TheJobIdGoesLowerCasedAsOneEncodedSegment) {
    struct Case {
        std::string id, segment;
    };
    for (const auto& c : std::vector<Case>{
             {"0f8fad5b-d9cb-469f-a165-70867728950e", "0f8fad5b-d9cb-469f-a165-70867728950e"},
             {"0F8FAD5B-D9CB-469F-A165-70867728950E", "0f8fad5b-d9cb-469f-a165-70867728950e"},
             {"A/B", "a%2Fb"},
             {"../X?Y#Z", "..%2Fx%3Fy%23z"},
             {"\xc3\x89T\xc3\x89 2", "%C3%89t%C3%89%202"},
         }) {
        EXPECT_EQ(StorePaths::job(1234567, c.id), "/v1/apps/1234567/jobs/" + c.segment) << c.id;
        EXPECT_EQ(StorePaths::undo(1234567, c.id), "/v1/apps/1234567/jobs/" + c.segment + "/undo") << c.id;
    }
    for (std::string refused : {"", ".", ".."}) {
        EXPECT_THROW(StorePaths::job(1, refused), CLIError) << refused;
        EXPECT_THROW(StorePaths::undo(1, refused), CLIError) << refused;
    }
}

} // namespace morvu::StorePathsTests
