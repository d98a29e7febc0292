/*
 * Puts a build into TestFlight groups and takes it out of others, by the groups' names. Parsing
 * fills the --add and --remove lists and checks that at least one group is named. run then
 * resolves the app and the build, lets BuildActions match the names against the app's groups and
 * produce both the request body and the done line, and sends them as a PUT to the build's groups
 * path through the change options.
 */
#include "morvu/Commands/Builds/Distribute.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "MorvuCLI/TestFlight/BuildActions.h"
#include "MorvuCLI/TestFlight/BuildLookup.h"
#include "MorvuCLI/TestFlight/BuildText.h"
#include "MorvuCLI/TestFlight/TestFlightPaths.h"
#include "morvu/Commands/Builds/BuildTarget.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::builds::distribute {

struct Distribute : Command {
    BuildTargetOptions target;
    std::vector<std::string> add;
    std::vector<std::string> remove;
    ChangeOptions options;

    // Named declare because the member add is a vector, and a method can't share its name with a
    // data member.
    void declare(CLI::App& cli) {
        target.add(cli);
        // allow_extra_args(false) limits each --add or --remove to one group, so several groups
        // need the option repeated.
        cli.add_option("--add", add, "A group to put it in. Repeat for several.")
            ->option_text("<group>")
            ->allow_extra_args(false);
        cli.add_option("--remove", remove, "A group to take it out of. Repeat for several.")
            ->option_text("<group>")
            ->allow_extra_args(false);
        options.add(cli);
        // Runs after parsing, so both lists are already filled; the two may be mixed in one
        // command.
        addValidation(cli, [this] {
            if (add.empty() && remove.empty()) throw CLI::ValidationError("Name a group with --add or --remove.");
        });
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto resolved = target.resolve(client);
        const auto& build = resolved.build;
        // The build's display name is built once, here, and handed to distribution for the done
        // line it writes.
        const auto name = TestFlightText::version(build.platform, build.version, build.number, TextStyle::current());
        // The group list comes from the resolved build list, so names are matched against the
        // app's own groups without another request.
        auto distribution = BuildActions::distribution(add, remove, resolved.list.groups, name);

        Change change;
        change.method = "PUT";
        change.path = TestFlightPaths::buildGroups(resolved.appId, build.buildId);
        change.body = std::move(distribution.body);
        change.done = std::move(distribution.done);
        options.change(client, change);
    }
};

void add(CLI::App& builds) {
    auto command = std::make_shared<Distribute>();
    CLI::App* node = addCommand(builds, "distribute",
                                "Put a build in TestFlight groups, or take it out, by the groups' names.", command);
    command->declare(*node);
}

} // namespace morvu::commands::builds::distribute
