#pragma once
// The command tree as the completion scripts see it, read once from the parser's tree, and the
// writers of the three shells' scripts.
#include <functional>
#include <string>
#include <vector>

namespace morvu::Completion {

// What a value completes to.
enum class Kind {
    text,    // anything: nothing is offered
    words,   // one of `words`
    files,   // files ending in one of `extensions` (files of any kind when there are none), and folders
    folders, // folders
};

struct Values {
    Kind kind = Kind::text;
    std::vector<std::string> words;
    std::vector<std::string> extensions;
};

struct OptionEntry {
    std::vector<std::string> names; // as typed: the long forms, then the short ones
    bool takesValue = false;
    bool shown = true; // false where the help leaves it out: never offered, but its value is skipped
    // A name the command hasn't, typed before a subcommand's word, that every command below it that
    // has the name reads as taking a value: the parser reads it as the last command named does, so
    // its value is skipped and completed as theirs, but it is never offered.
    bool below = false;
    // Such a name that some commands below read as a switch and others with a value: the word after
    // it is its value unless it names a subcommand or stands as an option.
    bool either = false;
    // The help option: wherever it stands, the parser shows the help of the last command named.
    bool help = false;
    Values values;
    std::string about;
};

struct ArgumentEntry {
    Values values;
    bool repeats = false; // takes every argument from here on
};

struct SubcommandEntry {
    std::string word; // the name or one of its aliases
    std::string key;  // the command it leads to
    bool shown = true;
    std::string about;
};

// One command: its key is its path of primary names ("builds upload"), the root's is empty.
struct CommandEntry {
    std::string key;
    std::vector<SubcommandEntry> subcommands;
    std::vector<OptionEntry> options;
    std::vector<ArgumentEntry> arguments;
    // How it reads the options typed before its word: "name/count" for each name of an option that
    // takes a fixed count of words, 0 or 1. The parser takes such options only where the last
    // command named reads each of them with as many words as typed.
    std::vector<std::string> reads;
    // The commands that may be the last named from it on: itself, then every one below it.
    std::vector<std::string> under;
};

// Every command, the root first, each before its subcommands.
using Tree = std::vector<CommandEntry>;

// The arms bash and zsh share: a command's words to the commands they lead to ("key|word") ->
// REPLY=key), the pattern of an option's names ("key|--name|key|-n"), and its arguments' values by
// place, each from `action`.
std::string childArms(const CommandEntry& command);
std::string optionPattern(const CommandEntry& command, const OptionEntry& option);
std::string argumentArms(const CommandEntry& command, const std::function<std::string(const Values&)>& action);
// The help options' names as `reads` lists them ("--help/0"), each once.
std::vector<std::string> helpReads(const Tree& tree);
// The functions bash and zsh share to tell whether the parser takes a command after the options
// typed before its word (`typed`, "name/count" each): _morvu_fits and its tables.
std::string fitsFunctions(const Tree& tree);

std::string bashScript(const Tree& tree);
std::string zshScript(const Tree& tree);
std::string fishScript(const Tree& tree);

} // namespace morvu::Completion
