/*
 * Registers the `status` and optional `undo` subcommands that the store families share, each built
 * from a JobGroup that names the job, what undoing deletes and the family's command. Both commands
 * take the job ID and app through JobTarget and the `--wait`/`--timeout` pair through
 * JobWaitOptions. Status either reads the job once and hands it to JobFollow::emit, or follows it
 * with JobFollow::until. Undo posts the undo as a change and, with --wait outside a dry run, then
 * follows the job the same way.
 */
#include "morvu/Commands/StoreJobs.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Store/StorePaths.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"

namespace morvu {
namespace {

// `--wait` and `--timeout`.
struct JobWaitOptions {
    bool wait = false;
    // Minutes; 240 is the four hours the help text speaks of, and the value goes as is to
    // JobFollow::until.
    std::int64_t timeout = 240;

    void add(CLI::App& cli) {
        cli.add_flag("--wait", wait, "Follow the job until it's done, stopped or undone.");
        cli.add_option("--timeout", timeout,
                       "How long --wait waits, in minutes: 4 hours to start with, since a busy key's job can take hours.");
    }
};

// The job's ID and the app.
struct JobTarget {
    std::string job;
    AppOption target;

    void add(CLI::App& cli) {
        cli.add_option("job", job, "Its ID, as the command that started it printed it.")->required();
        target.add(cli);
        // The ID is checked at parse time with the same JobFollow::jobId that id() uses, so run()
        // never sees one it rejects.
        addValidation(cli, [this] {
            if (!JobFollow::jobId(job)) throw CLI::ValidationError("That isn't a job's ID, which the command that started it printed.");
        });
    }
    // The ID in lower case; validated before any command runs.
    std::string id() const { return JobFollow::jobId(job).value_or(job); }
};

struct JobStatus : Command {
    JobGroup family;
    JobTarget job;
    JobWaitOptions waiting;
    GlobalOptions options;

    explicit JobStatus(JobGroup f) : family(f) {}

    void add(CLI::App& cli) {
        job.add(cli);
        waiting.add(cli);
        options.add(cli);
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = job.target.resolve(client);
        // Without --wait the job is read once and --timeout goes unused.
        if (!waiting.wait) {
            JobFollow::emit(client.get<StoreJob>(StorePaths::job(appId, job.id())), family, options);
            return;
        }
        JobFollow::until(client, appId, job.id(), family, waiting.timeout, options);
    }
};

struct JobUndo : Command {
    JobGroup family;
    JobTarget job;
    JobWaitOptions waiting;
    ChangeOptions options;

    explicit JobUndo(JobGroup f) : family(f) {}

    void add(CLI::App& cli) {
        job.add(cli);
        waiting.add(cli);
        options.add(cli);
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = job.target.resolve(client);
        const std::string id = job.id();
        // A dry run never follows, even with --wait.
        const bool follows = waiting.wait && !options.dryRun;

        Change change;
        change.method = "POST";
        change.path = StorePaths::undo(appId, id);
        // When it will follow, the change is not the last output and says only that undoing began;
        // otherwise the message names what gets deleted and the status command to check on it,
        // e.g. `morvu <command> status <id>`.
        change.last = !follows;
        change.done = follows ? std::string("\u2713 Undoing it.")
                              : "\u2713 Undoing it: morvu deletes " + std::string(family.undone) +
                                    " over the next few minutes.\nNext: morvu " + std::string(family.command) +
                                    " status " + id;
        options.change(client, change);
        if (follows) JobFollow::until(client, appId, id, family, waiting.timeout, options);
    }
};

} // namespace

void addJobCommands(CLI::App& group, const JobGroup& family, bool withUndo) {
    auto status = std::make_shared<JobStatus>(family);
    CLI::App* statusNode = addCommand(group, "status",
                                      "How far " + std::string(family.job) +
                                          " has got, country by country, and where it stopped.",
                                      status);
    status->add(*statusNode);
    // Families without undo get only `status`.
    if (!withUndo) return;
    auto undo = std::make_shared<JobUndo>(family);
    CLI::App* undoNode = addCommand(group, "undo",
                                    "Take back " + std::string(family.job) +
                                        " while its day is still to come: what it made deleted country by country.",
                                    undo);
    undoNode->footer("One done or stopped can be undone until it starts. Nothing it made has reached users, so it "
                     "waits for your approval only where the sign-in asks about every change.");
    undo->add(*undoNode);
}

} // namespace morvu
