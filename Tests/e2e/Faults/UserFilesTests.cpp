// Files the user names or keeps that aren't regular files: a FIFO would hold a reader in its open
// or read until a writer comes, a link to /dev/zero would feed it without end. Every command that
// reads such a file refuses it in the same words, at once, before it asks or sends anything.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <sys/stat.h>
#include <vector>

#include "support/Answers.h"
#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace UserFilesTests {

namespace fs = std::filesystem;
namespace Answers = morvu::test::Answers;

using morvu::test::FakeService;
using morvu::test::TempDir;

using UserFiles = morvu::test::ToolTest;

// How the refusal names the file.
enum class Shown { whole, inRepository };

// A command and the file it reads: named on its command line ("@"), or kept in the repository
// (the working folder) at `name`.
struct Reader {
    std::vector<std::string> words; // "@" stands for the file's path
    std::string name;               // the file's name, or its path below the repository
    Shown shown = Shown::whole;     // by its whole path (as typed), or by its path in the repository
    bool asksFirst = false;         // reads only what it must from the service before the file
    std::vector<std::pair<std::string, std::string>> also{}; // other files of the repository
};

// An iOS version being prepared, with no texts.
const char* const listing = R"({"primaryLocale":"en-US","infos":[{"texts":[]}],"versions":[
  {"versionId":"v-ios-20","platform":"ios","version":"2.0","state":"prepareforsubmission","editable":true,
   "textEditable":true,"texts":[]}]})";

const std::vector<Reader> readers{
    {{"testers", "invite", "--csv", "@", "--app", "1234567"}, "testers.csv"},
    {{"builds", "test-notes", "45", "--file", "@", "--app", "1234567"}, "notes.txt"},
    {{"kit", "whats-new", "upload", "@", "--version", "2.5", "--app", "1234567"}, "page.html"},
    {{"reviews", "reply", "--file", "@", "--app", "1234567"}, "replies.json"},
    {{"builds", "upload", "@", "--app", "1234567"}, "Quill.ipa"},
    {{"metadata", "age-rating", "set", "--file", "@", "--app", "1234567"}, "answers.json"},
    {{"products", "review-screenshot", "pro.monthly", "@", "--app", "1234567"}, "shot.png"},
    {{"events", "card", "Winter Climb", "@", "--app", "1234567"}, "card.png"},
    {{"metadata", "validate"}, "fastlane/metadata/en-US/name.txt", Shown::inRepository},
    {{"metadata", "validate"}, "metadata/listing/en-US.json", Shown::inRepository},
    {{"metadata", "validate"},
     "metadata/review.json",
     Shown::inRepository,
     false,
     {{"metadata/listing/en-US.json", R"({"name":"Quill"})"}}},
    {{"metadata", "push", "--app", "1234567"}, "fastlane/metadata/en-US/name.txt", Shown::inRepository, true},
    {{"assets", "screenshots", "push", "--app", "1234567"}, "metadata/screenshots/en-US/iPhone 6.9/1.png", Shown::whole, true},
    {{"assets", "previews", "push", "--app", "1234567"},
     "metadata/previews/frames.json",
     Shown::inRepository,
     true,
     {{"metadata/previews/en-US/iPhone 6.9/1.mov", "not read"}}},
};

std::vector<std::string> nonGets(const FakeService& service) {
    std::vector<std::string> out;
    for (const auto& request : service.requests())
        if (request.method != "GET") out.push_back(request.method + " " + request.path);
    return out;
}

TEST_F(UserFiles, WhatIsNoRegularFileIsRefusedAloneAndBeforeAnythingIsSent) {
    for (const bool fifo : {true, false}) {
        for (const auto& reader : readers) {
            SCOPED_TRACE(reader.name + (fifo ? " (FIFO)" : " (link to /dev/zero)"));
            TempDir repo;
            fs::create_directories(repo.path() / ".git");
            const fs::path file = repo.path() / reader.name;
            for (const auto& [path, content] : reader.also) repo.write(path, content);
            fs::create_directories(file.parent_path());
            if (fifo)
                ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
            else
                fs::create_symlink("/dev/zero", file);
            std::vector<std::string> words;
            for (const auto& word : reader.words) words.push_back(word == "@" ? file.string() : word);

            FakeService service;
            service.on("GET", "/v1/apps/1234567/versions").json(200, Answers::preparedAndLive);
            service.on("GET", "/v1/apps/1234567/assets/sizes").json(200, Answers::iphoneScreenshots);
            service.on("GET", "/v1/apps/1234567/listing").json(200, listing);
            auto result = Run(words).service(service).token("t").cwd(repo.path()).timeLimit(std::chrono::seconds(20)).go();
            EXPECT_FALSE(result.timedOut);
            EXPECT_EQ(result.exit, 1);
            const std::string shown = reader.shown == Shown::whole ? file.string() : reader.name;
            EXPECT_EQ(result.err, shown + " isn't a regular file, so it isn't read.\n");
            EXPECT_EQ(result.out, "");
            if (reader.asksFirst)
                EXPECT_EQ(nonGets(service), std::vector<std::string>{});
            else
                EXPECT_TRUE(service.requests().empty()) << service.requests().front().path;
        }
    }
}

TEST_F(UserFiles, AMissingFileKeepsItsOwnRefusal) {
    TempDir dir;
    FakeService service;
    const std::string gone = (dir.path() / "gone.ipa").string();
    auto upload = Run{"builds", "upload", gone, "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(upload.exit, 7);
    EXPECT_EQ(upload.err, "No file at " + gone + ".\n");

    const std::string notes = (dir.path() / "notes.txt").string();
    auto testNotes = Run{"builds", "test-notes", "45", "--file", notes, "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(testNotes.exit, 1);
    EXPECT_EQ(testNotes.err, "Couldn't use " + notes + ": No such file or directory.\n");
    EXPECT_TRUE(service.requests().empty());
}

} // namespace UserFilesTests
