// morvu builds upload: a build file goes from the disk straight to Apple in the parts the service
// plans, is committed through the service, and with --wait is followed while Apple processes it.
#include "morvu/Commands/Builds/Upload.h"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Service/Waiting.h"
#include "MorvuCLI/Terminal/Console.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "MorvuCLI/TestFlight/BuildFile.h"
#include "MorvuCLI/TestFlight/BuildReference.h"
#include "MorvuCLI/TestFlight/BuildText.h"
#include "MorvuCLI/TestFlight/BuildUpload.h"
#include "MorvuCLI/TestFlight/BuildWait.h"
#include "MorvuCLI/TestFlight/TestFlightPaths.h"
#include "morvu/Commands/Builds/BuildTarget.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Completion.h"
#include "morvu/Frame/Options.h"
#include "morvu/Frame/Timeout.h"

namespace morvu::commands::builds::upload {

// The fields are filled by CLI11 from the options declared in add; timeout defaults to 60 minutes
// and is used only by the wait paths in run.
struct Upload : Command {
    std::string file;
    std::optional<std::string> version;
    std::optional<std::string> number;
    std::optional<BuildPlatform> platform;
    bool wait = false;
    std::int64_t timeout = 60;
    AppOption target;
    ChangeOptions options;

    void add(CLI::App& cli) {
        // The extensions go to completion only; what the file really is gets checked in run, by
        // BuildFile::read.
        Completion::files(cli.add_option("file", file, "The .ipa or .pkg.")->required()->type_name("<file>"), {"ipa", "pkg"});
        cli.add_option("--version", version, "Its version, when the file doesn't say.")->option_text("<version>");
        cli.add_option("--build", number, "Its build number, when the file doesn't say.")->option_text("<number>");
        addBuildPlatform(cli, platform, "ios, macos, tvos or visionos, when the file doesn't say.");
        cli.add_flag("--wait", wait, "Wait until Apple has processed it.");
        addTimeout(cli, timeout, "How long --wait waits, in minutes.");
        target.add(cli);
        options.add(cli);
    }

    void run() override {
        const auto client = Client::signedIn();
        // The app is resolved first, so a bad app choice fails before the file is read at all.
        const auto appId = target.resolve(client);
        // Every refusal of the file comes here, before the service hears of the upload.
        const auto build = BuildFile::read(file, version, number, platformWord(platform));
        const std::string name = TestFlightText::version(build.platform, build.version, build.number,
                                                         TextStyle::current());
        // One request body serves both the dry run and the real reservation, so the dry run checks
        // exactly what would be sent.
        const Body request = encodeValue(UploadRequest::of(build));
        const std::string uploads = TestFlightPaths::uploads(appId);

        // A dry run sends the same POST marked with Client::dryRun and reports the service's
        // answer; no parts move and nothing is committed.
        if (options.dryRun) {
            const auto answer = Client::checked(client.send("POST", uploads, {Client::dryRun}, request));
            options.emit(answer, "Dry run: " + name + " would upload. Nothing sent.", {});
            return;
        }

        // The reservation gives the upload ID the commit needs and the parts plan that sendParts
        // follows.
        const auto reservation = client.post<UploadReservation>(uploads, {}, request).value;
        options.say("Uploading " + name + ", " + BuildUpload::fileSize(build.size) + ", straight to Apple\u2026");
        // If a part fails, the exception leaves run here with no commit sent, so the upload stays
        // unfinished, the kind builds remove deals with.
        sendParts(build, reservation.parts);

        // Taken after the parts, so only the wait counts against --timeout.
        const auto deadline = timeoutDeadline(timeout);
        // The cursor is taken before the commit, so no change of the build after it can be missed.
        std::optional<std::string> cursor;
        // Only with --wait is a first wait answer taken, starting from "now" under the same
        // deadline; only its cursor is kept, for until to resume from.
        if (wait) cursor = Waiting::next<BuildsWait>(client, TestFlightPaths::buildsWait(appId), "now", deadline).value.cursor;

        std::string done = "\u2713 Uploaded " + name + ". Apple is processing it, usually 5 to 30 minutes.";
        // Without --wait, the confirmation suggests the wait command for this build's number and
        // platform.
        if (!wait) done += Next::hint("\nNext: ", TestFlightText::command("wait", build.number, build.platform));

        Change commit;
        commit.method = "POST";
        commit.path = TestFlightPaths::uploadCommit(appId, reservation.uploadId);
        commit.body = encodeValue(UploadNamed{build.platform, build.version, build.number});
        commit.done = done;
        commit.last = !wait; // with --wait, the wait's outcome is the answer
        // Follow-ups carried with the commit's answer: the builds listing, and builds submit for
        // this build's number, both for this app and platform.
        commit.next = {
            {"builds", Next::command("builds list", appId, build.platform)},
            {"submit", Next::command(Next::words("builds submit", {build.number}), appId, build.platform)},
        };
        // The commit goes through options.change like any other change, so approval and output
        // follow ChangeOptions.
        options.change(client, commit);
        if (!wait) return;

        // The build is named by version and number, e.g. version 1.2 and number 45 give "1.2
        // (45)", and testable is false, so the wait ends once the build is processed.
        Builds::Wait::until(client, appId, BuildReference(build.version + " (" + build.number + ")"), build.platform,
                            false, deadline, options, cursor);
    }

    // The parts go four at a time; on a terminal, one line of standard error counts them.
    void sendParts(const BuildFile& build, const std::vector<UploadPart>& parts) const {
        // Progress is shown only for text output with standard error on a terminal, so JSON and
        // piped runs never carry progress lines.
        const bool shown = !options.json() && ::isatty(Console::streams().error);
        // Left empty when not shown, and build.send is given it empty.
        PartUploader::Progress progress;
        if (shown)
            progress = [](int finished, int all) {
                Console::progress("  " + std::to_string(finished) + " of " + std::to_string(all) + " parts sent");
            };
        // On any failure the progress line is closed before the exception is rethrown, so the
        // error isn't printed onto it.
        try {
            build.send(parts, progress);
        } catch (...) {
            if (shown) Console::progressDone();
            throw;
        }
        // The success path closes the line too, so the messages after the parts start on a fresh
        // line.
        if (shown) Console::progressDone();
    }
};

void add(CLI::App& builds) {
    // One shared command, registered as `upload`, then given its options on the node addCommand
    // returns.
    auto upload = std::make_shared<Upload>();
    CLI::App* uploadNode =
        addCommand(builds, "upload", "Upload a build to TestFlight: its bytes go straight to Apple, never through morvu.",
                   upload);
    upload->add(*uploadNode);
    uploadNode->footer("An .ipa's version, build number and platform are read from its Info.plist; a Mac app's .pkg "
                       "needs --version and --build. Apple then processes it, usually 5 to 30 minutes: --wait waits "
                       "for that.");
}

} // namespace morvu::commands::builds::upload
