#pragma once
// How a command family plugs into the root command: each leaf command is an object with
// `run()`; the parser fills its options, and the frame runs the one chosen command after parsing,
// outside the parser's callbacks, so every command ends through the same road.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace CLI {
class App;
}

namespace morvu {

struct Command {
    virtual ~Command() = default;
    // The whole command; throws CLIError.
    virtual void run() = 0;
};

// A subcommand's parser node and the command it runs.
using Subcommand = std::pair<CLI::App*, std::shared_ptr<Command>>;

// A command family that runs the subcommand the parse chose, or its default when none was named.
// Declared with `addCommand`: the frame parses a parent after its subcommand, so the group is the
// command chosen last and decides which of them runs.
struct CommandGroup : Command {
    std::vector<Subcommand> subcommands;
    std::shared_ptr<Command> fallback;
    void run() override;
};

// Declares a leaf command under `parent` and gives its parser node, for options and arguments.
CLI::App* addCommand(CLI::App& parent, const std::string& name, const std::string& about,
                     std::shared_ptr<Command> command);

// Declares a command group (a family with subcommands); named alone, it prints its help.
CLI::App* addGroup(CLI::App& parent, const std::string& name, const std::string& about);

// Leaves the options and arguments declared on `node` so far out of its help, where they still
// work: a family named alone runs one of its commands, whose options are declared on the family's
// node too.
void hideOptions(CLI::App& node);

// A family that, named alone, runs one of its own commands (`versions` lists, `submit 1.2` sends)
// and, named with a subcommand, that one: its node, and the group that decides which runs. The
// caller lists the family's subcommands in `group->subcommands`.
struct FamilyWithDefault {
    CLI::App* node;
    std::shared_ptr<CommandGroup> group;
};

// Declares the family `name` under `parent`, running `fallback` when named alone. `options`
// declares the fallback's options on the family's node too, where they work without showing in
// its help, and where the parser requires none of them: the fallback's own checks say what it
// needs when it runs.
FamilyWithDefault addFamilyWithDefault(CLI::App& parent, const std::string& name, const std::string& about,
                                       std::shared_ptr<Command> fallback,
                                       const std::function<void(CLI::App&)>& options);

// The same for a fallback whose own `add(CLI::App&)` declares its options.
template <class C>
FamilyWithDefault addFamilyWithDefault(CLI::App& parent, const std::string& name, const std::string& about,
                                       const std::shared_ptr<C>& fallback) {
    const auto options = [&fallback](CLI::App& cli) { fallback->add(cli); };
    return addFamilyWithDefault(parent, name, about, fallback, options);
}

// Adds a check that runs once `app` has been parsed, before any command runs. It throws
// CLI::ValidationError for the parser to report (exit 2).
void addValidation(CLI::App& app, std::function<void()> check);

// The command the parse chose, or nullptr.
Command* chosenCommand();
// Forgets the chosen command (for a new parse in the same process).
void resetChosenCommand();

} // namespace morvu
