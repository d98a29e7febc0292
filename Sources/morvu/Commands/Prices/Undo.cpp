/*
 * Takes back a store family's job by posting to its undo path, and, with --wait, follows the job
 * until it settles. JobCommand supplies the job, the waiting options and the change options; the
 * family supplies the words used in the done text and in the suggested next command.
 */
#include "morvu/Commands/Prices/Undo.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Store/JobFollow.h"
#include "MorvuCLI/Store/StorePaths.h"
#include "morvu/Commands/Prices/JobOptions.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::prices::undo {

struct JobUndo : JobCommand<ChangeOptions> {
    using JobCommand::JobCommand;

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = job.target.resolve(client);
        const std::string id = job.id();
        // A dry run sends nothing that could be followed, so --wait is ignored under it.
        const bool follows = waiting.wait && !options.dryRun;

        Change change;
        change.method = "POST";
        change.path = StorePaths::undo(appId, id);
        // When following, the undo is not the command's answer, so its done line is only said and
        // JobFollow's output comes after it.
        change.last = !follows;
        // Without following, the text names the status command to run next. For example, a family
        // whose command is prices gives "Next: morvu prices status <id>".
        change.done = follows ? std::string("\u2713 Undoing it.")
                              : "\u2713 Undoing it: morvu deletes " + std::string(family.undone) +
                                    " over the next few minutes.\nNext: morvu " + std::string(family.command) +
                                    " status " + id;
        options.change(client, change);
        if (follows) JobFollow::until(client, appId, id, family, waiting.timeout, options);
    }
};

void add(CLI::App& group, const JobGroup& family) {
    auto undo = std::make_shared<JobUndo>(family);
    CLI::App* node = addCommand(group, "undo",
                                "Take back " + std::string(family.job) +
                                    " while its day is still to come: what it made deleted country by country.",
                                undo);
    node->footer("One done or stopped can be undone until it starts. Nothing it made has reached users, so it "
                 "waits for your approval only where the sign-in asks about every change.");
    undo->add(*node);
}

} // namespace morvu::commands::prices::undo
