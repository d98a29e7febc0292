#include "morvu/Frame/Completion.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "morvu/Frame/CompletionTree.h"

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
        if (named.takesValue) named.values = valuesOf(*option);
        named.about = firstSentence(option->get_description());
        entry.options.push_back(std::move(named));
    }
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

std::set<std::vector<std::string>> optionNames(const CommandEntry& command) {
    std::set<std::vector<std::string>> names;
    for (const auto& option : command.options) names.insert(option.names);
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
                                  [](const OptionEntry& option) { return !option.shown; });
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

std::string script(CLI::App& root, Shell shell) {
    Tree tree;
    tree_detail::walk(root, "", tree);
    tree_detail::offerDefaultCommandOptions(tree);
    switch (shell) {
    case Shell::bash: return bashScript(tree);
    case Shell::zsh: return zshScript(tree);
    case Shell::fish: return fishScript(tree);
    }
    return "";
}

} // namespace morvu::Completion
