#include "morvu/Frame/Completion.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "morvu/Frame/CompletionTree.h"
#include "morvu/Frame/TypedWords.h"

namespace morvu::Completion {

namespace tree_detail {

// The notes given where the parser's tree can't say what a value completes to.
std::map<const CLI::Option*, Values>& notes() {
    static std::map<const CLI::Option*, Values> noted;
    return noted;
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        auto end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

bool isWord(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    return true;
}

// "a|b|c", as an option shows its words in the help, or "{a,b,c}", as a membership check
// describes its set: the words, else none.
std::vector<std::string> wordsIn(const std::string& text) {
    std::vector<std::string> words;
    if (text.size() > 2 && text.front() == '{' && text.back() == '}')
        words = split(text.substr(1, text.size() - 2), ',');
    else if (text.find('|') != std::string::npos)
        words = split(text, '|');
    for (const auto& word : words)
        if (!isWord(word)) return {};
    return words;
}

Values valuesOf(CLI::Option& option) {
    if (auto noted = notes().find(&option); noted != notes().end()) return noted->second;
    if (auto words = wordsIn(option.get_option_text()); !words.empty()) return {Kind::words, words, {}};
    for (int index = 0;; ++index) {
        CLI::Validator* validator = nullptr;
        try {
            validator = option.get_validator(index);
        } catch (const CLI::OptionNotFound&) {
            break;
        }
        if (auto words = wordsIn(validator->get_description()); !words.empty()) return {Kind::words, words, {}};
    }
    return {};
}

// The first sentence of a help text, for the shells' short descriptions.
std::string firstSentence(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    auto end = line.find(". ");
    return end == std::string::npos ? line : line.substr(0, end + 1);
}

// What a value of one of several options completes to: the words of all, files of the kinds of
// all (any kind where one takes any), folders where all take folders; else free text.
Values merged(const std::vector<Values>& all) {
    Values out = all.front();
    for (const Values& values : all) {
        if (values.kind == Kind::text || out.kind == Kind::text) return {};
        if (values.kind == Kind::words || out.kind == Kind::words) {
            if (values.kind != out.kind) return {};
            for (const auto& word : values.words)
                if (std::find(out.words.begin(), out.words.end(), word) == out.words.end()) out.words.push_back(word);
            continue;
        }
        if (values.kind == Kind::folders) continue;
        if (out.kind == Kind::folders) {
            out = values;
            continue;
        }
        if (values.extensions.empty() || out.extensions.empty()) {
            out.extensions.clear();
            continue;
        }
        for (const auto& extension : values.extensions)
            if (std::find(out.extensions.begin(), out.extensions.end(), extension) == out.extensions.end())
                out.extensions.push_back(extension);
    }
    return out;
}

// One way a command reads an option's name: whether it takes a value, and what that completes to.
struct Reading {
    bool takesValue = false;
    Values values;
};

// Option names, each with every way the commands that have it read it.
using Readings = std::vector<std::pair<std::string, std::vector<Reading>>>;

// Each option name of the commands below `command`, at any depth, that `command` hasn't itself.
void readingsBelow(CLI::App& command, CLI::App& from, Readings& found) {
    for (CLI::App* sub : from.get_subcommands([](CLI::App* sub) { return !sub->get_name().empty() && !sub->get_disabled(); })) {
        for (CLI::Option* option : sub->get_options()) {
            std::vector<std::string> names;
            for (const auto& name : option->get_lnames()) names.push_back("--" + name);
            for (const auto& name : option->get_snames()) names.push_back("-" + name);
            const bool takesValue = option->get_expected_max() > 0;
            for (const auto& name : names) {
                if (command.get_option_no_throw(name) != nullptr) continue;
                auto at = std::find_if(found.begin(), found.end(), [&name](const auto& entry) { return entry.first == name; });
                if (at == found.end()) at = found.insert(found.end(), {name, {}});
                at->second.push_back({takesValue, takesValue ? valuesOf(*option) : Values{}});
            }
        }
        readingsBelow(command, *sub, found);
    }
}

// The parser reads a name a command hasn't, typed before a subcommand's word, as the last command
// named reads it: where every command below that has the name takes a value with it, the word
// after it is that value, whatever command it would otherwise name.
void addOptionsBelow(CLI::App& app, CommandEntry& entry) {
    Readings found;
    readingsBelow(app, app, found);
    for (const auto& [name, readings] : found) {
        const auto valued = [](const Reading& reading) { return reading.takesValue; };
        if (std::none_of(readings.begin(), readings.end(), valued)) continue;
        if (!std::all_of(readings.begin(), readings.end(), valued)) {
            // Read as a switch by some and with a value by others, it is settled by the words after it.
            OptionEntry option;
            option.names = {name};
            option.shown = false;
            option.below = true;
            option.either = true;
            entry.options.push_back(std::move(option));
            continue;
        }
        std::vector<Values> values;
        for (const auto& reading : readings) values.push_back(reading.values);
        OptionEntry option;
        option.names = {name};
        option.takesValue = true;
        option.shown = false;
        option.below = true;
        option.values = merged(values);
        entry.options.push_back(std::move(option));
    }
}

void walk(CLI::App& app, const std::string& key, Tree& tree) {
    CommandEntry entry;
    entry.key = key;
    for (CLI::Option* option : app.get_options()) {
        bool positional = option->get_lnames().empty() && option->get_snames().empty();
        if (positional) {
            if (!option->get_positional()) continue;
            entry.arguments.push_back({valuesOf(*option), option->get_items_expected_max() > 1});
            continue;
        }
        OptionEntry named;
        for (const auto& name : option->get_lnames()) named.names.push_back("--" + name);
        for (const auto& name : option->get_snames()) named.names.push_back("-" + name);
        named.takesValue = option->get_expected_max() > 0; // a flag expects none
        named.shown = !option->get_group().empty();
        named.help = option == app.get_help_ptr();
        if (named.takesValue) named.values = valuesOf(*option);
        named.about = firstSentence(option->get_description());
        if (const auto count = TypedWords::fixedCount(*option); count && *count <= 1 && !key.empty())
            for (const auto& name : named.names) entry.reads.push_back(name + "/" + std::to_string(*count));
        entry.options.push_back(std::move(named));
    }
    // The root's words are its own alone.
    if (!key.empty()) addOptionsBelow(app, entry);
    std::vector<std::pair<CLI::App*, std::string>> children;
    for (CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; })) {
        if (sub->get_name().empty()) continue;
        std::string childKey = key.empty() ? sub->get_name() : key + " " + sub->get_name();
        bool shown = !sub->get_group().empty();
        std::string about = firstSentence(sub->get_description());
        entry.subcommands.push_back({sub->get_name(), childKey, shown, about});
        for (const auto& alias : sub->get_aliases()) entry.subcommands.push_back({alias, childKey, shown, about});
        children.emplace_back(sub, childKey);
    }
    tree.push_back(std::move(entry));
    for (auto& [sub, childKey] : children) walk(*sub, childKey, tree);
}

// Each command's `under`: the tree lists every command before the ones below it.
void addUnder(Tree& tree) {
    for (auto& command : tree) {
        if (command.key.empty()) continue;
        for (const auto& other : tree)
            if (other.key == command.key || other.key.starts_with(command.key + " ")) command.under.push_back(other.key);
    }
}

std::set<std::vector<std::string>> optionNames(const CommandEntry& command) {
    std::set<std::vector<std::string>> names;
    for (const auto& option : command.options)
        if (!option.below) names.insert(option.names);
    return names;
}

// A family that runs one of its commands when named alone declares that command's options on its
// own node too, all left out of its help. Used without a subcommand word, the family completes
// them as that command does: the command is the subcommand that declares the same options, and
// what it shows, the family offers.
void offerDefaultCommandOptions(Tree& tree) {
    std::map<std::string, const CommandEntry*> byKey;
    for (const auto& command : tree) byKey[command.key] = &command;
    for (auto& family : tree) {
        bool hidden = std::any_of(family.options.begin(), family.options.end(),
                                  [](const OptionEntry& option) { return !option.shown && !option.below; });
        if (family.subcommands.empty() || !hidden) continue;
        const auto names = optionNames(family);
        const CommandEntry* fallback = nullptr;
        for (const auto& sub : family.subcommands) {
            auto found = byKey.find(sub.key);
            if (found != byKey.end() && optionNames(*found->second) == names) {
                fallback = found->second;
                break;
            }
        }
        if (!fallback) continue;
        for (auto& option : family.options)
            for (const auto& own : fallback->options)
                if (own.names == option.names) {
                    option.shown = own.shown;
                    option.values = own.values;
                    option.about = own.about;
                }
    }
}

} // namespace tree_detail

const std::vector<std::string>& shellWords() {
    static const std::vector<std::string> words{"bash", "zsh", "fish"};
    return words;
}

std::optional<Shell> shell(const std::string& word) {
    if (word == "bash") return Shell::bash;
    if (word == "zsh") return Shell::zsh;
    if (word == "fish") return Shell::fish;
    return std::nullopt;
}

CLI::Option* files(CLI::Option* option, std::vector<std::string> extensions) {
    tree_detail::notes()[option] = {Kind::files, {}, std::move(extensions)};
    return option;
}

CLI::Option* folders(CLI::Option* option) {
    tree_detail::notes()[option] = {Kind::folders, {}, {}};
    return option;
}

CLI::Option* words(CLI::Option* option, std::vector<std::string> words) {
    tree_detail::notes()[option] = {Kind::words, std::move(words), {}};
    return option;
}

std::string script(CLI::App& root, Shell shell, const std::vector<Rewrite>& rewrites) {
    Tree tree;
    tree_detail::walk(root, "", tree);
    tree_detail::offerDefaultCommandOptions(tree);
    tree_detail::addUnder(tree);
    for (const auto& rewrite : rewrites) {
        const auto leadsTo = [&rewrite](const CommandEntry& command) { return command.key == rewrite.to; };
        if (std::none_of(tree.begin(), tree.end(), leadsTo)) continue;
        for (auto& command : tree)
            if (command.key == rewrite.key) command.subcommands.push_back({rewrite.word, rewrite.to, false, ""});
    }
    switch (shell) {
    case Shell::bash: return bashScript(tree);
    case Shell::zsh: return zshScript(tree);
    case Shell::fish: return fishScript(tree);
    }
    return "";
}

} // namespace morvu::Completion
