#include "morvu/Frame/Command.h"

#include <CLI/CLI.hpp>
#include <map>
#include <memory>
#include <sstream>
#include <string>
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

namespace command_detail {

// The usage line without the arguments left out of the help: a family's node declares its default
// command's arguments (`submit 1.2`), which are that command's, not the family's. The rest is the
// parser's own line.
class FamilyFormatter : public CLI::Formatter {
public:
    std::string make_usage(const CLI::App* app, std::string name) const override {
        std::ostringstream out;
        out << get_label("Usage") << ":" << (name.empty() ? "" : " ") << name;
        if (!app->get_options([](const CLI::Option* option) { return option->nonpositional(); }).empty())
            out << " [" << get_label("OPTIONS") << "]";
        const auto shown = [](const CLI::Option* option) { return option->get_positional() && !option->get_group().empty(); };
        for (const CLI::Option* option : app->get_options(shown)) out << " " << make_option_usage(option);
        const auto named = [](const CLI::App* sub) { return !sub->get_disabled() && !sub->get_name().empty(); };
        if (!app->get_subcommands(named).empty()) {
            const bool optional = app->get_require_subcommand_min() == 0;
            const bool one = app->get_require_subcommand_max() < 2 || app->get_require_subcommand_min() > 1;
            out << " " << (optional ? "[" : "") << get_label(one ? "SUBCOMMAND" : "SUBCOMMANDS") << (optional ? "]" : "");
        }
        out << '\n';
        return out.str();
    }
};

} // namespace command_detail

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

void hideOptions(CLI::App& node) {
    for (CLI::Option* option : node.get_options())
        if (option != node.get_help_ptr()) option->group("");
}

FamilyWithDefault addFamilyWithDefault(CLI::App& parent, const std::string& name, const std::string& about,
                                       std::shared_ptr<Command> fallback,
                                       const std::function<void(CLI::App&)>& options) {
    auto group = std::make_shared<CommandGroup>();
    group->fallback = std::move(fallback);
    CLI::App* node = addCommand(parent, name, about, group);
    node->require_subcommand(0, 1);
    node->formatter(std::make_shared<command_detail::FamilyFormatter>());
    options(*node);
    hideOptions(*node);
    for (CLI::Option* option : node->get_options()) option->required(false);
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
