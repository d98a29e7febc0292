#pragma once
// Shell completion scripts for bash, zsh and fish, written from the registered command tree, so
// they hold every family, subcommand, option and argument the parser knows and can't drift from
// them. The scripts are static: completing a word runs no part of morvu.
//
// What an option's value completes to is read from the tree where it can say it (the words of an
// option shown as `a|b|c`, the set of a membership check); an option whose value is a path, or
// whose words the tree doesn't show, says so with one of the notes below when it is declared.
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
} // namespace CLI

namespace morvu::Completion {

enum class Shell { bash, zsh, fish };

// The shell named by a word, or none.
std::optional<Shell> shell(const std::string& word);
// The shells' words, as the option takes them.
const std::vector<std::string>& shellWords();

// The value completes to files whose names end in one of `extensions` (given without the dot;
// none: files of any kind). Folders are offered too, to reach them.
CLI::Option* files(CLI::Option* option, std::vector<std::string> extensions = {});
// The value completes to folders.
CLI::Option* folders(CLI::Option* option);
// The value completes to these words, in this order.
CLI::Option* words(CLI::Option* option, std::vector<std::string> words);

// A word the tool puts another in place of before the parser reads the line: typed after the
// words that lead to the command `key` ("" for the root), it leads to the command `to`. Never
// offered, as the parser's hidden items aren't.
struct Rewrite {
    std::string key;
    std::string word;
    std::string to;
};

// The completion script for `shell` of the command tree under `root` (the parser's hidden items
// left out, as its help leaves them out), the words of `rewrites` leading where the tool takes them.
std::string script(CLI::App& root, Shell shell, const std::vector<Rewrite>& rewrites);

} // namespace morvu::Completion
