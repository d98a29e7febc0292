/*
 * Defines `submit send`: checks that the chosen version can be submitted, posts the submission as
 * a change and, with --wait outside a dry run, hands the wait for App Review's decision to
 * ReviewWait::untilDecided. The --timeout option and its deadline come from addTimeout and
 * timeoutDeadline. The registering add takes a Send object from its caller instead of making one,
 * so the same object can also serve the submit group itself.
 */
#include "morvu/Commands/Submit/Send.h"

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Service/Waiting.h"
#include "MorvuCLI/Versions/VersionsRead.h"
#include "MorvuCLI/Versions/ReviewWait.h"
#include "MorvuCLI/Versions/VersionWaits.h"
#include "MorvuCLI/Versions/VersionsPaths.h"
#include "morvu/Frame/Timeout.h"

namespace morvu::commands::submit::send {

using Kind = CLIError::Kind;

void Send::add(CLI::App& cli) {
    version.add(cli);
    cli.add_flag("--wait", wait, "Wait for App Review's decision.");
    addTimeout(cli, timeout, "How long --wait waits, in minutes: a day to start with.");
    options.add(cli);
}

void Send::run() {
    const auto client = Client::signedIn();
    const auto [appId, chosen] = version.resolve(client, false);
    const std::string name = Format::version(chosen.platform, chosen.version, std::nullopt);
    const std::string state = Format::storeState(chosen.state);

    // The checks run in this order (in review, then not editable, then no build), and the first
    // that applies is the error.
    if (chosen.inReview) throw CLIError(Kind::failed, "App Review has " + name + " already (" + state + ").");
    if (!chosen.editable) throw CLIError(Kind::failed, name + " is " + state + ", so it can't be submitted.");
    if (!chosen.build)
        throw CLIError(Kind::failed, name + " has no build" +
                                         Next::hint(": morvu ",
                                                    Next::words("release prepare", {chosen.version}, "--build <number>"),
                                                    " attaches one") +
                                         ".");

    // Set before anything is sent, so time spent waiting for approval counts against it.
    const auto deadline = timeoutDeadline(timeout);
    const std::string waitPath = VersionsPaths::versionsWait(appId);

    // The cursor is taken before the submission, so no decision after it can be missed.
    std::optional<std::string> cursor;
    // An empty cursor, from a dry run or a run without --wait, makes the change the last output
    // and ends run before any waiting.
    if (wait && !options.dryRun) cursor = Waiting::next<VersionsWait>(client, waitPath, "now", deadline).value.cursor;

    const auto goes = Format::goesOut(chosen.releaseType, chosen.earliestReleaseDate, Clock::now());
    const std::string done = "\u2713 Submitted " + name + " to App Review" + (goes.empty() ? "." : ": " + goes + ".");

    Change change;
    change.method = "POST";
    change.path = VersionsPaths::submit(appId, chosen.versionId);
    change.done = done;
    change.last = !cursor; // with a wait to come, the decision is the answer
    options.change(client, change);
    if (options.dryRun || !cursor) return;
    // The deadline and cursor taken before the submission are passed on, along with the app from
    // the target and the change options.
    ReviewWait::untilDecided(client, waitPath, *cursor, deadline, chosen, name, version.target.app, options);
}

Subcommand add(CLI::App& submit, const std::shared_ptr<Send>& send) {
    CLI::App* node = addCommand(submit, "send", "Send a version to App Review: morvu submit 1.2.", send);
    node->group(""); // the default: not listed among the subcommands
    send->add(*node);
    return {node, send};
}

} // namespace morvu::commands::submit::send
