// morvu builds upload and morvu builds wait: a build file goes from the disk straight to Apple in
// the parts the service plans, is committed through the service, and is followed while Apple
// processes it.
#include "morvu/Commands/BuildsUpload.h"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Service/Waiting.h"
#include "MorvuCLI/Terminal/Console.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "MorvuCLI/TestFlight/BuildFile.h"
#include "MorvuCLI/TestFlight/BuildLookup.h"
#include "MorvuCLI/TestFlight/BuildReference.h"
#include "MorvuCLI/TestFlight/BuildText.h"
#include "MorvuCLI/TestFlight/BuildUpload.h"
#include "MorvuCLI/TestFlight/BuildWait.h"
#include "MorvuCLI/TestFlight/TestFlightPaths.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"

namespace morvu {
namespace buildUploads {

// --timeout becomes seconds on the clock; a count of minutes that can't is refused before anything
// is sent, with or without --wait.
void addTimeout(CLI::App& cli, std::int64_t& timeout, const std::string& help) {
    // The option writes straight into the caller's timeout; the range check comes afterwards,
    // through addValidation.
    cli.add_option("--timeout", timeout, help)->option_text("<minutes>");
    // Captured by reference, so the check sees the parsed count rather than the default it had
    // when declared.
    addValidation(cli, [&timeout] {
        // A count that timeoutSeconds can turn into seconds passes; only the others reach the
        // messages below.
        if (Builds::Wait::timeoutSeconds(timeout)) return;
        // The bounds are the int64 limits divided by 60, the most minutes whose seconds still fit:
        // 9223372036854775807 / 60 gives 153722867280912930, and the minimum, divided with
        // truncation toward zero, gives -153722867280912930.
        const std::int64_t most = std::numeric_limits<std::int64_t>::max() / 60;
        const std::int64_t least = std::numeric_limits<std::int64_t>::min() / 60;
        // A failing count above zero is reported against the upper bound; every other failing
        // count is reported against the lower one.
        if (timeout > 0) throw CLI::ValidationError("--timeout can't be more than " + Format::number(most) + " minutes.");
        throw CLI::ValidationError("--timeout can't be less than " + Format::number(least) + " minutes.");
    });
}

// Turns the optional platform option into the word the service uses, or nullopt when no platform
// was given, so callers can pass the result straight on.
std::optional<std::string> platformWord(const std::optional<BuildPlatform>& platform) {
    if (!platform) return std::nullopt;
    return std::string(wireWord(*platform));
}

// Holds the parsed options of builds upload; timeout defaults to 60 minutes and only bounds the
// wait with --wait.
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
        // Required and positional; what the file holds is checked only in run, by BuildFile::read.
        cli.add_option("file", file, "The .ipa or .pkg.")->required()->type_name("<file>");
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
        // The app is resolved before the file is read, so a bad app choice fails first.
        const auto appId = target.resolve(client);
        // Every refusal of the file comes here, before the service hears of the upload.
        const auto build = BuildFile::read(file, version, number, platformWord(platform));
        const std::string name = TestFlightText::version(build.platform, build.version, build.number,
                                                         TextStyle::current());
        // The same body goes to the dry run and to the real reservation.
        const Json request = encodeValue(UploadRequest::of(build));
        const std::string uploads = TestFlightPaths::uploads(appId);

        // A dry run sends the POST marked with Client::dryRun and reports the service's answer,
        // with no parts sent and no commit.
        if (options.dryRun) {
            const auto answer = Client::checked(client.send("POST", uploads, {Client::dryRun}, request));
            options.emit(answer, "Dry run: " + name + " would upload. Nothing sent.", {});
            return;
        }

        // The reservation gives the upload ID for the commit and the parts plan for sendParts.
        const auto reservation = client.post<UploadReservation>(uploads, {}, request).value;
        options.say("Uploading " + name + ", " + BuildUpload::fileSize(build.size) + ", straight to Apple\u2026");
        // A failing part throws out of run before the commit; after the parts, the deadline
        // dereferences timeoutSeconds unchecked, resting on addTimeout having refused every count
        // it can't convert.
        sendParts(build, reservation.parts);

        // Taken after the parts, so only the wait counts against --timeout.
        const auto deadline = Builds::Wait::deadlineAfter(*Builds::Wait::timeoutSeconds(timeout));
        // The cursor is taken before the commit, so no change of the build after it can be missed.
        std::optional<std::string> cursor;
        // The cursor is taken only with --wait, from "now" under the same deadline, and handed to
        // until after the commit.
        if (wait)
            cursor = Waiting::next<BuildsWait>(client, TestFlightPaths::buildsWait(appId), "now", deadline).value.cursor;

        std::string done = "\u2713 Uploaded " + name + ". Apple is processing it, usually 5 to 30 minutes.";
        // Without --wait, the confirmation ends with the wait command for this build's number and
        // platform.
        if (!wait) done += "\nNext: " + TestFlightText::command("wait", build.number, build.platform);

        Change commit;
        commit.method = "POST";
        commit.path = TestFlightPaths::uploadCommit(appId, reservation.uploadId);
        commit.body = encodeValue(UploadNamed{build.platform, build.version, build.number});
        commit.done = done;
        commit.last = !wait; // with --wait, the wait's outcome is the answer
        // Follow-ups carried with the commit's answer: the builds listing, and builds submit for
        // this build's number.
        commit.next = {
            {"builds", Next::command("builds list", appId, build.platform)},
            {"submit", Next::command("builds submit " + Format::shellWord(build.number), appId, build.platform)},
        };
        // With --wait the commit's answer isn't the last one, and the call below reports the
        // outcome instead.
        options.change(client, commit);
        if (!wait) return;

        // The build is named as version and number, e.g. 1.2 and 45 give "1.2 (45)"; false asks
        // for processed, not testable.
        Builds::Wait::until(client, appId, BuildReference(build.version + " (" + build.number + ")"), build.platform,
                            false, deadline, options, cursor);
    }

    // The parts go four at a time; on a terminal, one line of standard error counts them.
    void sendParts(const BuildFile& build, const std::vector<UploadPart>& parts) const {
        // Progress only for text output with standard error on a terminal, so JSON and piped
        // output never carry progress lines.
        const bool shown = !options.json() && ::isatty(Console::streams().error);
        PartUploader::Progress progress;
        if (shown)
            progress = [](int finished, int all) {
                Console::progress("  " + std::to_string(finished) + " of " + std::to_string(all) + " parts sent");
            };
        try {
            // An empty progress is passed when nothing is shown.
            build.send(parts, progress);
        } catch (...) {
            // The progress line is closed before rethrowing, so the error starts on a line of its
            // own.
            if (shown) Console::progressDone();
            throw;
        }
        if (shown) Console::progressDone();
    }
};

// Holds the parsed options of builds wait; an omitted build leaves the choice of build to until.
struct Wait : Command {
    std::optional<std::string> build;
    std::optional<BuildPlatform> platform;
    bool testable = false;
    std::int64_t timeout = 60;
    AppOption target;
    GlobalOptions options;

    void add(CLI::App& cli) {
        cli.add_option("build", build, "The build: its number (45), version and number (\"1.2 (45)\"). The newest when left out.")
            ->type_name("<build>");
        addBuildPlatform(cli, platform, "ios, macos, tvos or visionos.");
        cli.add_flag("--testable", testable, "Until testers can install it, not only until it's processed.");
        addTimeout(cli, timeout, "How long to wait, in minutes.");
        target.add(cli);
        options.add(cli);
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);
        std::optional<BuildReference> reference;
        if (build) reference.emplace(*build);
        // The deadline starts after sign-in and app resolution; the unchecked dereference rests on
        // addTimeout's validation, which has already refused any count without seconds.
        const auto deadline = Builds::Wait::deadlineAfter(*Builds::Wait::timeoutSeconds(timeout));
        // testable sets where the wait ends; no cursor is passed, so until starts following on its
        // own.
        Builds::Wait::until(client, appId, reference, platformWord(platform), testable, deadline, options,
                            std::nullopt);
    }
};

} // namespace buildUploads

void addBuildUpload(CLI::App& builds) {
    // One shared command registered as `upload`, then given its options on the node addCommand
    // returns.
    auto upload = std::make_shared<buildUploads::Upload>();
    CLI::App* uploadNode =
        addCommand(builds, "upload", "Upload a build to TestFlight: its bytes go straight to Apple, never through morvu.",
                   upload);
    upload->add(*uploadNode);
    uploadNode->footer("An .ipa's version, build number and platform are read from its Info.plist; a Mac app's .pkg "
                       "needs --version and --build. Apple then processes it, usually 5 to 30 minutes: --wait waits "
                       "for that.");
}

void addBuildWait(CLI::App& builds) {
    // Same registration pattern as upload; the footer's exit value is read from
    // CLIError::Kind::pending, so help and enum never disagree.
    auto wait = std::make_shared<buildUploads::Wait>();
    CLI::App* waitNode = addCommand(
        builds, "wait", "Wait until Apple has processed a build, or until testers can install it.", wait);
    wait->add(*waitNode);
    waitNode->footer("morvu hears from App Store Connect's webhook as Apple moves the build on, or without one checks "
                     "Apple itself at intervals. Exits " +
                     std::to_string(static_cast<int>(CLIError::Kind::pending)) +
                     " when the time's up with the build still on its way: run it again to keep waiting.");
}

} // namespace morvu
