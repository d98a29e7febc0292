#pragma once
// The options of the job subcommands (status, undo) and the command they both are: the job's ID and
// the app, and `--wait` with `--timeout`. The store families' jobs share them: `JobGroup` says
// which family's job it is.
#include <cstdint>
#include <string>

#include "MorvuCLI/Store/JobFollow.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"

namespace CLI {
class App;
}

namespace morvu::commands::prices {

// `--wait` and `--timeout`.
struct JobWaitOptions {
    bool wait = false;
    std::int64_t timeout = 240;

    void add(CLI::App& cli);
};

// The job's ID and the app.
struct JobTarget {
    std::string job;
    AppOption target;

    // The ID argument, checked before any command runs (exit 2), and --app.
    void add(CLI::App& cli);
    // The ID in lower case; validated before any command runs.
    std::string id() const;
};

// A job subcommand of one store family: the job and the app, `--wait` and `--timeout`, then its
// output options (`GlobalOptions`, or `ChangeOptions` for one that changes the job).
template <class Output>
struct JobCommand : Command {
    JobGroup family;
    JobTarget job;
    JobWaitOptions waiting;
    Output options;

    explicit JobCommand(JobGroup f) : family(f) {}

    void add(CLI::App& cli) {
        job.add(cli);
        waiting.add(cli);
        options.add(cli);
    }
};

} // namespace morvu::commands::prices
