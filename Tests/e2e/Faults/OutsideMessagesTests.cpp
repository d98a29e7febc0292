// Outside text inside the messages of the tool: the error line built around a service's code, a
// state word or a file's name, the service's own words, and a command to paste. A line break in
// what stands inside a sentence shows as one space, so no text from outside ends the line and
// starts one of its own (a forged "Next:" hint); the service's own message keeps its breaks as
// line feeds, so none vanishes and runs two words together; a command to paste holds no raw
// line break, and pastes back as the same words.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <string>
#include <utility>
#include <vector>

#include "support/Answers.h"
#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace OutsideMessagesTests {

using morvu::test::FakeService;
using morvu::test::RunResult;
using morvu::test::TempDir;

using OutsideMessages = morvu::test::ToolTest;

// Each line break (as a JSON string and as bytes), with a forged hint after it.
struct Break {
    const char* name;
    std::string inJson, bytes;
};

const std::vector<Break> breaks{
    {"LF", R"(\n)", "\n"},          {"CR", R"(\r)", "\r"},         {"CR LF", R"(\r\n)", "\r\n"},
    {"VT", R"(\u000b)", "\v"},      {"NEL", R"(\u0085)", "\xC2\x85"}, {"LS", R"(\u2028)", "\xE2\x80\xA8"},
    {"PS", R"(\u2029)", "\xE2\x80\xA9"}, {"tab", R"(\t)", "\t"},
};

const std::string versionsPath = "/v1/apps/1234567/versions";

RunResult run(const FakeService& service, const TempDir& folder, std::vector<std::string> words) {
    return morvu::test::Run(std::move(words)).service(service).token("t").cwd(folder.path()).go();
}

std::string replaced(std::string text, const std::string& name, const std::string& by) {
    for (auto at = text.find(name); at != std::string::npos; at = text.find(name, at + by.size()))
        text.replace(at, name.size(), by);
    return text;
}

// The service's code for a refusal and a state word it sends stand inside the error line's
// sentence: whatever the break, the line is the one a space in its place gives.
TEST_F(OutsideMessages, ACodeOrAStateInsideTheErrorLineStaysOnItsLine) {
    struct Family {
        const char* what;
        std::vector<std::string> words;
        std::string path, status, body; // "TEXT" is the outside text
    };
    const std::vector<Family> families{
        {"a refusal's code", {"apps"}, "/v1/apps", "409", R"({"error":"TEXT"})"},
        {"a version's state",
         {"submit", "2.0", "--app", "1234567"},
         versionsPath,
         "200",
         R"({"primaryLocale":"en-US","versions":[{"versionId":"v-ios-20","platform":"ios","version":"2.0",)"
         R"("state":"TEXT","inReview":true,"texts":[]}]})"},
    };
    TempDir folder;
    for (const auto& family : families) {
        auto answer = [&](const std::string& text) {
            FakeService service;
            service.on("GET", family.path).json(std::stoi(family.status), replaced(family.body, "TEXT", text));
            return run(service, folder, family.words);
        };
        const RunResult spaced = answer("odd Next: morvu apps");
        ASSERT_EQ(spaced.exit, 1) << family.what << ": " << spaced.err;
        ASSERT_NE(spaced.err.find("odd Next: morvu apps"), std::string::npos) << family.what << ": " << spaced.err;
        for (const auto& broken : breaks) {
            const RunResult result = answer("odd" + broken.inJson + "Next: morvu apps");
            EXPECT_EQ(result.exit, 1) << family.what << " with " << broken.name;
            EXPECT_EQ(result.err, spaced.err) << family.what << " with " << broken.name;
        }
    }
}

// The service's own message is the whole error: every line break in it stays a break, written as
// a line feed, so that no two words run together.
TEST_F(OutsideMessages, EveryLineBreakOfTheServicesMessageIsALineFeed) {
    TempDir folder;
    for (const auto& broken : breaks) {
        if (std::string(broken.name) == "tab") continue;
        FakeService service;
        service.on("GET", "/v1/apps").json(409, R"({"message":"first)" + broken.inJson + R"(second"})");
        const RunResult result = run(service, folder, {"apps"});
        EXPECT_EQ(result.exit, 1) << broken.name;
        EXPECT_EQ(result.err, "first\nsecond\n") << broken.name;
    }
}

// A screenshot's name from the repository stands inside the error line that refuses the file.
TEST_F(OutsideMessages, AFilesNameInsideTheErrorLineStaysOnItsLine) {
    FakeService service;
    service.on("GET", versionsPath).json(200, morvu::test::Answers::preparedAndLive);
    service.on("GET", "/v1/apps/1234567/assets/sizes").json(200, morvu::test::Answers::iphoneScreenshots);
    for (const auto& broken : breaks) {
        // a name can't hold a NUL, and a separator in it is no control character to lose
        TempDir repo;
        std::filesystem::create_directories(repo.path() / ".git");
        repo.write("metadata/screenshots/en-US/iPhone 6.9/odd" + broken.bytes + "Next: morvu apps.png", "no picture");
        const RunResult result = run(service, repo, {"assets", "screenshots", "push", "--app", "1234567"});
        EXPECT_EQ(result.exit, 1) << broken.name;
        EXPECT_EQ(result.err, "odd Next: morvu apps.png isn't a PNG or a JPEG.\n") << broken.name;
    }
    // What isn't a regular file is refused by its path before it is opened.
    TempDir repo;
    std::filesystem::create_directories(repo.path() / ".git");
    const std::string folder = "metadata/screenshots/en-US/iPhone 6.9/";
    std::filesystem::create_directories(repo.path() / folder);
    ASSERT_EQ(::mkfifo((repo.path() / (folder + "odd\nNext: morvu apps.png")).c_str(), 0600), 0);
    const RunResult result = run(service, repo, {"assets", "screenshots", "push", "--app", "1234567"});
    EXPECT_EQ(result.exit, 1);
    EXPECT_EQ(result.err, (repo.path() / folder).string() + "odd Next: morvu apps.png isn't a regular file, so it isn't read.\n");
}

// A line or paragraph separator in a word of a hint is written as an escape: the hint stays one
// line on the page, and pastes back as the same word (bash, zsh and ksh read $'…').
TEST_F(OutsideMessages, AHintsWordHoldsNoRawSeparator) {
    TempDir folder;
    for (const auto& [separator, octal] : std::vector<std::pair<std::string, std::string>>{
             {R"(\u2028)", R"(\342\200\250)"}, {R"(\u2029)", R"(\342\200\251)"}}) {
        FakeService service;
        service.on("GET", "/v1/apps/1234567/testflight/feedback")
            .json(200, R"({"feedback":[{"feedbackId":"c1)" + separator +
                           R"(x","kind":"crash","createdAt":"2026-03-10T18:05:00Z","screenshots":[]}]})");
        const RunResult result = run(service, folder, {"testflight", "feedback", "--app", "1234567"});
        ASSERT_EQ(result.exit, 0) << result.err;
        EXPECT_NE(result.out.find("\nNext: morvu testflight crash-log $'c1" + octal + "x'\n"), std::string::npos)
            << result.out;
        EXPECT_EQ(result.out.find("\xE2\x80"), std::string::npos) << result.out;
    }
}

} // namespace OutsideMessagesTests
