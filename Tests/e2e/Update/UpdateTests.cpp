/*
 * Drives the built morvu binary's update command end to end, with a FakeService serving
 * latest.txt, install.sh and per-version notes as the download host. Each test sets routes on the
 * host and runs the tool through Run, with MORVU_DOWNLOAD_URL and TMPDIR pointed at the fixture.
 * It then checks the exit code, both streams, the requests the host saw and what is left in the
 * temporary folder. The Update fixture copies the binary below a temporary folder so it counts as
 * installed, and runs it as plain morvu to see the build itself refused. A second fixture checks
 * the notice shown after another command whose service answer carries an App-Update-Available
 * header.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace UpdateTests {
namespace {

namespace fs = std::filesystem;
using morvu::test::FakeService;
using morvu::test::RunResult;
using morvu::test::TempDir;

// The version the tool reports as its own. Expected texts are built from it, and the newer-version
// tests use 9.9.9, which is above it.
const std::string own = "1.1.2";

// `morvu update` against a download host played by the fake service.
class Update : public morvu::test::ToolTest {
protected:
    // The built tool copied to `relative` below a temporary folder: outside the build folder it
    // counts as installed (by Homebrew when the path runs through Cellar/morvu).
    std::string installed(const std::string& relative) {
        // place is a new TempDir for each test, and create_directories makes the whole chain such
        // as opt/morvu/bin. copy_file throws if the target already exists, so a test installs each
        // path only once.
        fs::path target = place.path() / relative;
        fs::create_directories(target.parent_path());
        fs::copy_file(MORVU_BINARY, target);
        return target.string();
    }
    // input becomes the tool's standard input, which the install script can read in turn. TMPDIR
    // points at scratch so tests can see the script's file is gone afterwards.
    RunResult update(const std::string& program = "morvu", const std::string& input = "") {
        Run run{"update"};
        run.program(program).env("MORVU_DOWNLOAD_URL", base()).env("TMPDIR", scratch.path().string()).input(input);
        // stubs stays empty unless a test fills it, and only then is the folder of scripts handed
        // to Run.
        if (!stubs.empty()) run.stubs(stubs);
        return run.go();
    }
    // The download root that every expected URL and message is built from.
    std::string base() const { return host.url() + "/cli"; }
    // The exact line the tool announces before running the install script; expected outputs match
    // it word for word.
    std::string script() const {
        return "curl --proto '=http' -fsSL " + host.url() + "/cli/install.sh | sh";
    }

    FakeService host;
    TempDir place;
    TempDir scratch; // the tool's temporary folder
    fs::path stubs;
};

TEST_F(Update, NothingNewerSaysSoAndRunsNothing) {
    for (const std::string& newest : std::vector<std::string>{own, own + ".0", "1.0.9"}) {
        host.on("GET", "/cli/latest.txt").body("text/plain", newest + "\n");
        auto result = update();
        EXPECT_EQ(result.exit, 0) << newest;
        EXPECT_EQ(result.out, "morvu CLI " + own + " is the newest.\n") << newest;
        EXPECT_EQ(result.err, "");
    }
    // Across all three runs only latest.txt was fetched: no installer and no notes.
    for (const auto& request : host.requests()) EXPECT_EQ(request.path, "/cli/latest.txt");
}

TEST_F(Update, ABuildFromTheSourceTreeIsToldHowToUpdateIt) {
    host.on("GET", "/cli/latest.txt").body("text/plain", "9.9.9\n");
    auto result = update();
    EXPECT_EQ(result.exit, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "This morvu is a build of its repo (" + fs::canonical(MORVU_BINARY).string() +
                              "): update it with git pull and scripts/setup.\n");
    // One request: the tool read latest.txt and saw 9.9.9 is newer before it refused the source
    // build.
    EXPECT_EQ(host.requests().size(), 1u);
}

TEST_F(Update, NoNewestVersionFails) {
    // With latest.txt answering 404, the message names the full URL it tried.
    host.on("GET", "/cli/latest.txt").status(404);
    auto result = update();
    EXPECT_EQ(result.exit, 1);
    EXPECT_EQ(result.err, "Couldn't read morvu's newest version from " + base() + "/latest.txt.\n");
}

TEST_F(Update, AFailingInstallerNamesTheCommand) {
    host.on("GET", "/cli/latest.txt").body("text/plain", "9.9.9\n");
    host.on("GET", "/cli/install.sh").body("text/plain", "echo installer ran\nexit 3\n");
    // Installed under opt/morvu/bin and not Cellar/morvu, so the install-script way is taken.
    auto result = update(installed("opt/morvu/bin/morvu"));
    EXPECT_EQ(result.exit, 1);
    EXPECT_EQ(result.out, "Updating with morvu.example's install script: " + script() + "\ninstaller ran\n");
    EXPECT_EQ(result.err, "The update didn't finish: " + script() + " says why above.\n");
    // A failed install fetches no notes.
    EXPECT_TRUE(host.requests("GET", "/cli/9.9.9/morvu-9.9.9-notes.txt").empty());
    // The script's temporary file is removed on failure too.
    EXPECT_TRUE(fs::is_empty(scratch.path()));
}

TEST_F(Update, TheInstallScriptUpdatesAndTheReportNamesTheNotes) {
    host.on("GET", "/cli/latest.txt").body("text/plain", "9.9.9\n");
    // The installer reads the tool's own standard input (a question of its own, sudo's password),
    // not the rest of the script.
    // The script it runs is kept where only this user can read it, and removed afterwards.
    host.on("GET", "/cli/install.sh")
        .body("text/plain", "read answer\necho \"installing, told $answer\"\nstat -c 'mode %a' \"$0\"\n");
    host.on("GET", "/cli/9.9.9/morvu-9.9.9-notes.txt").body("text/plain", "+ Faster\n- Old flag gone\n");
    // "yes\n" is fed to the tool and reaches the script's read.
    auto result = update(installed("opt/morvu/bin/morvu"), "yes\n");
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_TRUE(fs::is_empty(scratch.path()));
    // After the installer's output comes the report, then a blank line, "New in 9.9.9" and each
    // notes line indented by two spaces.
    EXPECT_EQ(result.out, "Updating with morvu.example's install script: " + script() + "\ninstalling, told yes\nmode 600\n" +
                              "\u2713 Updated morvu CLI from " + own + " to 9.9.9.\n\nNew in 9.9.9\n  + Faster\n" +
                              "  + Old flag gone\n");
    EXPECT_EQ(result.err, "");
}

TEST_F(Update, NoInstallScriptFailsAndRunsNothing) {
    host.on("GET", "/cli/latest.txt").body("text/plain", "9.9.9\n");
    // No route for install.sh: the host answers 404 with a body that is no script.
    auto result = update(installed("opt/morvu/bin/morvu"));
    // Output stops after the announcement: the 404 body was never run.
    EXPECT_EQ(result.exit, 1);
    EXPECT_EQ(result.out, "Updating with morvu.example's install script: " + script() + "\n");
    EXPECT_EQ(result.err, "Couldn't fetch " + base() + "/install.sh: The download host answered 404.\n" +
                              "The update didn't finish: " + script() + " says why above.\n");
    EXPECT_TRUE(host.requests("GET", "/cli/9.9.9/morvu-9.9.9-notes.txt").empty());
}

TEST_F(Update, AScriptThatDoesntArriveWholeRunsNothing) {
    host.on("GET", "/cli/latest.txt").body("text/plain", "9.9.9\n");
    fs::path marker = place.path() / "ran";
    // If the script's first line ever ran it would create marker, so marker must never appear.
    std::string first = "touch '" + marker.string() + "'\n";
    std::string installer = first + "# the rest of the installer\n";
    struct Case {
        const char* what;
        // Sets up the install.sh answer for one case on the route that host.on returns.
        std::function<void(morvu::test::Route&)> answer;
    } cases[] = {
        {"cut off after its first line", [&](morvu::test::Route& r) { r.body("text/plain", installer).cutAfter(first.size()); }},
        {"larger than any installer", [&](morvu::test::Route& r) { r.body("text/plain", installer + std::string(2 << 20, '#')); }},
    };
    // Installed once before the loop, because a second copy to the same path would throw.
    std::string program = installed("opt/morvu/bin/morvu");
    for (const auto& c : cases) {
        // The first case ends the body right after the touch line, so running a partial download
        // would create marker. The second appends 2 << 20 = 2,097,152 '#' bytes.
        c.answer(host.on("GET", "/cli/install.sh"));
        auto result = update(program);
        EXPECT_EQ(result.exit, 1) << c.what;
        // Only the start and end of the error are fixed; the reason between them differs per case.
        EXPECT_TRUE(result.err.starts_with("Couldn't fetch " + base() + "/install.sh: ")) << c.what << ": " << result.err;
        EXPECT_TRUE(result.err.ends_with("\nThe update didn't finish: " + script() + " says why above.\n"))
            << c.what << ": " << result.err;
        EXPECT_FALSE(fs::exists(marker)) << c.what;
    }
}

TEST_F(Update, WithoutNotesTheReportIsOneLine) {
    host.on("GET", "/cli/latest.txt").body("text/plain", "9.9.9\n");
    host.on("GET", "/cli/install.sh").body("text/plain", "exit 0\n");
    auto result = update(installed("opt/morvu/bin/morvu"));
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "Updating with morvu.example's install script: " + script() + "\n" +
                              "\u2713 Updated morvu CLI from " + own + " to 9.9.9.\n");
}

// A signal that ends the tool while the installer runs (Ctrl-C reaches both) takes the script's
// file with it. Here the installer signals the tool itself, and waits until it is gone.
TEST_F(Update, ASignalWhileTheInstallerRunsLeavesNothingInTheTemporaryFolder) {
    host.on("GET", "/cli/latest.txt").body("text/plain", "9.9.9\n");
    const std::string program = installed("opt/morvu/bin/morvu");
    for (int signal : {SIGTERM, SIGQUIT}) {
        // sigabbrev_np gives the name without SIG, e.g. TERM, which is the form kill -TERM takes.
        const std::string name = sigabbrev_np(signal);
        host.on("GET", "/cli/install.sh")
            .body("text/plain", "kill -" + name + " $PPID\nwhile kill -0 $PPID 2>/dev/null; do sleep 0.05; done\n");
        auto result = update(program);
        // The tool must end by the signal itself, not by an exit code; on failure the message
        // shows exit and err.
        EXPECT_EQ(result.signal, signal) << name << ": exit " << result.exit << "\n" << result.err;
        // pathsBelow lists whatever is left in scratch, and an empty list means the script's file
        // went with the tool.
        EXPECT_EQ(morvu::test::pathsBelow(scratch.path()), std::vector<std::string>{}) << name;
    }
}

// The script's folder goes where TMPDIR says, made when it isn't there yet; a TMPDIR that can't
// be used is named, and nothing runs.
TEST_F(Update, TheTemporaryFolderIsMadeWhenMissingAndNamedWhenItCantBeUsed) {
    host.on("GET", "/cli/latest.txt").body("text/plain", "9.9.9\n");
    host.on("GET", "/cli/install.sh").body("text/plain", "echo installer ran\n");
    const std::string program = installed("opt/morvu/bin/morvu");
    // missing is three levels that don't exist yet. file is a regular file, so using it as a
    // folder fails with "Not a directory".
    const fs::path missing = scratch.path() / "not/made/yet";
    const fs::path file = scratch.write("file", "not a folder");

    // Run is built by hand here because each run needs its own TMPDIR.
    auto made = Run{"update"}.program(program).env("MORVU_DOWNLOAD_URL", base()).env("TMPDIR", missing.string()).go();
    EXPECT_EQ(made.exit, 0) << made.err;
    EXPECT_NE(made.out.find("installer ran\n"), std::string::npos) << made.out;
    // The folders were made, and the script's file was removed again after the run.
    EXPECT_TRUE(fs::is_directory(missing) && fs::is_empty(missing));

    auto refused = Run{"update"}.program(program).env("MORVU_DOWNLOAD_URL", base()).env("TMPDIR", file.string()).go();
    EXPECT_EQ(refused.exit, 1);
    EXPECT_EQ(refused.out, "Updating with morvu.example's install script: " + script() + "\n");
    EXPECT_EQ(refused.err, "Couldn't keep the install script in a temporary file: " + file.string() +
                               ": Not a directory.\nThe update didn't finish: " + script() + " says why above.\n");

    // A link that leads to nothing is named for what it is, and nothing is made where it points.
    const fs::path dangling = scratch.path() / "dangling";
    // The link points at a name that doesn't exist.
    fs::create_symlink(scratch.path() / "gone", dangling);
    auto nowhere = Run{"update"}.program(program).env("MORVU_DOWNLOAD_URL", base()).env("TMPDIR", dangling.string()).go();
    EXPECT_EQ(nowhere.exit, 1);
    EXPECT_EQ(nowhere.err, "Couldn't keep the install script in a temporary file: " + dangling.string() +
                               ": No such file or directory.\nThe update didn't finish: " + script() +
                               " says why above.\n");
    // symlink_status looks at gone itself, so this fails if the tool made anything at the link's
    // target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(scratch.path() / "gone")));
}

TEST_F(Update, HomebrewUpgradesWithBrew) {
    host.on("GET", "/cli/latest.txt").body("text/plain", "9.9.9\n");
    // place.write returns the file's path, and its parent becomes the stubs folder. The script
    // echoes its arguments so the output shows exactly what brew was asked.
    stubs = place.write("stubs/brew", "#!/bin/sh\necho \"brew $*\"\n").parent_path();
    // owner_exec is added so the script can run as a command.
    fs::permissions(stubs / "brew", fs::perms::owner_exec, fs::perm_options::add);
    // A path running through Cellar/morvu marks a Homebrew install.
    auto result = update(installed("linuxbrew/Cellar/morvu/1.1.2/bin/morvu"));
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "Updating with Homebrew: brew upgrade morvu\nbrew upgrade morvu\n"
                          "\u2713 Updated morvu CLI from " + own + " to 9.9.9.\n");
    // The Homebrew way never fetches the install script.
    EXPECT_TRUE(host.requests("GET", "/cli/install.sh").empty());
}

TEST_F(Update, HelpNamesBothWays) {
    // --help needs no host and no routes.
    auto result = Run{"update", "--help"}.go();
    EXPECT_EQ(result.exit, 0);
    // rfind with position 0 returns 0 only when the help text starts with this sentence.
    EXPECT_EQ(result.out.rfind("Update morvu the way it was installed: with Homebrew, or morvu.example's install script.", 0),
              0u)
        << result.out;
}

} // namespace

namespace {

// The notice as the frame shows it after a command whose service answer named a newer version.
class NoticeAfterCommand : public morvu::test::ToolTest {
protected:
    RunResult whoami(int status) {
        // Whatever the status, the answer carries App-Update-Available: 9.9.9. The home folder
        // gives the notice a cache of its own for each test.
        service.on("GET", "/v1/me").header("App-Update-Available", "9.9.9").json(status, R"({"error":"not_found"})");
        return Run{"whoami"}
            .service(service)
            .token("t")
            .updateNotifier()
            .env("MORVU_DOWNLOAD_URL", service.url() + "/cli")
            .home(home.path())
            .go();
    }

    FakeService service; // the download host too, under /cli
    TempDir home;
    // The "+ Faster" line comes from the notes file that the first test serves.
    const std::string notice = "UPDATE AVAILABLE:\nmorvu CLI 9.9.9 is out (you have " + own +
                               ").\n+ Faster\nUpdate: morvu update\n";
};

TEST_F(NoticeAfterCommand, FollowsAFailureWithoutChangingItsExitCode) {
    service.on("GET", "/cli/9.9.9/morvu-9.9.9-notes.txt").body("text/plain", "+ Faster\n");
    auto first = whoami(404);
    // The 404 gives exit 7, and the notice printed after it leaves that code unchanged.
    EXPECT_EQ(first.exit, 7);
    EXPECT_TRUE(first.err.ends_with("\n" + notice)) << first.err;
    // The cache file records that the notice was shown, which silences the second run.
    EXPECT_TRUE(fs::exists(home.path() / ".cache/morvu/update-notice.json"));

    // Once a day: the next command the same day says nothing of it.
    auto second = whoami(404);
    EXPECT_EQ(second.exit, 7);
    EXPECT_EQ(second.err.find("UPDATE AVAILABLE"), std::string::npos) << second.err;
}

TEST_F(NoticeAfterCommand, ATooOldToolExitsWithoutIt) {
    // A 426 makes the tool stop with exit 11 and its own message, with no notice and no notes
    // fetch.
    auto result = whoami(426);
    EXPECT_EQ(result.exit, 11);
    EXPECT_EQ(result.err, "morvu CLI " + own + " is too old to use now: 9.9.9 is out. Update it: morvu update\n");
    EXPECT_TRUE(service.requests("GET", "/cli/9.9.9/morvu-9.9.9-notes.txt").empty());
}

} // namespace
} // namespace UpdateTests
