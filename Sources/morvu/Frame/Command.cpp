#include "morvu/Frame/Command.h"

#include <CLI/CLI.hpp>
#include <map>
#include <vector>

namespace morvu {
namespace {

std::shared_ptr<Command>& chosen() {
    static std::shared_ptr<Command> command;
    return command;
}

std::map<CLI::App*, std::vector<std::function<void()>>>& validations() {
    static std::map<CLI::App*, std::vector<std::function<void()>>> checks;
    return checks;
}

void runValidations(CLI::App* app) {
    auto it = validations().find(app);
    if (it == validations().end()) return;
    for (auto& check : it->second) check();
}

// A new node under `parent`. The parser hands a parent's footer down to each subcommand it makes,
// and a footer here is a command's own discussion (the root's ends with the exit codes): a command
// shows only the one it declares.
CLI::App* madeUnder(CLI::App& parent, const std::string& name, const std::string& about) {
    auto* app = parent.add_subcommand(name, about);
    app->footer("");
    return app;
}

} // namespace

CLI::App* addCommand(CLI::App& parent, const std::string& name, const std::string& about,
                     std::shared_ptr<Command> command) {
    auto* app = madeUnder(parent, name, about);
    app->parse_complete_callback([app] { runValidations(app); });
    app->final_callback([command] { chosen() = command; });
    return app;
}

CLI::App* addGroup(CLI::App& parent, const std::string& name, const std::string& about) {
    auto* app = madeUnder(parent, name, about);
    app->require_subcommand(0, 1);
    return app;
}

void hideOptions(CLI::App& node, Positionals positionals) {
    for (CLI::Option* option : node.get_options()) {
        if (option == node.get_help_ptr()) continue;
        if (positionals == Positionals::shown && option->get_positional()) continue;
        option->group("");
    }
}

FamilyWithDefault addFamilyWithDefault(CLI::App& parent, const std::string& name, const std::string& about,
                                       std::shared_ptr<Command> fallback,
                                       const std::function<void(CLI::App&)>& options, Positionals positionals) {
    auto group = std::make_shared<CommandGroup>();
    group->fallback = std::move(fallback);
    CLI::App* node = addCommand(parent, name, about, group);
    node->require_subcommand(0, 1);
    options(*node);
    hideOptions(*node, positionals);
    return {node, group};
}

void addValidation(CLI::App& app, std::function<void()> check) { validations()[&app].push_back(std::move(check)); }

void CommandGroup::run() {
    for (auto& [node, command] : subcommands)
        if (node->parsed()) return command->run();
    fallback->run();
}

Command* chosenCommand() { return chosen().get(); }

void resetChosenCommand() { chosen().reset(); }

} // namespace morvu
