#pragma once
// What App Store Connect holds about the app beside its listing: its categories, age rating and
// Content Rights, each a group under `metadata`; and the shape these groups share with
// `testflight info`: named alone a group shows the information (its `view`, left out of the
// help's list of subcommands), and `set` changes it.
#include <functional>
#include <memory>
#include <string>

#include "morvu/Frame/Command.h"

namespace CLI {
class App;
class Validator;
} // namespace CLI

namespace morvu {

// Adds `categories`, `age-rating` and `content-rights` to the metadata group, in that order.
void addAppInformation(CLI::App& metadata);

// One subcommand of an information group: the command, its abstract, its options and, when not
// empty, its discussion.
struct InformationCommand {
    std::shared_ptr<Command> command;
    std::string about;
    std::function<void(CLI::App&)> options;
    std::string discussion;
};

// Declares the group `name` under `parent` with the subcommands `view` and `set`. The group named
// alone runs `view`, whose options also work on the group itself without showing in its help.
CLI::App* addInformationGroup(CLI::App& parent, const std::string& name, const std::string& about,
                              const std::string& discussion, const InformationCommand& view,
                              const InformationCommand& set);

} // namespace morvu
