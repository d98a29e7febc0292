#pragma once
// The words after a "--" that stands alone, kept in the last command the words name: each is an
// argument of that command, whatever it looks like, and those it has no room for are refused by
// name. Left to itself, the parser leaves a command at a "--" once its arguments are filled and
// reads the words after it as the command above's, options included ("kit flags list -- --app 2"
// would list the flags of the app typed after the "--"), and takes a word naming one of the
// command's subcommands for that subcommand ("submit -- 1.3 cancel" would cancel). The placed
// words (TypedWords::placed) keep a command that takes arguments there; for the parse, one that
// takes none gets an argument of its own, never shown, and no command's subcommand can begin.
#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
} // namespace CLI

namespace morvu {

class WordsAfterTheEnd {
public:
    // Readies `last`, the last command the words name, before the parse; puts it back as it was
    // when this goes. It must outlive this.
    explicit WordsAfterTheEnd(CLI::App& last);
    ~WordsAfterTheEnd();
    WordsAfterTheEnd(const WordsAfterTheEnd&) = delete;
    WordsAfterTheEnd& operator=(const WordsAfterTheEnd&) = delete;

    // After the parse: throws CLI::ExtrasError naming, as typed, the words a command that takes no
    // argument was given.
    void refuseTheRest() const;

private:
    CLI::App& last_;
    CLI::Option* rest_ = nullptr;
    std::vector<std::string> words_;
    std::vector<CLI::App*> disabled_;
};

} // namespace morvu
