/*
 * Checks UpdateNotice, which learns that a newer CLI exists and tells people at most once a day,
 * drawing a mascot once per version on terminals that can show it. A newer version comes from hear
 * or from the download host's latest.txt. Notes and the install script come from the same host,
 * under size and time limits, at MORVU_DOWNLOAD_URL or the built-in address. The seen file in the
 * cache folder records the day shown and the version drawn, and due reads it to decide. The Notice
 * fixture runs show end to end, with standard error on a pipe or a pseudo-terminal and the
 * environment set by ScopedEnv.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <functional>
#include <pwd.h>
#include <sys/wait.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "MorvuCLI/Core/CLI.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Service/Http.h"
#include "MorvuCLI/Service/UpdateNotice.h"
#include "MorvuCLI/Service/UpdateNoticeConsole.h"
#include "MorvuCLI/Terminal/Console.h"
#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/Pipes.h"
#include "support/Pty.h"

namespace morvu::UpdateNoticeTests {
namespace {

namespace fs = std::filesystem;
using test::FakeService;
using test::ScopedEnv;
using test::TempDir;

// This build's version, used in headlines and to clear the heard version.
const std::string own(CLI::version);

// What the terminal gets of rendered lines: the marks of our styles as their escape sequences.
std::vector<std::string> terminal(std::vector<std::string> lines) {
    for (auto& line : lines) line = TextStyle::forTerminal(line);
    return lines;
}

Json readJson(const fs::path& file) { return JsonText::parse(test::readFile(file)); }

// --- versions and switches ---

TEST(UpdateVersion, OnlyVersionLikeTextPasses) {
    // The rows show what looksLikeVersion rejects: a leading letter or dot, more than 32
    // characters, an empty text, whitespace, and slash, question mark, hash or percent, which
    // could change a URL. A hyphen and a plus pass.
    struct Case {
        std::string text;
        bool passes;
    } cases[] = {
        {"1.2.0", true},           {"10.0.1-beta+2", true},  {"2", true},
        {std::string(32, '1'), true}, {std::string(33, '1'), false}, {"", false},
        {"v1.2", false},           {".1", false},            {"1.2/../../x", false},
        {"1.2?x=1", false},        {"1.2#top", false},       {"1.2 ", false},
        {"1.2\n", false},          {"1.2%2F", false},
    };
    for (const auto& c : cases) EXPECT_EQ(UpdateNotice::looksLikeVersion(c.text), c.passes) << c.text;
}

// newer gives the heard version only when it passes looksLikeVersion and is above the build's own;
// hearing the build's own version clears it.
TEST(UpdateVersion, NewerIgnoresAHeardTextThatIsNoVersion) {
    UpdateNotice::hear("99.0.0/../../elsewhere?");
    EXPECT_EQ(UpdateNotice::newer(), std::nullopt);
    UpdateNotice::hear("99.0.0");
    EXPECT_EQ(UpdateNotice::newer(), "99.0.0");
    UpdateNotice::hear(own);
    EXPECT_EQ(UpdateNotice::newer(), std::nullopt);
}

// CI turns the notice off for any value except empty, "0" or "false" in any case, compared
// untrimmed. MORVU_NO_UPDATE_NOTIFIER follows the same rule, and either variable alone is enough.
TEST(UpdateSwitch, CIOrTheNotifierVariableTurnsItOff) {
    using Env = std::map<std::string, std::string>;
    struct Case {
        Env environment;
        bool off;
    } cases[] = {
        {{}, false},
        {{{"CI", ""}}, false},
        {{{"CI", "0"}}, false},
        {{{"CI", "false"}}, false},
        {{{"CI", "FALSE"}}, false},
        {{{"CI", "False"}}, false},
        {{{"CI", "true"}}, true},
        {{{"CI", "1"}}, true},
        {{{"CI", "FALSE "}}, true}, // not trimmed
        {{{"CI", " 0"}}, true},
        {{{"MORVU_NO_UPDATE_NOTIFIER", "1"}}, true},
        {{{"MORVU_NO_UPDATE_NOTIFIER", "0"}}, false},
        {{{"MORVU_NO_UPDATE_NOTIFIER", "False"}}, false},
        {{{"MORVU_NO_UPDATE_NOTIFIER", ""}}, false},
        {{{"CI", "false"}, {"MORVU_NO_UPDATE_NOTIFIER", "yes"}}, true},
        {{{"CI", "yes"}, {"MORVU_NO_UPDATE_NOTIFIER", "0"}}, true},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& [k, v] : c.environment) shown += k + "=[" + v + "] ";
        EXPECT_EQ(UpdateNotice::isOff(c.environment), c.off) << shown;
    }

    // isOff without arguments reads the process environment.
    ScopedEnv ci("CI", "TRUE"), notifier("MORVU_NO_UPDATE_NOTIFIER", std::nullopt);
    EXPECT_TRUE(UpdateNotice::isOff());
    ci.set("0");
    EXPECT_FALSE(UpdateNotice::isOff());
}

// --- the seen file ---

TEST(SeenFile, LivesInTheCachesFolder) {
    // XDG_CACHE_HOME wins when it is an absolute path. When it is unset, empty or relative, the
    // file falls back to HOME/.cache, with morvu/update-notice.json beneath either one.
    ScopedEnv home("HOME", "/home/ada");
    {
        ScopedEnv xdg("XDG_CACHE_HOME", "/var/cache/ada");
        EXPECT_EQ(UpdateNotice::seenFile(), fs::path("/var/cache/ada/morvu/update-notice.json"));
    }
    for (std::optional<std::string> xdg : {std::optional<std::string>{}, std::optional<std::string>{""},
                                           std::optional<std::string>{"relative/cache"}}) {
        ScopedEnv cache("XDG_CACHE_HOME", xdg);
        EXPECT_EQ(UpdateNotice::seenFile(), fs::path("/home/ada/.cache/morvu/update-notice.json"));
    }
}

TEST(SeenFile, WithoutAHomeFolderNoFileIsKept) {
    // A relative home would put the file in whatever folder the command runs in.
    {
        ScopedEnv xdg("XDG_CACHE_HOME", std::nullopt), home("HOME", "relative/home");
        // An empty path means that no file is kept.
        EXPECT_EQ(UpdateNotice::seenFile(), fs::path());
    }
    // No HOME and no password entry for the user: run as a user the system doesn't know, in a
    // folder anyone may write to, and see that nothing lands there.
    constexpr uid_t stranger = 54321;
    // Changing the user id needs root, and the chosen id must not belong to an existing user.
    if (::geteuid() != 0 || ::getpwuid(stranger)) GTEST_SKIP() << "needs root and an unknown user id";
    TempDir dir;
    // Anyone may write to the folder, so the unknown user could create a file there if the code
    // tried.
    fs::permissions(dir.path(), fs::perms::all);
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Exit code 77 tells the parent that becoming the unknown user failed, which the parent turns
    // into a skip. The child reports the path and whether due said true, then leaves through
    // _exit, which runs no destructors or exit handlers.
    if (child == 0) {
        ::close(channel[0]);
        if (::setgid(stranger) != 0 || ::setuid(stranger) != 0 || ::chdir(dir.path().c_str()) != 0) ::_exit(77);
        ::unsetenv("HOME");
        ::unsetenv("XDG_CACHE_HOME");
        std::string file = UpdateNotice::seenFile().string();
        // Comparing with true tells "due with the mascot" apart from false and nullopt.
        bool due = UpdateNotice::due("9.9.9", "2025-03-05", file) == true;
        UpdateNotice::shown("9.9.9", true, "2025-03-05", file);
        file += due ? "|due" : "|not due";
        ssize_t written = ::write(channel[1], file.data(), file.size());
        ::_exit(written == static_cast<ssize_t>(file.size()) ? 0 : 1);
    }
    ::close(channel[1]);
    std::string said;
    char buffer[256];
    // Reads until end of file, which comes once the child has exited and both write ends are
    // closed.
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<size_t>(got));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "couldn't become an unknown user";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // No file: the notice is due every time, and showing it writes nothing anywhere.
    EXPECT_EQ(said, "|due");
    EXPECT_TRUE(fs::is_empty(dir.path())) << fs::directory_iterator(dir.path())->path();
}

TEST(SeenFile, TodayIsTheLocalDay) {
    // Kiritimati (UTC+14) and Pago Pago (UTC-11) are 25 hours apart: never on the same day.
    std::string east, west;
    {
        ScopedEnv tz("TZ", "Pacific/Kiritimati");
        ::tzset();
        east = UpdateNotice::today();
    }
    {
        ScopedEnv tz("TZ", "Pacific/Pago_Pago");
        ::tzset();
        west = UpdateNotice::today();
    }
    ::tzset();
    ASSERT_EQ(east.size(), 10u) << east;
    EXPECT_EQ(east[4], '-');
    EXPECT_EQ(east[7], '-');
    // Dates of equal length in this form compare in calendar order, so a greater east shows a
    // different local day.
    EXPECT_GT(east, west);
}

TEST(SeenFile, NoticeOncePerDayAndTheMascotOncePerVersion) {
    TempDir dir;
    auto file = dir.path() / "caches" / "morvu" / "update-notice.json";

    // Never shown: due, with the mascot. Recording it makes the missing folders.
    EXPECT_EQ(UpdateNotice::due("2.0.0", "2025-03-05", file), true);
    UpdateNotice::shown("2.0.0", true, "2025-03-05", file);
    EXPECT_EQ(readJson(file), Json::parse(R"({"day":"2025-03-05","koala":"2.0.0"})"));

    // Later the same day: nothing, whatever the version.
    EXPECT_EQ(UpdateNotice::due("2.0.0", "2025-03-05", file), std::nullopt);
    EXPECT_EQ(UpdateNotice::due("2.1.0", "2025-03-05", file), std::nullopt);

    // Another day: the same version without the mascot, a newer one with it.
    EXPECT_EQ(UpdateNotice::due("2.0.0", "2025-03-06", file), false);
    EXPECT_EQ(UpdateNotice::due("2.1.0", "2025-03-06", file), true);

    // Shown without the mascot (it didn't fit): the drawn version stays, so the next day tries again.
    UpdateNotice::shown("2.1.0", false, "2025-03-06", file);
    EXPECT_EQ(readJson(file), Json::parse(R"({"day":"2025-03-06","koala":"2.0.0"})"));
    EXPECT_EQ(UpdateNotice::due("2.1.0", "2025-03-07", file), true);
}

// A missing or null koala makes the mascot due. A wrongly typed member makes the whole record
// unreadable: with koala 7, the notice is due even though day matches today. Unknown members are
// ignored.
TEST(SeenFile, ARecordWithoutMascotOrUnreadableCountsAsNeverDrawn) {
    TempDir dir;
    struct Case {
        std::string content;
        std::optional<bool> due;
    } cases[] = {
        {R"({"day":"2025-03-04"})", true},
        {R"({"day":"2025-03-04","koala":null})", true},
        {R"({"day":"2025-03-05"})", std::nullopt},
        {R"({"day":"2025-03-04","koala":"2.0.0","extra":1})", false},
        {"", true},
        {"not json", true},
        {R"({"day":20250305})", true},
        {R"({"day":"2025-03-05","koala":7})", true},
        {R"(["2025-03-05"])", true},
    };
    for (const auto& c : cases) {
        auto file = dir.write("seen.json", c.content);
        EXPECT_EQ(UpdateNotice::due("2.0.0", "2025-03-05", file), c.due) << c.content;
    }
    // Over an unreadable record, a new one starts afresh.
    auto file = dir.write("seen.json", "{broken");
    // Over a file that doesn't parse, shown writes a fresh record with only the day.
    UpdateNotice::shown("2.0.0", false, "2025-03-05", file);
    EXPECT_EQ(readJson(file), Json::parse(R"({"day":"2025-03-05"})"));
}

// A file standing where the folder should be makes the write fail. shown swallows the failure, and
// due keeps reporting the notice as due.
TEST(SeenFile, AFailedWriteIsIgnored) {
    TempDir dir;
    auto blocker = dir.write("caches", "a file where the folder should be");
    auto file = blocker / "morvu" / "update-notice.json";
    EXPECT_NO_THROW(UpdateNotice::shown("2.0.0", true, "2025-03-05", file));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(UpdateNotice::due("2.0.0", "2025-03-05", file), true);
}

// --- release notes ---

TEST(ReleaseNotes, ParsesUpToFourNotes) {
    struct Case {
        std::string text;
        std::vector<std::string> notes;
    } cases[] = {
        {"+ Faster uploads\n- Old flag removed\n\nPlain line\nFourth\nFifth\n",
         {"Faster uploads", "Old flag removed", "Plain line", "Fourth"}},
        // Only the first two characters of a marker go; what follows stays.
        {"+ \n+  x\n-  y\n+x\n", {"+", " x", " y", "+x"}},
        // Blanks and tabs around a line go, Unicode spaces too; a line of blanks is no note.
        {"  \t one \t\n \u00a0\u2003 \n\u3000two\u00a0", {"one", "two"}},
        // Every kind of line break splits.
        {"a\r\nb\rc\vd\fe", {"a", "b", "c", "d"}},
        {"a\u0085b\u2028c\u2029d", {"a", "b", "c", "d"}},
        // Control characters can't restyle the terminal.
        {"\x1b[31mred\x1b[0m note\n\x1b\x07\n", {"[31mred[0m note"}},
        // A tab inside a note shows as one space: the notes stand beside the koala, column by column.
        {"Faster\tuploads\n", {"Faster uploads"}},
        {"", {}},
        {"\n\n  \n", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(UpdateNotice::notesFrom(c.text), c.notes) << c.text;
}

// The download host played by the fake service, with MORVU_DOWNLOAD_URL pointing at it.
class DownloadHost : public ::testing::Test {
protected:
    // The address below is built from this host's URL, so host must be declared, and therefore
    // constructed, first.
    FakeService host;
    ScopedEnv address{"MORVU_DOWNLOAD_URL", host.url() + "/cli"};
};

// notes fetches the base, then the version, then morvu-<version>-notes.txt, with Cache-Control
// no-cache, and parses the text by the rules above.
TEST_F(DownloadHost, NotesComeFromTheVersionsNotesFile) {
    host.on("GET", "/cli/2.0.0/morvu-2.0.0-notes.txt").body("text/plain", "+ One\n+ Two\n");
    EXPECT_EQ(UpdateNotice::notes("2.0.0"), (std::vector<std::string>{"One", "Two"}));
    auto sent = host.requests("GET", "/cli/2.0.0/morvu-2.0.0-notes.txt");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header("Cache-Control"), "no-cache");
}

// Every way of not getting usable notes gives an empty list rather than an error: a 404, invalid
// UTF-8, a dropped connection, an answer later than 2 s, one dripping past that limit, and an
// oversized body.
TEST_F(DownloadHost, NotesThatCantBeHadAreNone) {
    host.on("GET", "/cli/3.0.0/morvu-3.0.0-notes.txt").status(404);
    host.on("GET", "/cli/4.0.0/morvu-4.0.0-notes.txt").body("text/plain", "+ bad \xff\xfe bytes\n");
    host.on("GET", "/cli/5.0.0/morvu-5.0.0-notes.txt").drop();
    host.on("GET", "/cli/6.0.0/morvu-6.0.0-notes.txt").delay(std::chrono::seconds(4)).body("text/plain", "+ late\n");
    // Bytes that keep coming, but too slowly to finish within the 2 s: the whole fetch is bounded,
    // not only its silences.
    host.on("GET", "/cli/7.0.0/morvu-7.0.0-notes.txt").body("text/plain", "+ late\n").drip(std::chrono::milliseconds(500));
    // A notes file far larger than notes ever are.
    host.on("GET", "/cli/8.0.0/morvu-8.0.0-notes.txt").body("text/plain", "+ One\n" + std::string(100000, '\n'));
    for (const char* version : {"3.0.0", "4.0.0", "5.0.0", "6.0.0", "7.0.0", "8.0.0"})
        EXPECT_EQ(UpdateNotice::notes(version), std::vector<std::string>{}) << version;

    // A version that is no version never becomes an address.
    EXPECT_EQ(UpdateNotice::notes("../../secret"), std::vector<std::string>{});
    for (const auto& request : host.requests()) EXPECT_EQ(request.path.find("secret"), std::string::npos);
}

// newest trims the blanks and line breaks around latest.txt's text, and asks with no-cache.
TEST_F(DownloadHost, NewestIsTheTrimmedLatestText) {
    host.on("GET", "/cli/latest.txt").body("text/plain", " \t2.0.0\r\n\n");
    EXPECT_EQ(UpdateNotice::newest(), "2.0.0");
    EXPECT_EQ(host.requests("GET", "/cli/latest.txt").at(0).header("Cache-Control"), "no-cache");
}

// newest reads at most 64 KiB. A larger answer throws Http::TransportError rather than the
// CLIError used for a bad text.
TEST_F(DownloadHost, AnOversizedLatestTextIsATransportFailure) {
    // Read to its end, this answer would give 2.0.0; it stops being read long before.
    host.on("GET", "/cli/latest.txt").body("text/plain", std::string(200000, ' ') + "2.0.0\n");
    try {
        UpdateNotice::newest();
        FAIL() << "an oversized latest.txt was read";
    } catch (const Http::TransportError& error) {
        EXPECT_STREQ(error.what(), "The answer was larger than 64 KiB.");
    }
}

// installer takes install.sh whole or throws Http::TransportError. A 404 or 302, an empty body or
// more than 1 MiB give the exact reasons listed; a body cut short or a dropped connection give
// some non-empty message.
TEST_F(DownloadHost, TheInstallScriptArrivesWholeOrNotAtAll) {
    host.on("GET", "/cli/install.sh").body("text/plain", "#!/bin/sh\necho installing\n");
    EXPECT_EQ(UpdateNotice::installer(), "#!/bin/sh\necho installing\n");
    EXPECT_EQ(host.requests("GET", "/cli/install.sh").at(0).header("Cache-Control"), "no-cache");

    const std::string script = "touch installed\n" + std::string(2000, '#') + "\n";
    struct Case {
        std::string what;
        std::function<void(test::Route&)> answer;
        std::optional<std::string> reason; // the exact reason, where it is ours
    } cases[] = {
        {"missing", [](test::Route& r) { r.status(404).body("text/html", "<h1>Not found</h1>"); },
         "The download host answered 404."},
        {"moved", [](test::Route& r) { r.status(302).header("Location", "http://elsewhere.invalid/i.sh"); },
         "The download host answered 302."},
        {"empty", [](test::Route& r) { r.status(200); }, "The download host sent an empty install script."},
        {"too large", [&](test::Route& r) { r.body("text/plain", script + std::string(1 << 20, '#')); },
         "The answer was larger than 1 MiB."},
        {"cut off", [&](test::Route& r) { r.body("text/plain", script).cutAfter(16); }, std::nullopt},
        {"dropped", [](test::Route& r) { r.drop(); }, std::nullopt},
    };
    for (const auto& c : cases) {
        // Each case sets up the answer for install.sh afresh before installer runs.
        c.answer(host.on("GET", "/cli/install.sh"));
        try {
            auto got = UpdateNotice::installer();
            ADD_FAILURE() << c.what << ": took " << got.size() << " bytes";
        } catch (const Http::TransportError& error) {
            if (c.reason) EXPECT_EQ(error.what(), *c.reason) << c.what;
            else EXPECT_FALSE(std::string(error.what()).empty()) << c.what;
        }
    }
}

// Once the host has answered, a non-200 status, an empty or blank body, text that is no version,
// or invalid UTF-8 all become the same failed CLIError, which names the address it read.
TEST_F(DownloadHost, NoNewestVersionIsAFailure) {
    std::string message = "Couldn't read morvu's newest version from " + host.url() + "/cli/latest.txt.";
    struct Case {
        int status;
        std::string body;
    } cases[] = {
        {404, "2.0.0"}, {500, ""}, {200, ""}, {200, " \n "}, {200, "<html>down</html>"}, {200, "2.0.0\xff"},
    };
    for (const auto& c : cases) {
        host.on("GET", "/cli/latest.txt").status(c.status).body("text/plain", c.body);
        try {
            UpdateNotice::newest();
            ADD_FAILURE() << c.status << " " << c.body;
        } catch (const CLIError& e) {
            EXPECT_EQ(e.kind(), CLIError::Kind::failed);
            EXPECT_EQ(e.description(), message);
        }
    }
}

// The fake service is destroyed only to learn a port where nothing answers. newest then lets the
// TransportError through, while notes turns it into an empty list.
TEST(DownloadHostAddress, UnreachableHostPassesTheTransportErrorOn) {
    int port;
    {
        FakeService gone;
        port = gone.port();
    }
    ScopedEnv address("MORVU_DOWNLOAD_URL", "http://127.0.0.1:" + std::to_string(port) + "/cli");
    EXPECT_THROW(UpdateNotice::newest(), Http::TransportError);
    EXPECT_EQ(UpdateNotice::notes("2.0.0"), std::vector<std::string>{});
}

TEST(DownloadHostAddress, OnlyWhatTheAddressRuleAllowsOverridesTheBuiltInHost) {
    // The rule itself is Address::isBase's (AddressTests); here, that MORVU_DOWNLOAD_URL goes
    // through it, and that a final "/" is dropped.
    const std::string builtIn = MORVU_DOWNLOAD_URL_DEFAULT;
    struct Case {
        std::optional<std::string> value;
        std::string base;
    } cases[] = {
        {std::nullopt, builtIn},
        {"https://mirror.example.org:8443/cli/", "https://mirror.example.org:8443/cli"},
        {"http://127.0.0.1:8080/cli", "http://127.0.0.1:8080/cli"},
        {"http://mirror.example.org/cli", builtIn},
        {"http://127.0.0.1@mirror.example.org/cli", builtIn},
        {"https://mirror.example.org/cli$(id)", builtIn},
        {"https://mirror.example.org/cli?x=1", builtIn},
        {"", builtIn},
    };
    for (const auto& c : cases) {
        ScopedEnv address("MORVU_DOWNLOAD_URL", c.value);
        EXPECT_EQ(UpdateNotice::cdn(), c.base) << c.value.value_or("(unset)");
    }
    // The built-in address must use https.
    EXPECT_TRUE(builtIn.starts_with("https://"));
}

// --- what people see ---

TEST(NoticeLines, PlainAndStyled) {
    // lines gives a title, a headline with both versions, one "+ " line per note, and the update
    // command.
    std::string headline = "morvu CLI 2.0.0 is out (you have " + own + ").";
    EXPECT_EQ(UpdateNotice::lines("2.0.0", {"One", "Two"}, false),
              (std::vector<std::string>{"UPDATE AVAILABLE:", headline, "+ One", "+ Two", "Update: morvu update"}));
    EXPECT_EQ(UpdateNotice::lines("2.0.0", {"One"}, true),
              (std::vector<std::string>{"\x1b[1;30;43m UPDATE AVAILABLE \x1b[0m", "\x1b[1;33m" + headline + "\x1b[0m",
                                        "\x1b[32m+\x1b[0m One", "\x1b[1;33mUpdate: morvu update\x1b[0m"}));
    // With no notes, only the note lines disappear.
    EXPECT_EQ(UpdateNotice::lines("2.0.0", {}, false),
              (std::vector<std::string>{"UPDATE AVAILABLE:", headline, "Update: morvu update"}));
}

// updated reports the versions before and after the update. Notes add an empty line, a "New in"
// heading and indented "+ " lines. Styled results go through terminal so that the style marks
// appear as the escapes the terminal receives.
TEST(NoticeLines, UpdateReport) {
    EXPECT_EQ(terminal(UpdateNotice::updated("1.1.2", "2.0.0", {}, TextStyle{true})),
              (std::vector<std::string>{"\x1b[32m\u2713\x1b[39m Updated morvu CLI from 1.1.2 to 2.0.0."}));
    EXPECT_EQ(UpdateNotice::updated("1.1.2", "2.0.0", {"One", "Two"}, TextStyle{false}),
              (std::vector<std::string>{"\u2713 Updated morvu CLI from 1.1.2 to 2.0.0.", "", "New in 2.0.0", "  + One",
                                        "  + Two"}));
    EXPECT_EQ(terminal(UpdateNotice::updated("1.1.2", "2.0.0", {"One"}, TextStyle{true})),
              (std::vector<std::string>{"\x1b[32m\u2713\x1b[39m Updated morvu CLI from 1.1.2 to 2.0.0.", "",
                                        "\x1b[1mNew in 2.0.0\x1b[22m", "  \x1b[32m+\x1b[39m One"}));
}

// --- how the tool was installed ---

TEST(InstallKind, FromThePathOfTheTool) {
    // weakly_canonical resolves symlinks, so the build-folder rows match however MORVU_BUILD_DIR
    // was spelled.
    const std::string build = fs::weakly_canonical(MORVU_BUILD_DIR).string();
    struct Case {
        std::string path;
        // isHomebrew needs a Cellar folder holding a folder named exactly morvu. isBuild needs a
        // path inside the build folder or inside a .build folder; a sibling whose name merely
        // starts with the build path, or the folder itself, does not count.
        bool homebrew, isBuild;
    } cases[] = {
        {"/opt/homebrew/Cellar/morvu/1.2.0/bin/morvu", true, false},
        {"/home/linuxbrew/.linuxbrew/Cellar/morvu/1.2.0/bin/morvu", true, false},
        {"/usr/local/bin/morvu", false, false},
        {"/opt/Cellar/morvus/1.0/bin/morvu", false, false},
        {build + "/morvu", false, true},
        {build + "/sub/dir/morvu", false, true},
        {build + "-other/morvu", false, false},
        {build, false, false},
        {"/src/morvu/.build/release/morvu", false, true},
        // Both at once: the update command asks about the build first.
        {"/x/Cellar/morvu/.build/morvu", true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UpdateNotice::isHomebrew(c.path), c.homebrew) << c.path;
        EXPECT_EQ(UpdateNotice::isBuild(c.path), c.isBuild) << c.path;
    }
}

// executablePath gives an absolute path with symlinks resolved, and the test binary itself lies in
// the build folder.
TEST(InstallKind, TheUnitTestsRunFromTheBuildFolder) {
    auto path = UpdateNotice::executablePath();
    EXPECT_TRUE(fs::path(path).is_absolute()) << path;
    EXPECT_FALSE(fs::is_symlink(path)) << path;
    EXPECT_TRUE(UpdateNotice::isBuild(path)) << path;
}

// howTo(true) gives the brew command. Otherwise it gives a curl piped to sh from the download
// base, with --proto pinned to the base's scheme and the URL quoted when it holds characters the
// shell would interpret, such as brackets.
TEST(InstallKind, UpdateCommands) {
    EXPECT_EQ(UpdateNotice::howTo(true), "brew upgrade morvu");
    {
        ScopedEnv address("MORVU_DOWNLOAD_URL", std::nullopt);
        EXPECT_EQ(UpdateNotice::howTo(false),
                  "curl --proto '=https' -fsSL " + std::string(MORVU_DOWNLOAD_URL_DEFAULT) + "/install.sh | sh");
    }
    {
        ScopedEnv address("MORVU_DOWNLOAD_URL", "https://mirror.example.org/cli");
        EXPECT_EQ(UpdateNotice::howTo(false), "curl --proto '=https' -fsSL https://mirror.example.org/cli/install.sh | sh");
    }
    {
        // Plain http is only ever this machine's; the address is quoted where the shell needs it.
        ScopedEnv address("MORVU_DOWNLOAD_URL", "http://[::1]:8080/cli");
        EXPECT_EQ(UpdateNotice::howTo(false), "curl --proto '=http' -fsSL 'http://[::1]:8080/cli/install.sh' | sh");
    }
}

// --- the notice after the command ---

// Reads everything a pseudo-terminal shows while the test writes to it, so a long drawing never
// fills the terminal's buffer and blocks the writer.
class Notice : public ::testing::Test {
protected:
    // Saves the console streams so TearDown can put them back, and serves two notes for 9.9.9 to
    // every test.
    void SetUp() override {
        saved_ = Console::streams();
        host.on("GET", "/cli/9.9.9/morvu-9.9.9-notes.txt").body("text/plain", "+ One\n+ Two\n");
    }
    void TearDown() override {
        Console::useStreams(saved_);
        // Hearing the build's own version clears the newer version, so none leaks into later
        // tests.
        UpdateNotice::hear(own);
    }

    // Runs the notice with standard error on a pipe and gives what it wrote.
    std::string onPipe() { return test::consoleError([] { UpdateNotice::show(); }); }
    // Runs the notice with standard error on a terminal of that width and gives what it showed.
    std::string onTerminal(unsigned short columns) {
        test::TerminalReader terminal(columns);
        // The console uses the terminal only for this call, and the streams are put back before
        // finish gathers what was shown.
        Console::useStreams({0, 1, terminal.slave()});
        UpdateNotice::show();
        Console::useStreams(saved_);
        return terminal.finish();
    }
    Json seen() { return readJson(cache.path() / "morvu" / "update-notice.json"); }
    // Writing a record with an old day makes today count as a new day for the notice.
    void seenBefore(const std::string& record) { cache.write("morvu/update-notice.json", record); }
    size_t notesFetched() { return host.requests("GET", "/cli/9.9.9/morvu-9.9.9-notes.txt").size(); }

    FakeService host;
    TempDir cache;
    // The environment is set so that the notice is on, colour is allowed, the terminal type is
    // capable, and the seen file lands in the temporary folder.
    ScopedEnv address{"MORVU_DOWNLOAD_URL", host.url() + "/cli"};
    ScopedEnv caches{"XDG_CACHE_HOME", cache.path().string()};
    ScopedEnv ci{"CI", std::nullopt};
    ScopedEnv notifier{"MORVU_NO_UPDATE_NOTIFIER", std::nullopt};
    ScopedEnv noColor{"NO_COLOR", std::nullopt};
    ScopedEnv term{"TERM", "xterm-256color"};
    ScopedEnv colorterm{"COLORTERM", std::nullopt};
    const std::string headline = "morvu CLI 9.9.9 is out (you have " + own + ").";
    const std::string plain = "UPDATE AVAILABLE:\n" + headline + "\n+ One\n+ Two\nUpdate: morvu update\n";
    const std::string mascotShown = "\x1b[?25l"; // the drawing hides the cursor while it runs

private:
    Console::Streams saved_;
};

// On a pipe the notice has no styles and no mascot, so only the day is recorded. The second call
// fetches nothing, as notesFetched stays at 1. With an old day and 9.9.9 already drawn, the notice
// shows again and keeps the koala.
TEST_F(Notice, OnAPipeOncePerDayInPlainLines) {
    UpdateNotice::hear("9.9.9");
    EXPECT_EQ(onPipe(), plain);
    EXPECT_EQ(seen(), Json({{"day", UpdateNotice::today()}}));

    // A second command the same day: nothing, and nothing fetched.
    EXPECT_EQ(onPipe(), "");
    EXPECT_EQ(notesFetched(), 1u);

    // The next day it speaks again.
    seenBefore(R"({"day":"2000-01-01","koala":"9.9.9"})");
    EXPECT_EQ(onPipe(), plain);
    EXPECT_EQ(seen(), Json({{"day", UpdateNotice::today()}, {"koala", "9.9.9"}}));
}

// The build's own version, an older one or a text that is no version gives silence. Either switch
// silences the notice before any request is made or any cache folder is created, while "", "0" and
// "FaLsE" keep it on.
TEST_F(Notice, SilentWithoutANewerVersionOrWhenTurnedOff) {
    for (const std::string& version : std::vector<std::string>{own, "0.1", "../9.9.9"}) {
        UpdateNotice::hear(version);
        EXPECT_EQ(onPipe(), "") << version;
    }
    UpdateNotice::hear("9.9.9");
    for (const char* name : {"CI", "MORVU_NO_UPDATE_NOTIFIER"}) {
        ScopedEnv off(name, "1");
        EXPECT_EQ(onPipe(), "") << name;
    }
    EXPECT_TRUE(host.requests().empty());
    EXPECT_FALSE(fs::exists(cache.path() / "morvu"));

    // The values that keep it on.
    for (const char* value : {"", "0", "FaLsE"}) {
        ScopedEnv on("CI", value), also("MORVU_NO_UPDATE_NOTIFIER", value);
        // The record is removed each time so the day doesn't suppress the next check.
        fs::remove_all(cache.path() / "morvu");
        EXPECT_EQ(onPipe(), plain) << "[" << value << "]";
    }
}

TEST_F(Notice, WithoutNotesTheNoticeStillShows) {
    host.on("GET", "/cli/9.9.9/morvu-9.9.9-notes.txt").status(404);
    UpdateNotice::hear("9.9.9");
    // A 404 for the notes leaves the note lines out but keeps the rest of the notice.
    EXPECT_EQ(onPipe(), "UPDATE AVAILABLE:\n" + headline + "\nUpdate: morvu update\n");
}

// At 100 columns the mascot is drawn, which shows as its cursor-hiding sequence, and koala records
// 9.9.9. The next day the same version gets styled lines only, with the title followed directly by
// the headline.
TEST_F(Notice, TheMascotPeeksInOncePerVersion) {
    UpdateNotice::hear("9.9.9");
    std::string first = onTerminal(100);
    EXPECT_NE(first.find(mascotShown), std::string::npos) << first;
    EXPECT_NE(first.find("\x1b[1;33m" + headline + "\x1b[0m"), std::string::npos) << first;
    EXPECT_NE(first.find("\x1b[32m+\x1b[0m One"), std::string::npos) << first;
    EXPECT_EQ(seen(), Json({{"day", UpdateNotice::today()}, {"koala", "9.9.9"}}));

    // Next day, same version: styled lines alone.
    seenBefore(R"({"day":"2000-01-01","koala":"9.9.9"})");
    std::string later = onTerminal(100);
    EXPECT_EQ(later.find(mascotShown), std::string::npos) << later;
    EXPECT_NE(later.find("\x1b[1;30;43m UPDATE AVAILABLE \x1b[0m\r\n\x1b[1;33m" + headline), std::string::npos) << later;
}

TEST_F(Notice, AMascotThatDoesntFitIsLeftForAnotherDay) {
    UpdateNotice::hear("9.9.9");
    seenBefore(R"({"day":"2000-01-01","koala":"1.0.0"})");
    // The widest line after the first is the headline; the mascot needs 27 columns more.
    auto needed = static_cast<unsigned short>(headline.size() + 27);

    // One column short of needed: styled lines without the mascot, and koala stays 1.0.0, so the
    // next day tries again. At exactly needed the mascot is drawn and 9.9.9 is recorded.
    std::string narrow = onTerminal(static_cast<unsigned short>(needed - 1));
    EXPECT_EQ(narrow.find(mascotShown), std::string::npos) << narrow;
    EXPECT_NE(narrow.find("\x1b[1;33mUpdate: morvu update\x1b[0m"), std::string::npos) << narrow;
    EXPECT_EQ(seen(), Json({{"day", UpdateNotice::today()}, {"koala", "1.0.0"}}));

    seenBefore(R"({"day":"2000-01-01","koala":"1.0.0"})");
    std::string exact = onTerminal(needed);
    EXPECT_NE(exact.find(mascotShown), std::string::npos) << exact;
    EXPECT_EQ(seen(), Json({{"day", UpdateNotice::today()}, {"koala", "9.9.9"}}));
}

// NO_COLOR, even when empty, removes every escape sequence. TERM=dumb keeps the colours but drops
// the mascot, and neither records a koala.
TEST_F(Notice, NoColourOrADumbTerminalDrawsNoMascot) {
    UpdateNotice::hear("9.9.9");
    {
        ScopedEnv off("NO_COLOR", "");
        std::string shown = onTerminal(100);
        EXPECT_EQ(shown.find("\x1b["), std::string::npos) << shown;
        EXPECT_NE(shown.find("UPDATE AVAILABLE:\r\n" + headline + "\r\n+ One\r\n"), std::string::npos) << shown;
        EXPECT_EQ(seen(), Json({{"day", UpdateNotice::today()}}));
    }
    fs::remove_all(cache.path() / "morvu");
    {
        ScopedEnv dumb("TERM", "dumb");
        std::string shown = onTerminal(100);
        EXPECT_EQ(shown.find(mascotShown), std::string::npos) << shown;
        EXPECT_NE(shown.find("\x1b[1;30;43m UPDATE AVAILABLE \x1b[0m"), std::string::npos) << shown;
        EXPECT_EQ(seen(), Json({{"day", UpdateNotice::today()}}));
    }
}

} // namespace
} // namespace morvu::UpdateNoticeTests
