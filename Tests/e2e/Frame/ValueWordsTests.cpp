#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/FakeService.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace ValueWordsTests {

using morvu::test::FakeService;

using ValueWords = morvu::test::ToolTest;

using Words = std::vector<std::string>;

// The parser turns each word into the number of its case; those numbers must not pass for the
// words, whichever option or argument they are typed for.
TEST_F(ValueWords, OnlyTheWordsAreTakenNeverTheirNumbers) {
    struct Case {
        Words words;
        std::string said;
    };
    const std::vector<Case> cases{
        {{"kit", "update-prompts", "strict", "1", "--app", "1234567"}, "state: on or off, not 1"},
        {{"kit", "update-prompts", "strict", "0", "--app", "1234567"}, "state: on or off, not 0"},
        {{"kit", "whats-new", "testflight", "2.5", "1", "--app", "1234567"}, "state: on or off, not 1"},
        {{"testflight", "auto-distribute", "Beta", "0", "--app", "1234567"}, "state: on or off, not 0"},
        {{"testflight", "auto-distribute", "Beta", "yes", "--app", "1234567"}, "state: on or off, not yes"},
        {{"products", "submit", "com.x", "-p", "2", "--app", "1234567"}, "--platform: ios, macos, tvos or visionos, not 2"},
        {{"versions", "create", "1.2", "--platform", "1", "--app", "1234567"}, "--platform: ios, macos, tvos or visionos, not 1"},
        {{"kit", "update-prompts", "minimum", "2.4", "-p", "1", "--app", "1234567"}, "--platform: ios or macos, not 1"},
        {{"products", "list", "--output", "1", "--app", "1234567"}, "--output: json, csv or md, not 1"},
        {{"apps", "-o", "2"}, "--output: json, csv or md, not 2"},
        {{"whoami", "--output", "0"}, "--output: json, not 0"},
        {{"whoami", "--output", ""}, "--output: json, not an empty value"},
    };
    FakeService service;
    for (const auto& c : cases) {
        auto result = morvu::test::Run(c.words).service(service).token("t").go();
        SCOPED_TRACE(testing::PrintToString(c.words));
        EXPECT_EQ(result.exit, 2) << result.err;
        EXPECT_EQ(result.err.rfind(c.said + "\n", 0), 0u) << result.err;
    }
    EXPECT_TRUE(service.requests().empty());
}

} // namespace ValueWordsTests
