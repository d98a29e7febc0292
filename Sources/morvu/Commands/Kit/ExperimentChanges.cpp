/*
 * Defines the three changes to one experiment: `end`, `rerun` and `delete`. Each is an
 * `ExperimentChange` whose `kind` is set before its options are added, because `add` reads the
 * kind to decide whether `--winner` exists. `run` resolves the app and fills one change for the
 * chosen kind, then sends it through the change options. `add` builds the three subcommands in a
 * fixed order and returns them.
 */
#include "morvu/Commands/Kit/ExperimentChanges.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Kit/KitPaths.h"
#include "MorvuCLI/Service/Client.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::kit::experiments::changes {

// The experiment a change is about: its key and the app.
struct ExperimentTarget {
    std::string key;
    AppOption target;

    void add(CLI::App& cli) {
        cli.add_option("key", key, "The experiment's key.")->required();
        target.add(cli);
        // The key is checked while parsing, so a refused key fails with the refusal text before
        // any sign-in or request.
        addValidation(cli, [this] {
            if (auto refused = KitPagesPaths::refusal(key, "an experiment's key")) throw CLI::ValidationError(*refused);
        });
    }
};

// One change to one experiment: what it sends and says.
struct ExperimentChange : Command {
    enum class Kind { end, rerun, remove };

    // `end` is only the default; `added` sets the real kind before `add` is called. Changing it
    // later would leave the options for the wrong kind.
    Kind kind = Kind::end;
    ExperimentTarget experiment;
    std::string winner;
    ChangeOptions options;

    void add(CLI::App& cli) {
        experiment.add(cli);
        // Only `end` declares `--winner`, and requires it; for the other kinds `winner` stays
        // empty and is never read.
        if (kind == Kind::end)
            cli.add_option("--winner", winner, "The variant everyone gets from now on.")->required()->option_text("<winner>");
        options.add(cli);
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = experiment.target.resolve(client);
        const std::string& key = experiment.key;
        Change change;
        // `end` and `rerun` use the same winner path: PUT sets the winner, and DELETE removes it
        // so the split runs again. `delete` removes the experiment's own path.
        switch (kind) {
        case Kind::end:
            change.method = "PUT";
            change.path = KitPagesPaths::experimentWinner(appId, key);
            change.body = Body{{"variant", winner}};
            change.done = "\u2713 Ended " + key + ": everyone gets " + winner + " from now on.";
            break;
        case Kind::rerun:
            change.method = "DELETE";
            change.path = KitPagesPaths::experimentWinner(appId, key);
            change.done = "\u2713 Started " + key + " again, split as its code has it.";
            break;
        case Kind::remove:
            change.method = "DELETE";
            change.path = KitPagesPaths::experiment(appId, key);
            change.done = "\u2713 Deleted " + key + " and its results.";
            break;
        }
        options.change(client, change);
    }
};

// The kind is set before `add`, which the `--winner` check in `add` depends on.
Subcommand added(CLI::App& experiments, ExperimentChange::Kind kind, const std::string& name, const std::string& about) {
    auto command = std::make_shared<ExperimentChange>();
    command->kind = kind;
    CLI::App* node = addCommand(experiments, name, about, command);
    command->add(*node);
    return {node, command};
}

std::vector<Subcommand> add(CLI::App& experiments) {
    using Kind = ExperimentChange::Kind;
    // The returned vector keeps the order end, rerun, delete, which the caller appends as given.
    return {
        added(experiments, Kind::end, "end", "End an experiment, serving its winner to everyone. Waits for your approval."),
        added(experiments, Kind::rerun, "rerun", "Run an ended experiment again, its split as the code has it."),
        added(experiments, Kind::remove, "delete", "Delete an experiment and its results."),
    };
}

} // namespace morvu::commands::kit::experiments::changes
