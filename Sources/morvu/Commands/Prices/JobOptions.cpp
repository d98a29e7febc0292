/*
 * Registers the options shared by the job subcommands: `--wait` with `--timeout`, and the job ID
 * with `--app`. The ID is checked once parsing ends, so a malformed ID fails before any command
 * runs.
 */
#include "morvu/Commands/Prices/JobOptions.h"

#include <CLI/CLI.hpp>

#include "morvu/Frame/Command.h"

namespace morvu::commands::prices {

void JobWaitOptions::add(CLI::App& cli) {
    cli.add_flag("--wait", wait, "Follow the job until it's done, stopped or undone.");
    cli.add_option("--timeout", timeout,
                   "How long --wait waits, in minutes: 4 hours to start with, since a busy key's job can take hours.")
        ->option_text("<timeout>");
}

void JobTarget::add(CLI::App& cli) {
    cli.add_option("job", job, "Its ID, as the command that started it printed it.")->required();
    target.add(cli);
    addValidation(cli, [this] {
        if (!JobFollow::jobId(job)) throw CLI::ValidationError("That isn't a job's ID, which the command that started it printed.");
    });
}

// Returns `jobId`'s reading of the text. The raw text is only a fallback for when `jobId` refuses
// it, and the validation in `add` has already turned such text away.
std::string JobTarget::id() const { return JobFollow::jobId(job).value_or(job); }

} // namespace morvu::commands::prices
