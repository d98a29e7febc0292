/*
 * Defines `prices status` for one store family's job. Without `--wait`, it fetches the job once
 * and prints it; with `--wait`, `JobFollow::until` follows the job for up to `--timeout` minutes.
 * The `JobGroup` supplies the family's wording, including the command's help text.
 */
#include "morvu/Commands/Prices/Status.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Store/JobFollow.h"
#include "MorvuCLI/Store/StorePaths.h"
#include "morvu/Commands/Prices/JobOptions.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::prices::status {

struct JobStatus : JobCommand<GlobalOptions> {
    using JobCommand::JobCommand;

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = job.target.resolve(client);
        // A single GET of the job at `StorePaths::job`, printed by `JobFollow::emit` in the
        // family's words.
        if (!waiting.wait) {
            JobFollow::emit(client.get<StoreJob>(StorePaths::job(appId, job.id())), family, options);
            return;
        }
        JobFollow::until(client, appId, job.id(), family, waiting.timeout, options);
    }
};

// Returns the node together with the shared command, so the caller holds both.
Subcommand add(CLI::App& group, const JobGroup& family) {
    auto status = std::make_shared<JobStatus>(family);
    CLI::App* node = addCommand(group, "status",
                                "How far " + std::string(family.job) + " has got, country by country, and where it stopped.",
                                status);
    status->add(*node);
    return {node, status};
}

} // namespace morvu::commands::prices::status
