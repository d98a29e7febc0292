#pragma once
// Where each word of the command line stands, read from the command tree before the parser reads
// it: which words name the commands, and whether each other word stands as an option, is taken as
// an option's value or is an argument. Only a word that stands as an option is ever judged as one:
// "--text --yes" gives --text the value "--yes".
//
// Which option a word names depends on the command it follows (`morvu --version` is a switch,
// `morvu builds upload --version 1.2` takes a value), and how many words an option takes is the
// parser's own rule, read from the option. An option typed between a command's word and its
// subcommand's word is the last command's: the words are put in the order the parser is to read
// them, so that one parse sees them as placed.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace CLI {
class App;
class Option;
} // namespace CLI

namespace morvu {

class TypedWords {
public:
    enum class Role {
        option,     // stands as an option (a cluster of short ones included)
        value,      // taken as the value of the option before it
        argument,   // one of the command's arguments
        subcommand, // the word of the next command
        other,      // a name the command doesn't have, or "--" standing alone and every word after it
    };

    struct Word {
        const CLI::App* command = nullptr;
        Role role = Role::other;
        // A switch given a value after "=": its name as typed ("--dry-run", "-n") and the value.
        std::optional<std::string> switchName;
        std::string switchValue;
        // The names of the options the word stands for ("--app"; "-n" and "-a" of "-na").
        std::vector<std::string> names;
    };

    // Reads words on the tree under `root`, which must outlive this.
    explicit TypedWords(CLI::App& root);
    TypedWords(const TypedWords&) = delete;
    TypedWords& operator=(const TypedWords&) = delete;

    // Reads `words`, given in the order typed, before the parser does.
    void expect(const std::vector<std::string>& words);

    // Each word as typed, where it stands.
    std::vector<Word> read() const;

    // The words that name the commands, from the root's subcommand to the last one named.
    std::vector<std::string> commandWords() const;

    // Whether a help option (-h, --help, or -h in a cluster) stands among the words as an option.
    bool asksForHelp() const;

    // Where the options end: the index of the "--" that stands as a word of its own (one an option
    // takes as its value is that value), or the number of words.
    std::size_t optionsEnd() const;

    // `words` (the typed ones, each maybe changed, in the order typed) in the order the parser is to
    // read them: every option typed between a command's word and its subcommand's word, with its
    // values, put right after the last command's word, as if typed there. A word there that the last
    // command can't take (an argument, an option it doesn't have) throws CLI::ExtrasError naming it.
    std::vector<std::string> placed(const std::vector<std::string>& words) const;

private:
    CLI::App& root_;
    std::vector<std::string> words_;
    std::vector<Word> read_;
    // Each command the words name, the root first, with the index of its first word.
    std::vector<std::pair<const CLI::App*, std::size_t>> commands_;
    std::size_t optionsEnd_ = 0;
    bool help_ = false;
};

} // namespace morvu
