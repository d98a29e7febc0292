/*
 * Guards a change behind confirmation. With --yes, askFirst sends the change straight away;
 * otherwise it asks the service for a preview, prints it, and sends only after the user agrees at
 * a terminal. Without a terminal it stops with an unconfirmed error, and a dry run stops after the
 * preview. startedJob reads an optional price job from a change's answer, then either prints hints
 * or follows the job with JobFollow::until.
 */
#include "morvu/Frame/AskFirst.h"

#include <unistd.h>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Store/StoreJobs.h"
#include "MorvuCLI/Terminal/Console.h"
#include "MorvuCLI/Terminal/Output.h"

namespace morvu {

std::string unsentWithoutYes(bool waits) {
    return std::string("Nothing sent. Run it again with --yes to ") +
           (waits ? "send it for approval in the morvu app" : "make it") + ".";
}

std::optional<Response<ChangeAnswer>> askFirst(const Client& client, const AskFirst& road,
                                               const ChangeOptions& options, const YesOption& confirm) {
    Change change = road.change;
    // A change that other changes follow is not marked last.
    change.last = !road.follows;
    const auto describe = [&](const ChangeAnswer* preview) {
        if (!road.describe) return;
        if (auto text = road.describe(preview)) options.say(*text);
    };

    if (confirm.yes) {
        describe(nullptr);
        change.done = road.done ? road.done(nullptr) : std::string();
        change.showsPlan = true;
    } else {
        // The dry run: what the service would do, and whether it would wait for approval.
        const auto preview =
            client.change(change.method, change.path, change.query, change.body, true, true, {});
        describe(&preview.value);
        if (options.dryRun) {
            options.saidDryRun(preview, change.all);
            return std::nullopt;
        }
        options.sayPlan(preview.value.details, change.all);
        const bool waits = preview.value.waits;
        // With no terminal on input, no one can answer, so the preview is printed as JSON when
        // JSON was asked for and the run ends without sending.
        if (!::isatty(Console::streams().input)) {
            if (options.json()) printLine(Format::json(preview.body));
            throw CLIError(CLIError::Kind::unconfirmed, unsentWithoutYes(waits));
        }
        if (!Console::ask(waits ? "Send this for approval in the morvu app?" : "Make this change now?"))
            throw CLIError(CLIError::Kind::denied, "Nothing sent.");
        change.done = road.done ? road.done(&preview.value) : std::string();
        change.showsPlan = false;
    }

    auto answer = options.change(client, change);
    // Checked again because the --yes path never returned on a dry run above.
    if (options.dryRun) return std::nullopt;
    return answer;
}

void startedJob(const Client& client, std::int64_t appId, const Response<ChangeAnswer>& answer,
                const JobGroup& group, const JobAfter& after, const Output& output) {
    std::optional<PricesJob> job;
    try {
        job = Client::decode<Applied<PricesJob>>(answer.body).result;
    } catch (const DecodeError&) {
        return;
    } catch (const Json::exception&) {
        return;
    }
    if (!job) return;
    const std::string& id = job->jobId.text; // read in lower case
    if (!after.wait) {
        if (after.hints)
            if (auto hints = after.hints(id)) output.say(*hints);
        return;
    }
    JobFollow::until(client, appId, id, group, after.timeout, output);
}

} // namespace morvu
