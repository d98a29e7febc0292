// Ctrl-C or a kill while the tool waits for a program it started, in each family that starts one:
// GitHub's gh keeping a CI token, the clipboard program of --copy, the video reader that reads a
// preview in a process of its own. The tool ends by the signal, and neither the program nor what
// it started in the background (which a shell script's background commands do with SIGINT
// ignored) is left running. Ctrl-Z stops the program with the tool.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

#include "support/Answers.h"
#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace morvu::SignalledProgramsTests {

namespace fs = std::filesystem;
using test::FakeService;
using test::TempDir;

// The processes still running (not zombies) of one run of the tool, whose command line, its words
// joined by blanks, holds `words`. The run is told by `mark`, a variable of the tool's environment
// that every program it starts inherits: other tests running at the same time start the same
// programs.
std::vector<std::string> running(const std::string& words, const std::string& mark) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        // Read whole or not at all: a process that ends meanwhile fails the read, and counts as gone.
        const std::string stat = test::readFile("/proc/" + pid + "/stat");
        const auto name = stat.rfind(')'); // the name, in parentheses, may hold anything
        if (name == std::string::npos || name + 2 >= stat.size() || stat[name + 2] == 'Z') continue;
        std::string line = test::readFile("/proc/" + pid + "/cmdline");
        for (char& c : line)
            if (c == '\0') c = ' ';
        if (line.find(words) == std::string::npos) continue;
        const std::string environment = '\0' + test::readFile("/proc/" + pid + "/environ");
        if (environment.find('\0' + mark + '\0') != std::string::npos) found.push_back(pid);
    }
    return found;
}

// A program the tool starts, the run that starts it, and what shows that it runs.
struct Started {
    std::string what;
    std::function<void(FakeService&, const TempDir&)> prepare;
    std::vector<std::string> words;
    std::string shows; // in the command line of a process it runs
};

// gh and the clipboard program are stand-ins that start a long sleep in the background and wait.
constexpr const char* sleeper = "sleep 47";

void serveSignIn(FakeService& service) {
    service.on("POST", "/v1/auth/device")
        .json(200, R"({"deviceCode":"dc","userCode":"CICI-0001","verificationUriComplete":"https://morvu.example/a",
                      "expiresIn":600,"interval":1})");
    service.on("POST", "/v1/auth/token")
        .json(200, R"({"token":"ci-token-value","grant":{"name":"CI","client":"morvu-cli 1.1.2","scopes":["apps"],
                      "appIds":[1234567]}})");
    service.on("POST", "/v1/auth/logout").json(200, "{}");
}

std::function<void(FakeService&, const TempDir&)> stubbed(const std::string& program) {
    return [program](FakeService& service, const TempDir& folder) {
        serveSignIn(service);
        auto path = folder.write("bin/" + program, std::string("#!/bin/sh\n") + sleeper + " &\nwait\n");
        fs::permissions(path, fs::perms::owner_all);
    };
}

std::vector<Started> programs() {
    const std::vector<std::string> token{"ci", "token", "--scopes", "apps", "--app", "1234567"};
    auto with = [&](std::vector<std::string> more) {
        auto words = token;
        words.insert(words.end(), more.begin(), more.end());
        return words;
    };
    return {
        {"gh", stubbed("gh"), with({"--github", "ada/app"}), sleeper},
        {"the clipboard program", stubbed("xclip"), with({"--copy"}), sleeper},
        {"the video reader",
         [](FakeService& service, const TempDir& folder) {
             fs::create_directories(folder.path() / ".git");
             // A file on which the reader loops without end.
             const fs::path endless =
                 fs::path(MORVU_SOURCE_DIR) / "Tests/fuzz/corpus/VideoProbe/mediainfo-23.04-endless-mdat.mp4";
             folder.write("metadata/previews/en-US/iPhone 6.9/01.mp4", test::readFile(endless));
             service.on("GET", "/v1/apps/1234567/versions").json(200, test::Answers::preparedAndLive);
             service.on("GET", "/v1/apps/1234567/assets/sizes").json(200, R"({"previews": [
                 {"group": "IPHONE_69", "name": "iPhone 6.9", "device": "iphone", "platform": "ios", "max": 3,
                  "videos": [{"minWidth": 886, "maxWidth": 886, "minHeight": 1920, "maxHeight": 1920,
                              "fps": [{"min": 23.976, "max": 30}], "minSeconds": 15, "maxSeconds": 30,
                              "audio": true}]}]})");
         },
         {"assets", "previews", "push", "--app", "1234567"},
         "__video-facts"},
    };
}

using SignalledPrograms = test::ToolTest;

TEST_F(SignalledPrograms, TheProgramAndWhatItStartedEndWithTheTool) {
    for (const Started& started : programs())
        for (int signal : {SIGINT, SIGTERM}) {
            SCOPED_TRACE(started.what + ", " + sigabbrev_np(signal));
            TempDir folder;
            FakeService service;
            started.prepare(service, folder);
            const std::string mark = "SIGNALLED_RUN=" + folder.path().string();
            // A program of another run, shown by the same words (its first word is only a name):
            // it is neither signalled for, nor counted, nor killed here.
            char* bystanderWords[] = {const_cast<char*>(started.shows.c_str()), const_cast<char*>("30"), nullptr};
            char* noVariables[] = {nullptr};
            pid_t bystander = -1;
            ASSERT_EQ(::posix_spawn(&bystander, "/bin/sleep", nullptr, nullptr, bystanderWords, noVariables), 0);
            const auto result = Run(started.words)
                                    .service(service)
                                    .token("t")
                                    .cwd(folder.path())
                                    .stubs(folder.path() / "bin")
                                    .env("SIGNALLED_RUN", folder.path().string())
                                    .terminal(80)
                                    .signalWhenShown("", signal,
                                                     [&] { return !running(started.shows, mark).empty(); })
                                    .timeLimit(std::chrono::seconds(30))
                                    .go();
            EXPECT_EQ(result.signal, signal) << "exit " << result.exit << "\n" << result.out;
            const auto left = running(started.shows, mark);
            EXPECT_EQ(left, std::vector<std::string>{}) << "outlived the tool";
            for (const auto& pid : left) ::kill(std::stoi(pid), SIGKILL); // nothing outlives the test
            EXPECT_EQ(::waitpid(bystander, nullptr, WNOHANG), 0) << "another run's program was killed";
            ::kill(bystander, SIGKILL);
            ::waitpid(bystander, nullptr, 0);
        }
}


// Ctrl-Z while the tool waits for a program that doesn't share its terminal (the clipboard
// program here, which stops the tool itself, as Ctrl-Z would): the program stops with the tool,
// so nothing of the job goes on while the shell says it is stopped, and `fg` lets both go on.
TEST_F(SignalledPrograms, TheProgramStopsWithTheToolAndGoesOnAfterFg) {
    TempDir folder;
    FakeService service;
    serveSignIn(service);
    const fs::path count = folder.path() / "count", finished = folder.path() / "finished";
    // The stand-in counts for three seconds, a step each tenth, then says it has finished.
    auto stub = folder.write("bin/xclip", "#!/bin/sh\nkill -TSTP $PPID\ncat > /dev/null\ni=0\n"
                                          "while [ $i -lt 30 ]; do sleep 0.1; i=$((i+1)); echo $i > \"$COUNT\"; done\n"
                                          "touch \"$FINISHED\"\n");
    fs::permissions(stub, fs::perms::owner_all);
    // Stopped, the program's count is read twice, a second apart.
    const std::string script = "set -m\n"
                               "\"$TOOL\" ci token --scopes apps --app 1234567 --copy\n"
                               "echo \"stopped with $?\"\n"
                               "before=$(cat \"$COUNT\" 2>/dev/null); sleep 1; after=$(cat \"$COUNT\" 2>/dev/null)\n"
                               "[ \"$before\" = \"$after\" ] && echo \"the program stood still\"\n"
                               "[ -e \"$FINISHED\" ] && echo \"the program had finished\"\n"
                               "fg\n"
                               "echo \"done with $?\"\n"
                               "[ -e \"$FINISHED\" ] && echo \"the program finished\"\n";
    const auto result = Run({"-c", script})
                            .program("bash")
                            .service(service)
                            .token("t")
                            .cwd(folder.path())
                            .stubs(folder.path() / "bin")
                            .env("TOOL", MORVU_BINARY)
                            .env("COUNT", count.string())
                            .env("FINISHED", finished.string())
                            .terminal(100, 40)
                            .timeLimit(std::chrono::seconds(30))
                            .go();
    EXPECT_NE(result.out.find("stopped with 148"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("the program stood still"), std::string::npos)
        << "the program went on while the tool was stopped:\n" << result.out;
    EXPECT_EQ(result.out.find("the program had finished"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("done with 0"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("the program finished"), std::string::npos) << result.out;
}

} // namespace morvu::SignalledProgramsTests
