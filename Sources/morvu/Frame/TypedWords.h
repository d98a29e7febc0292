#pragma once
// Where each word of the command line was read: by which command, and whether it stood as an
// option, was taken as an option's value or was an argument. Only a word that stands as an option
// is ever judged as one: "--text --yes" gives --text the value "--yes".
//
// Which option a word names depends on the command it follows (`morvu --version` is a switch,
// `morvu builds upload --version 1.2` takes a value), so the words at which each command begins
// are noted while the parser reads them; after the parse, each command's words are read again with
// the parser's own rules for how many words an option takes.
#include <cstddef>
#include <map>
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
        other,      // a name the command doesn't have, or a word after "--"
    };

    struct Word {
        const CLI::App* command = nullptr;
        Role role = Role::other;
        // A switch given a value after "=": its name as typed ("--dry-run", "-n") and the value.
        std::optional<std::string> switchName;
        std::string switchValue;
    };

    // Watches every parse of `root` and its commands through their pre-parse callbacks, which it
    // takes for itself; `root` must outlive this.
    explicit TypedWords(CLI::App& root);
    TypedWords(const TypedWords&) = delete;
    TypedWords& operator=(const TypedWords&) = delete;

    // Call just before the parser reads `words`, given in the order typed.
    void expect(const std::vector<std::string>& words);

    // After the parse (or where it stopped), each word as the parser read it.
    std::vector<Word> read() const;

    // The words again, with every option typed between a command's word and its subcommand's word
    // put right after the subcommand's word, as if typed there; nullopt when there is none. An
    // argument typed there belongs to no command that runs, so it throws CLI::ExtrasError naming it.
    std::optional<std::vector<std::string>> optionsAfterTheirSubcommands() const;

private:
    void watch(CLI::App& app);
    // The commands the parse entered, in the order entered, with the index of their first word.
    std::vector<std::pair<const CLI::App*, std::size_t>> begun() const;

    std::vector<std::string> words_;
    // The index of the first word each command the parse entered read, its name being the word
    // before.
    std::map<const CLI::App*, std::size_t> starts_;
};

} // namespace morvu
