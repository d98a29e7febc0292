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
// them, so that one parse sees them as placed. Such an option that the command it follows hasn't
// is read as the last command the words name reads it; where the commands below read its name in
// several ways, the one whose words after it name a last command that reads it so is taken, and
// where none or more than one does (`kit --text update-prompts message`: --text would take the word
// "update-prompts"), the option is refused. The reading takes time in step with the words.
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
        // The options read, one for each name.
        std::vector<const CLI::Option*> options;
        // A cluster of short options read up to a letter the command hasn't: "-np" where only -n is
        // known. What the letters from there on take is not known.
        bool cut = false;
    };

    // How many words the option takes after its own where that is a fixed count, the only kind the
    // last command can take when typed before a subcommand's word; else none.
    static std::optional<int> fixedCount(const CLI::Option& option);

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
    // values, put right after the last command's word, as if typed there; and where a "--" standing
    // alone ends the options, every argument typed before it right after it, so that the parser
    // stays in the last command there (one that takes no argument needs WordsAfterTheEnd too).
    // Throws CLI::ExtrasError naming, as typed, the first words the line can't take: the root's (an
    // argument, an option it hasn't, "--" and the words after it), or else those there that the
    // last command can't take (an argument, an option it hasn't or reads with more or fewer words,
    // an option the words don't settle or a cluster cut short, and nothing after either).
    std::vector<std::string> placed(const std::vector<std::string>& words) const;

private:
    void refuseWhatTheRootCantTake() const;
    // The last command's own words, after its word: as typed, but where a "--" standing alone ends
    // the options, each argument typed before it is put right after it, so that every word after
    // it is the command's argument.
    std::vector<std::string> lastCommandsWords(const std::vector<std::string>& words) const;

    CLI::App& root_;
    std::vector<std::string> words_;
    std::vector<Word> read_;
    // Each command the words name, the root first, with the index of its first word.
    std::vector<std::pair<const CLI::App*, std::size_t>> commands_;
    std::size_t optionsEnd_ = 0;
    bool help_ = false;
    // An option typed before a subcommand's word that the words after it don't settle.
    std::optional<std::size_t> undecided_;
};

} // namespace morvu
