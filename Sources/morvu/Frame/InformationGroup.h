#pragma once
// The shape of a command group that shows one piece of information and changes it (the app's
// categories, age rating and Content Rights under `metadata`, the test information under
// `testflight`): named alone the group shows the information (its `view`, left out of the help's
// list of subcommands), and `set` changes it.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "morvu/Frame/Command.h"

namespace CLI {
class App;
}

namespace morvu {

// One subcommand of an information group: the command, its abstract, its options and, when not
// empty, its discussion.
struct InformationCommand {
    std::shared_ptr<Command> command;
    std::string about;
    std::function<void(CLI::App&)> options;
    std::string discussion;
};

// An information group's subcommand whose options the command's own `add(CLI::App&)` declares.
template <class C>
InformationCommand described(std::shared_ptr<C> command, std::string about, std::string discussion = {}) {
    return {command, std::move(about), [command](CLI::App& cli) { command->add(cli); }, std::move(discussion)};
}

// Declares the group `name` under `parent` with the subcommands `view` and `set`. The group named
// alone runs `view`, whose options also work on the group itself without showing in its help.
CLI::App* addInformationGroup(CLI::App& parent, const std::string& name, const std::string& about,
                              const std::string& discussion, const InformationCommand& view,
                              const InformationCommand& set);

} // namespace morvu
