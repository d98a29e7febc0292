// The morvu service answering badly, or not at all: a read, a command that writes a file from the
// answer and a change each end with the client's unavailable error (exit 9), nothing written,
// nothing reported as done, and no crash.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace ServiceAnswerFaultTests {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using morvu::test::FakeService;
using morvu::test::Route;
using morvu::test::TempDir;

using ServiceAnswerFaults = morvu::test::ToolTest;

// Only a prefix: the transport faults below append the client's reason to it, and expectFailed
// compares with starts_with.
const std::string unreachable = "Couldn't reach morvu: ";
const std::string unexpected = "morvu's answer wasn't what this version of the CLI expects. Update the CLI, or try again.\n";

// One way the service can answer badly, applied by each test to whichever route its command calls.
struct Fault {
    std::string what;
    std::function<void(Route&, const std::string& body)> answer; // given the answer the command expects
    std::string err;                                              // how standard error begins
    // run() passes a clock speed of 60 for these, so the one-minute idle time-out lapses in about
    // a second, long before the 30-second delay ends.
    bool sped = false; // on a clock run faster: the service's one-minute idle time-out in a few seconds
};

// Built once as a function-local static and shared by all three tests; each test applies every
// fault to a fresh FakeService.
const std::vector<Fault>& faults() {
    static const std::vector<Fault> all{
        {"a body cut in the middle", [](Route& r, const std::string& body) { r.json(200, body).cutAfter(body.size() / 2); },
         unreachable + "Transferred a partial file."},
        {"a 200 with an HTML page",
         [](Route& r, const std::string&) {
             // A 200 that isn't JSON, like a sign-in portal answering in the service's place,
             // gives the "unexpected" error rather than "unreachable".
             r.body("text/html", "<!DOCTYPE html><html><head><title>Sign in</title></head><body>Portal</body></html>");
         },
         unexpected},
        {"a body past the cap",
         [](Route& r, const std::string&) { r.json(200, "{\"note\":\"" + std::string((8u << 20) + 1, 'a') + "\"}"); },
         unreachable + "The answer was larger than 8 MiB."},
        {"the connection closed without an answer", [](Route& r, const std::string&) { r.drop(); }, unreachable},
        {"no answer within the idle time-out", [](Route& r, const std::string&) { r.delay(30s); }, unreachable + "Timeout was reached.",
         true},
    };
    return all;
}

// Every run gets token "t" and the fake service; only the time-out fault gets the faster clock.
morvu::test::RunResult run(std::vector<std::string> words, const FakeService& service, const fs::path& cwd, bool sped) {
    morvu::test::Run tool(std::move(words));
    tool.service(service).token("t").cwd(cwd);
    if (sped) tool.env("MORVU_CLOCK_SPEED", "60");
    return tool.go();
}

// Exit 9 with no signal, no standard output, and standard error on one line: its only newline is
// its last character.
void expectFailed(const morvu::test::RunResult& result, const Fault& fault) {
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exit, 9) << result.err;
    EXPECT_TRUE(result.err.starts_with(fault.err)) << result.err;
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
    EXPECT_EQ(result.out, "");
}

// A fresh service and folder for each fault keep one iteration's requests and files out of the
// next.
TEST_F(ServiceAnswerFaults, AReadSaysTheServiceCantBeReached) {
    const std::string me = R"({"email":"ada@example.com","grant":{"kind":"user","scopes":["read"]},"calls":{"used":1,"limit":100}})";
    for (const auto& fault : faults()) {
        SCOPED_TRACE(fault.what);
        FakeService service;
        fault.answer(service.on("GET", "/v1/me"), me);
        TempDir folder;
        expectFailed(run({"whoami"}, service, folder.path(), fault.sped), fault);
    }
}

// The answer would name the app to link; whatever fails, morvu.json keeps its old content and no
// other path, such as a temporary file, appears beside it.
TEST_F(ServiceAnswerFaults, AFileMadeFromTheAnswerIsNotWritten) {
    const std::string apps = R"({"apps":[{"id":1234567,"name":"Koala Notes","bundleId":"com.example.koala","appReview":[],"waitingRelease":[]}]})";
    const std::string old = R"({"appId":7654321,"bundleId":"com.example.harbor"})";
    for (const auto& fault : faults()) {
        SCOPED_TRACE(fault.what);
        FakeService service;
        fault.answer(service.on("GET", "/v1/apps"), apps);
        TempDir repo;
        fs::create_directories(repo.path() / ".git");
        repo.write("morvu.json", old);
        expectFailed(run({"link", "koala"}, service, repo.path(), fault.sped), fault);
        EXPECT_EQ(morvu::test::readFile(repo.path() / "morvu.json"), old);
        EXPECT_EQ(morvu::test::pathsBelow(repo.path()), (std::vector<std::string>{".git", "morvu.json"}));
    }
}

TEST_F(ServiceAnswerFaults, AChangeIsNeverReportedAsDone) {
    // The event name's blank is sent as %20, so the route must match the encoded path.
    const std::string cancel = "/v1/apps/1234567/events/Winter%20Climb/cancel";
    for (const auto& fault : faults()) {
        SCOPED_TRACE(fault.what);
        FakeService service;
        fault.answer(service.on("POST", cancel), R"({"waits":false})");
        TempDir folder;
        const auto result = run({"events", "cancel", "Winter Climb", "--app", "1234567"}, service, folder.path(), fault.sped);
        expectFailed(result, fault);
        // The check mark the tool prints for a finished change must not appear, even at the end of
        // the error line.
        EXPECT_EQ(result.err.find("\u2713"), std::string::npos) << result.err;
        // Exactly one request recorded: no fault, not even the time-out or the dropped connection,
        // makes the tool retry the cancel.
        EXPECT_EQ(service.requests("POST", cancel).size(), 1u) << "a change is never sent twice";
    }
}

} // namespace ServiceAnswerFaultTests
