// `-p` is `--platform` in every command that takes a platform.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "support/Answers.h"
#include "support/FakeService.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace PlatformOptionTests {
namespace {

using morvu::Json;
using morvu::test::FakeService;

using PlatformOption = morvu::test::ToolTest;

constexpr const char* versionsPath = "/v1/apps/1234567/versions";

using morvu::test::Answers::version;

// iOS and macOS each with a version being prepared and one with App Review, so that every
// command finds something else on iOS (the platform when none is named) than on macOS.
const std::string versions = [] {
    const Json build{{"buildId", "b45"}, {"number", "45"}};
    const Json prepared{{"editable", true}, {"deletable", true}, {"build", build}, {"releaseType", "manual"}};
    return Json{{"versions",
                 {version("v-ios-20", "ios", "2.0", "prepareforsubmission", prepared),
                  version("v-ios-11", "ios", "1.1", "inreview", {{"inReview", true}}),
                  version("v-mac-20", "macos", "2.0", "prepareforsubmission", prepared),
                  version("v-mac-19", "macos", "1.9", "waitingforreview", {{"inReview", true}})}}}
        .dump();
}();

// Everything a run showed and sent, to compare two runs whole.
std::string transcript(const morvu::test::RunResult& result, const FakeService& service) {
    std::string text = "exit " + std::to_string(result.exit) + "\nout:\n" + result.out + "err:\n" + result.err;
    for (const auto& request : service.requests())
        text += request.method + " " + request.path + "?" + request.rawQuery + " " + request.body + "\n";
    return text;
}

TEST_F(PlatformOption, DashPIsPlatformInEveryCommand) {
    struct Case {
        std::vector<std::string> words; // the platform option goes at the end
        std::string macOS;              // what the transcript holds only when macOS was chosen
    } cases[] = {
        {{"versions", "list", "--output", "csv"}, "\nmacos,2.0,prepareforsubmission,45,"},
        {{"versions", "--output", "csv"}, "\nmacos,2.0,prepareforsubmission,45,"},
        {{"versions", "create", "3.0"}, R"(POST /v1/apps/1234567/versions? {"platform":"macos","version":"3.0"})"},
        {{"versions", "delete", "2.0", "--dry-run"}, "DELETE /v1/apps/1234567/versions/v-mac-20?dryRun=true"},
        {{"submit", "2.0"}, "POST /v1/apps/1234567/versions/v-mac-20/submit?"},
        {{"submit", "send", "2.0"}, "POST /v1/apps/1234567/versions/v-mac-20/submit?"},
        {{"submit", "cancel"}, "POST /v1/apps/1234567/versions/v-mac-19/cancel?"},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& word : c.words) shown += word + " ";
        std::string seen[3];
        const std::vector<std::string> spellings[3] = {{}, {"--platform", "macos"}, {"-p", "macos"}};
        for (int i = 0; i < 3; ++i) {
            FakeService service;
            service.on("GET", versionsPath).json(200, versions);
            service.on("POST", versionsPath).json(201, R"({"result":{"id":"v-new"}})");
            service.onPrefix("POST", std::string(versionsPath) + "/").json(200, "{}");
            service.onPrefix("DELETE", std::string(versionsPath) + "/").json(200, R"({"waits":false})");
            std::vector<std::string> words = c.words;
            words.insert(words.end(), {"--app", "1234567"});
            words.insert(words.end(), spellings[i].begin(), spellings[i].end());
            auto result = Run(words).service(service).token("t").go();
            if (i > 0) {
                EXPECT_EQ(result.exit, 0) << shown << result.err;
            }
            seen[i] = transcript(result, service);
        }
        EXPECT_NE(seen[1].find(c.macOS), std::string::npos) << shown << seen[1];
        EXPECT_EQ(seen[2], seen[1]) << shown;
        EXPECT_NE(seen[0], seen[1]) << shown << "naming no platform must choose another version";
    }
}

TEST_F(PlatformOption, HelpShowsBothSpellings) {
    for (auto words : {std::vector<std::string>{"versions", "list", "--help"}, {"submit", "cancel", "--help"}}) {
        auto result = Run(words).go();
        EXPECT_EQ(result.exit, 0);
        EXPECT_NE(result.out.find("-p,--platform"), std::string::npos) << result.out;
    }
}

} // namespace
} // namespace PlatformOptionTests
