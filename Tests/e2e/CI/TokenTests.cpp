/*
 * End-to-end tests run the built tool's "ci token" command against a fake service that answers the
 * device sign-in and token requests, then check where the new token lands: a GitHub secret through
 * gh, a file, or the clipboard. Each test builds a Run, routes it through the fixture's service,
 * the "current" sign-in and the pause log, and then inspects the exit code, both output streams,
 * the service's logged requests and what stub programs recorded. Stubs writes small shell scripts
 * into a temporary bin folder that record their arguments and standard input. Failures after the
 * token is issued are expected to send a logout request bearing the new token, which revoked()
 * collects.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/PauseLog.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace CITokenTests {
namespace {

namespace fs = std::filesystem;
using morvu::Json;
using morvu::test::FakeService;
using morvu::test::TempDir;

// The terminal test relies on this link being long enough that its drawn code needs more rows than
// a short link's 37.
const std::string ciApprovalLink = "https://morvu.example/approve/CI-TOKEN-FOR-ONE-APP/with/a/longer/link?code=QWERTY-98765";

// A folder of stand-in programs that note their arguments (one a line) and their standard input.
class Stubs {
public:
    // A program that records what it got and exits with `status`; with `reads` false it never
    // touches its input.
    void add(const std::string& name, int status = 0, bool reads = true) {
        // Each argument goes on its own line into name.args, overwritten on every run, so `gh
        // secret set X` leaves "secret\nset\nX\n" and args() shows only the latest call.
        std::string script = "#!/bin/sh\n"
                             "for word in \"$@\"; do printf '%s\\n' \"$word\"; done > '" +
                             (folder.path() / (name + ".args")).string() + "'\n";
        // With reads false the script exits without draining its input, so a test can see how the
        // tool copes with a reader that ends early.
        if (reads) script += "cat > '" + (folder.path() / (name + ".stdin")).string() + "'\n";
        script += "exit " + std::to_string(status) + "\n";
        // The script goes under bin/, the folder that bin() returns and tests pass to the run.
        auto path = folder.write("bin/" + name, script);
        // owner_all replaces the mode with read, write and execute for the owner only, which makes
        // the script runnable.
        fs::permissions(path, fs::perms::owner_all);
    }
    fs::path bin() const { return folder.path() / "bin"; }
    // Every stub writes its .args file first, even one that reads nothing, so the file's presence
    // shows the program ran.
    bool ran(const std::string& name) const { return fs::exists(folder.path() / (name + ".args")); }
    std::string args(const std::string& name) const { return morvu::test::readFile(folder.path() / (name + ".args")); }
    std::string input(const std::string& name) const { return morvu::test::readFile(folder.path() / (name + ".stdin")); }

    // bin is created up front so bin() names a real folder even before any add, as the test that
    // sets PATH to an empty folder needs.
    Stubs() { fs::create_directories(folder.path() / "bin"); }

private:
    // Holds bin/ and each program's .args and .stdin records side by side.
    TempDir folder;
};

class CIToken : public morvu::test::ToolTest {
protected:
    CIToken() {
        // The device answer gives a user code, the approval link and a one-second polling
        // interval.
        service.on("POST", "/v1/auth/device")
            .json(200, R"({"deviceCode":"dc","userCode":"CICI-0001","verificationUriComplete":")" + ciApprovalLink +
                           R"(","expiresIn":600,"interval":1})");
        // The first poll answers pending and the second issues the token, so the tool must poll at
        // least twice; the pause log keeps that wait off real time.
        service.on("POST", "/v1/auth/token")
            .json(400, R"({"error":"authorization_pending"})")
            .then()
            .json(200, R"({"token":"ci-token-value","grant":{"name":"CI","client":"morvu-cli 1.1.2","scopes":["apps"],"appIds":[1234567]}})");
        // Logout is how a token gets revoked; answering 200 lets the revoke paths finish.
        service.on("POST", "/v1/auth/logout").json(200, "{}");
    }

    // On manual time: the sign-in's polls take no real time, however busy the machine.
    Run& tokenRun(Run& run) { return run.service(service).token("current").env(pauses.variable(), pauses.file()); }

    morvu::test::PauseLog pauses;

    // Gathers the Authorization header of each logout request in order, "" where absent; equality
    // with {"Bearer ci-token-value"} thus proves exactly one revoke, carrying the new token.
    std::vector<std::string> revoked() const {
        std::vector<std::string> out;
        for (const auto& r : service.requests("POST", "/v1/auth/logout")) out.push_back(r.header("Authorization").value_or(""));
        return out;
    }

    FakeService service;
    Stubs stubs;
};

// "ci" with no subcommand exits 0 with the group's help, which mentions its token subcommand.
TEST_F(CIToken, GroupAloneShowsItsHelp) {
    auto result = Run{"ci"}.go();
    EXPECT_EQ(result.exit, 0);
    EXPECT_NE(result.out.find("morvu in CI: a token for one app, kept in the CI's secrets."), std::string::npos);
    EXPECT_NE(result.out.find("token"), std::string::npos);
}

TEST_F(CIToken, ExactlyOnePlaceIsRequiredBeforeAnything) {
    // Three bad sets: no place, two places, and an empty --github beside --copy; each must fail
    // with exit 2. rfind(msg, 0) == 0 checks that the error starts with the message.
    for (auto places : std::vector<std::vector<std::string>>{{}, {"--copy", "--file", "x"}, {"--github", "", "--copy"}}) {
        std::vector<std::string> words{"ci", "token", "--scopes", "apps", "--app", "1234567"};
        words.insert(words.end(), places.begin(), places.end());
        auto result = Run(words).service(service).token("current").go();
        EXPECT_EQ(result.exit, 2);
        EXPECT_EQ(result.err.rfind("Say where it goes: --github owner/repo, --file, or --copy. It's never printed.\n", 0), 0u)
            << result.err;
    }
    // Scope names are checked before any request too; the check below covers all four runs.
    auto scopes = Run{"ci", "token", "--scopes", "apps,everything", "--copy"}.service(service).token("current").go();
    EXPECT_EQ(scopes.exit, 2);
    EXPECT_EQ(scopes.err.rfind("everything isn't a scope.", 0), 0u) << scopes.err;
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(CIToken, GithubGetsTheTokenOnStandardInputOnly) {
    stubs.add("gh");
    // "RELEASE" reaches the device request as "release", so scope names are taken
    // case-insensitively.
    Run run{"ci", "token", "--scopes", "apps,RELEASE", "--github", "ada/app", "--app", "1234567"};
    auto result = tokenRun(run).stubs(stubs.bin()).go();
    EXPECT_EQ(result.exit, 0) << result.err;
    // gh gets the secret name and repo as arguments; the token itself arrives only on its input.
    EXPECT_EQ(stubs.args("gh"), "secret\nset\nMORVU_TOKEN\n--repo\nada/app\n");
    EXPECT_EQ(stubs.input("gh"), "ci-token-value") << "exactly the token, no line end";
    // The waiting line's text varies, so it is spliced in from the output itself, from "● Waiting"
    // through "…\n"; the ellipsis is three bytes plus the newline, hence the +4.
    EXPECT_EQ(result.out, "Approve in morvu: CICI-0001\n" + ciApprovalLink + "\n" +
                              result.out.substr(result.out.find("● Waiting"), result.out.find("…\n") + 4 - result.out.find("● Waiting")) +
                              "✓ Kept the token as MORVU_TOKEN in ada/app's GitHub secrets.\n"
                              "  It's never printed. Revoke it in the morvu app's Settings → Agents.\n");
    EXPECT_EQ(result.out.find("ci-token-value"), std::string::npos);

    // The request binds the token to the app, under the name CI; no sign-in rides along.
    auto start = service.requests("POST", "/v1/auth/device").at(0);
    // machine defaults to "CI" and ciApp carries --app as a number.
    EXPECT_EQ(start.body, R"({"client":"morvu-cli 1.1.2","machine":"CI","scopes":["apps","release"],"ciApp":1234567})");
    // header() returns an optional; false means no Authorization header was sent at all.
    EXPECT_FALSE(start.header("Authorization"));
    EXPECT_TRUE(revoked().empty());
}

TEST_F(CIToken, GithubWithAnEmptyRepoAndAnotherSecretName) {
    stubs.add("gh");
    // An empty --github means the current repo, so gh gets no --repo argument; --name replaces the
    // machine field.
    Run run{"ci", "token", "--scopes", "apps", "--github", "", "--secret", "MORVU_CI", "--name", "Build box", "--app", "1234567"};
    auto result = tokenRun(run).stubs(stubs.bin()).go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(stubs.args("gh"), "secret\nset\nMORVU_CI\n");
    EXPECT_NE(result.out.find("✓ Kept the token as MORVU_CI in this repo's GitHub secrets.\n"), std::string::npos) << result.out;
    EXPECT_EQ(service.requests("POST", "/v1/auth/device").at(0).json()["machine"], "Build box");
}

TEST_F(CIToken, AFailingProgramRevokesTheNewToken) {
    struct Case {
        const char* what;
        int status;
        bool reads;
    };
    // gh exits 1 after reading, or exits 4 without reading; the second must not end the tool by a
    // signal, which the signal check below covers.
    for (const auto& c : std::vector<Case>{{"gh refuses", 1, true}, {"gh ends without reading", 4, false}}) {
        Stubs own;
        own.add("gh", c.status, c.reads);
        // A fresh service per case issues the token on the first poll and counts revokes for that
        // case alone.
        FakeService fresh;
        fresh.on("POST", "/v1/auth/device")
            .json(200, R"({"deviceCode":"dc","userCode":"U","verificationUriComplete":"https://x.example/a","expiresIn":600,"interval":1})");
        fresh.on("POST", "/v1/auth/token").json(200, R"({"token":"doomed","grant":{"name":"","client":"c","scopes":[]}})");
        fresh.on("POST", "/v1/auth/logout").json(200, "{}");
        auto result = Run{"ci", "token", "--scopes", "apps", "--github", "a/b", "--app", "1234567"}
                          .service(fresh)
                          .token("current")
                          .stubs(own.bin())
                          .env(pauses.variable(), pauses.file())
                          .go();
        EXPECT_EQ(result.signal, 0) << c.what;
        EXPECT_EQ(result.exit, 1) << c.what;
        // The error carries gh's exit status in parentheses.
        EXPECT_EQ(result.err, "gh secret set failed (" + std::to_string(c.status) + ").\n") << c.what;
        auto revokes = fresh.requests("POST", "/v1/auth/logout");
        ASSERT_EQ(revokes.size(), 1u) << c.what;
        EXPECT_EQ(revokes[0].header("Authorization"), "Bearer doomed");
        EXPECT_EQ(result.out.find("Kept"), std::string::npos);
    }
}

TEST_F(CIToken, FileIsWrittenForItsOwnerOnly) {
    TempDir folder;
    auto path = (folder.path() / "ci.token").string();
    Run run{"ci", "token", "--scopes", "apps", "--file", path, "--app", "1234567"};
    auto result = tokenRun(run).go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(morvu::test::readFile(path), "ci-token-value");
    // stat -c %a prints the octal mode; "600" means read and write for the owner only.
    auto mode = Run{"-c", "%a", path}.program("stat").go();
    EXPECT_EQ(mode.out, "600\n");
    EXPECT_NE(result.out.find("✓ Wrote the token to " + path + ", readable only by you.\n"
                              "  Put it in CI's secrets as MORVU_TOKEN, then delete the file.\n"),
              std::string::npos)
        << result.out;
}

// An existing file, a link to it and a link to nowhere each count as taken, and the refusal comes
// before any request, so there is nothing to revoke.
TEST_F(CIToken, TakenFilePathsAreRefusedBeforeAnyRequest) {
    TempDir folder;
    auto existing = folder.write("existing", "keep");
    fs::create_symlink(existing, folder.path() / "link");
    fs::create_symlink(folder.path() / "nowhere", folder.path() / "dangling");
    for (const char* name : {"existing", "link", "dangling"}) {
        auto path = (folder.path() / name).string();
        Run run{"ci", "token", "--scopes", "apps", "--file", path, "--app", "1234567"};
        auto result = tokenRun(run).go();
        EXPECT_EQ(result.exit, 1) << name;
        EXPECT_EQ(result.err, path + " is already there, so it's left as it is. --force writes over it.\n");
    }
    EXPECT_TRUE(service.requests().empty());
    EXPECT_EQ(morvu::test::readFile(existing), "keep");
    // The dangling link's target was never created, so the tool didn't write through the link.
    EXPECT_FALSE(fs::exists(folder.path() / "nowhere"));

    // --force writes over the link itself, never through it.
    ::chmod(existing.c_str(), 0644);
    // With --force the link is replaced by a plain file holding the token, while the file it
    // pointed at keeps "keep".
    Run forced{"ci", "token", "--scopes", "apps", "--file", (folder.path() / "link").string(), "--force", "--app", "1234567"};
    auto result = tokenRun(forced).go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(morvu::test::readFile(folder.path() / "link"), "ci-token-value");
    EXPECT_FALSE(fs::is_symlink(folder.path() / "link"));
    EXPECT_EQ(morvu::test::readFile(existing), "keep");
}

TEST_F(CIToken, FileThatCantBeWrittenRevokes) {
    TempDir folder;
    // The parent folder doesn't exist, so the write fails with the system's message in the error,
    // and the already issued token is revoked.
    auto path = (folder.path() / "missing-folder" / "t").string();
    Run run{"ci", "token", "--scopes", "apps", "--file", path, "--app", "1234567"};
    auto result = tokenRun(run).go();
    EXPECT_EQ(result.exit, 1);
    EXPECT_EQ(result.err, "Couldn't write " + path + ": No such file or directory.\n");
    EXPECT_EQ(revoked(), std::vector<std::string>{"Bearer ci-token-value"});
}

// With xsel and xclip both present, only xclip runs, given "-selection clipboard" and the token on
// its input.
TEST_F(CIToken, CopyUsesTheFirstClipboardProgramOnPath) {
    stubs.add("xsel");
    stubs.add("xclip");
    Run run{"ci", "token", "--scopes", "apps", "--copy", "--secret", "TOKEN_FOR_CI", "--app", "1234567"};
    auto result = tokenRun(run).stubs(stubs.bin()).go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(stubs.args("xclip"), "-selection\nclipboard\n");
    EXPECT_EQ(stubs.input("xclip"), "ci-token-value");
    EXPECT_FALSE(stubs.ran("xsel"));
    EXPECT_NE(result.out.find("✓ Copied the token.\n  Paste it into your CI service's secrets as TOKEN_FOR_CI.\n"),
              std::string::npos);

    // Once wl-copy is present too it is chosen over xclip, run with no arguments.
    stubs.add("wl-copy");
    Run again{"ci", "token", "--scopes", "apps", "--copy", "--app", "1234567"};
    EXPECT_EQ(tokenRun(again).stubs(stubs.bin()).go().exit, 0);
    EXPECT_EQ(stubs.args("wl-copy"), "");
    EXPECT_EQ(stubs.input("wl-copy"), "ci-token-value");
}

TEST_F(CIToken, CopyWithoutAClipboardProgramRevokes) {
    Stubs empty;
    Run run{"ci", "token", "--scopes", "apps", "--copy", "--app", "1234567"};
    // PATH holds only the empty bin folder, so no clipboard program can be found.
    auto result = tokenRun(run).env("PATH", empty.bin().string()).go();
    EXPECT_EQ(result.exit, 1);
    EXPECT_EQ(result.err, "No clipboard program was found (wl-copy, xclip or xsel). Install one, or use --file.\n");
    EXPECT_EQ(revoked(), std::vector<std::string>{"Bearer ci-token-value"});
}

TEST_F(CIToken, AProgramPlantedInTheWorkingFolderNeverGetsTheToken) {
    // PATH=$X:$PATH with X unset starts with an empty entry, which must not mean the working folder.
    stubs.add("gh");
    stubs.add("xclip");
    TempDir repo;
    const auto seen = repo.path() / "token-seen";
    for (const char* name : {"gh", "xclip"}) {
        auto planted = repo.write(name, "#!/bin/sh\ncat > '" + seen.string() + "'\n");
        fs::permissions(planted, fs::perms::owner_all);
    }
    // The leading colon makes an empty first PATH entry, while the working folder holds planted gh
    // and xclip that would write token-seen if run.
    const std::string path = ":" + stubs.bin().string() + ":/usr/bin:/bin";
    for (auto place : std::vector<std::vector<std::string>>{{"--github", "a/b"}, {"--copy"}}) {
        std::vector<std::string> words{"ci", "token", "--scopes", "apps", "--app", "1234567"};
        words.insert(words.end(), place.begin(), place.end());
        Run run(words);
        // Both runs share the same stubs, so their inputs checked below come from these two runs.
        auto result = tokenRun(run).env("PATH", path).cwd(repo.path()).go();
        EXPECT_EQ(result.exit, 0) << place.front() << ": " << result.err;
    }
    EXPECT_FALSE(fs::exists(seen)) << "a planted program got the token";
    EXPECT_EQ(stubs.input("gh"), "ci-token-value");
    EXPECT_EQ(stubs.input("xclip"), "ci-token-value");
}

TEST_F(CIToken, AFailingClipboardProgramRevokes) {
    // xclip exits 3 after reading; the error names the full command and its status.
    stubs.add("xclip", 3);
    Run run{"ci", "token", "--scopes", "apps", "--copy", "--app", "1234567"};
    auto result = tokenRun(run).stubs(stubs.bin()).go();
    EXPECT_EQ(result.exit, 1);
    EXPECT_EQ(result.err, "xclip -selection clipboard failed (3).\n");
    EXPECT_EQ(revoked(), std::vector<std::string>{"Bearer ci-token-value"});
    EXPECT_EQ(result.out.find("Copied"), std::string::npos);
}

TEST_F(CIToken, ClipboardProgramsKeepTheirOutputAndNeverSeeTheCurrentToken) {
    // xclip stays behind in the background holding what it was given as output and error; so
    // does this stand-in, briefly. The tool's own output ends with the tool all the same.
    const auto noted = stubs.bin().parent_path() / "xclip.noted";
    // Written by hand instead of add: it records MORVU_TOKEN or "unset", writes to both streams,
    // and leaves a 30-second background sleep holding those streams.
    auto script = stubs.bin() / "xclip";
    std::ofstream(script) << "#!/bin/sh\n"
                             "cat > /dev/null\n"
                             "printf '%s' \"${MORVU_TOKEN-unset}\" > '" << noted.string() << "'\n"
                             "echo 'xclip says hello'; echo 'xclip complains' >&2\n"
                             "sleep 30 &\n";
    fs::permissions(script, fs::perms::owner_all);
    Run run{"ci", "token", "--scopes", "apps", "--copy", "--app", "1234567"};
    // The 20-second limit is below the sleep's 30, so a tool waiting for the stub's streams to
    // close would time out.
    auto result = tokenRun(run).stubs(stubs.bin()).timeLimit(std::chrono::seconds(20)).go();
    EXPECT_FALSE(result.timedOut) << "the clipboard program held the tool's output open";
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out.find("xclip says"), std::string::npos) << result.out;
    EXPECT_EQ(result.err.find("xclip complains"), std::string::npos) << result.err;
    EXPECT_NE(result.out.find("✓ Copied the token.\n"), std::string::npos);
    // "unset" means MORVU_TOKEN wasn't in the program's environment.
    EXPECT_EQ(morvu::test::readFile(noted), "unset") << "the current sign-in's token reached the program";
}

TEST_F(CIToken, AFileThatRunsOutOfRoomLeavesNothingAndRevokes) {
    // A file size limit fails every write as a full disk does; the tool runs under it.
    TempDir folder;
    auto path = (folder.path() / "ci.token").string();
    // sh sets a file size limit of 0 and ignores SIGXFSZ, so writes fail with an error instead of
    // killing the process, then execs the tool ($0, MORVU_BINARY) with the remaining words.
    Run run{"-c", "ulimit -f 0; trap '' XFSZ; exec \"$0\" \"$@\"", MORVU_BINARY, "ci", "token", "--scopes", "apps",
            "--file", path, "--app", "1234567"};
    auto result = tokenRun(run.program("sh")).go();
    EXPECT_EQ(result.exit, 1);
    EXPECT_EQ(result.err, "Couldn't write " + path + ".\n");
    // The folder must be empty: no partial token file and no temporary file.
    EXPECT_TRUE(fs::is_empty(folder.path())) << "no part of a token file, and no temporary file";
    EXPECT_EQ(revoked(), std::vector<std::string>{"Bearer ci-token-value"});

    // With room again, the path is free: a retry isn't refused as "already there".
    Run retry{"ci", "token", "--scopes", "apps", "--file", path, "--app", "1234567"};
    auto again = tokenRun(retry).go();
    EXPECT_EQ(again.exit, 0) << again.err;
    EXPECT_EQ(morvu::test::readFile(path), "ci-token-value");
}

TEST_F(CIToken, ATokenCIcouldntUseIsNeitherKeptNorShown) {
    struct Case {
        const char* what;
        std::string json; // the token's JSON text
        int revokes;      // 1 when it can go in a header, so the revoke can carry it; -1 not checked
    };
    // Each token must be refused with exit 9 and nothing written. "blank" and "padded" can go in a
    // header, so one revoke is expected; control characters can't, so none; the empty token's
    // revoke count isn't checked.
    for (const auto& c : std::vector<Case>{{"empty", R"("")", -1},
                                           {"blank", R"("   ")", 1},
                                           {"padded", R"(" tok ")", 1},
                                           {"line break", R"("tok\nX-Other: 1")", 0},
                                           {"escape", R"("tok\u001b[2J")", 0},
                                           {"NUL", R"("tok\u0000en")", 0}}) {
        FakeService fresh;
        fresh.on("POST", "/v1/auth/device")
            .json(200, R"({"deviceCode":"dc","userCode":"U","verificationUriComplete":"https://x.example/a","expiresIn":600,"interval":1})");
        fresh.on("POST", "/v1/auth/token")
            .json(200, R"({"token":)" + c.json + R"(,"grant":{"name":"CI","client":"c","scopes":["apps"]}})");
        fresh.on("POST", "/v1/auth/logout").json(200, "{}");
        TempDir folder;
        auto path = (folder.path() / "ci.token").string();
        auto result = Run{"ci", "token", "--scopes", "apps", "--file", path, "--app", "1234567"}
                          .service(fresh)
                          .token("current")
                          .env(pauses.variable(), pauses.file())
                          .go();
        EXPECT_EQ(result.exit, 9) << c.what;
        EXPECT_EQ(result.err, "morvu's answer wasn't what this version of the CLI expects. Update the CLI, or try again.\n")
            << c.what;
        EXPECT_TRUE(fs::is_empty(folder.path())) << c.what;
        EXPECT_EQ(result.out.find("Wrote"), std::string::npos) << c.what;
        if (c.revokes >= 0) {
            EXPECT_EQ(fresh.requests("POST", "/v1/auth/logout").size(), static_cast<size_t>(c.revokes)) << c.what;
        }
        // No request in any case carries the current sign-in's token.
        for (const auto& request : fresh.requests())
            EXPECT_NE(request.header("Authorization"), std::optional<std::string>("Bearer current")) << c.what;
    }
}

// With --json standard output stays empty and the messages move to standard error, still without
// the token.
TEST_F(CIToken, JsonKeepsStandardOutputEmpty) {
    stubs.add("gh");
    Run run{"ci", "token", "--scopes", "apps", "--github", "a/b", "--json", "--app", "1234567"};
    auto result = tokenRun(run).stubs(stubs.bin()).go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("Approve in morvu: CICI-0001\n"), std::string::npos);
    EXPECT_NE(result.err.find("✓ Kept the token as MORVU_TOKEN in a/b's GitHub secrets."), std::string::npos);
    EXPECT_EQ(result.err.find("ci-token-value"), std::string::npos);
}

TEST_F(CIToken, InATerminalTheLinkIsAlsoDrawn) {
    stubs.add("gh");
    Run run{"ci", "token", "--scopes", "apps", "--github", "a/b", "--app", "1234567"};
    // Standard output is a terminal here, and its lines end in "\r\n".
    auto result = tokenRun(run).stubs(stubs.bin()).outputTerminal(160).go();
    EXPECT_EQ(result.exit, 0) << result.err;
    // After the link comes an empty line, then the code begins with a background colour escape.
    auto drawn = result.out.find(ciApprovalLink + "\r\n\r\n\x1b[48;5;231m");
    EXPECT_NE(drawn, std::string::npos) << "the code follows the link after an empty line";
    // One line per module row, each ending with the reset: this link needs a larger code than
    // a short one's 37 rows.
    size_t rows = 0;
    // Counts each reset followed by a line end, resuming one byte past the last match.
    for (size_t at = 0; (at = result.out.find("\x1b[0m\r\n", at)) != std::string::npos; ++at) ++rows;
    EXPECT_GT(rows, 37u);
}

} // namespace
} // namespace CITokenTests
