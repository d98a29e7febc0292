#include "morvu/Frame/Root.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <unistd.h>

#include "MorvuCLI/Core/CLI.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Service/UpdateNoticeConsole.h"
#include "MorvuCLI/Terminal/Console.h"
#include "MorvuCLI/Terminal/KoalaArt.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/Terminal/Signals.h"
#include "MorvuCLI/Terminal/Spinner.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Completion.h"
#include "morvu/Frame/Families.h"
#include "morvu/Frame/Integers.h"
#include "morvu/Frame/SwitchValues.h"
#include "morvu/Frame/TypedWords.h"
#include "morvu/Frame/WordsAfterTheEnd.h"

namespace morvu {
namespace {

const char* abstract = "morvu from the terminal: your apps, with the App Store Connect key morvu already holds.";
const char* discussion = "Sign in once with morvu login, approved in the morvu app. Run morvu link in an app's repo, "
                         "and commands about an app use it from then on.";

// The four command words that moved under `kit`.
const std::map<std::string, std::string>& moved() {
    static const std::map<std::string, std::string> words{
        {"flags", "flags"},
        {"experiments", "experiments"},
        {"update-prompts", "update-prompts"},
        {"whatsnew", "whats-new"},
    };
    return words;
}

// `prices ppp` is now `prices daroro`: the former word, and the word it became.
constexpr const char* formerParity = "ppp";
constexpr const char* parity = "daroro";

// The words the tool rewrites, for the completion scripts to lead where the parser is taken.
std::vector<Completion::Rewrite> rewrites() {
    std::vector<Completion::Rewrite> words;
    for (const auto& [word, under] : moved()) words.push_back({"", word, "kit " + under});
    words.push_back({"prices", formerParity, std::string("prices ") + parity});
    return words;
}

// After the command, a newer release may be announced; never changes the exit status.
void awaitUpdateNotice() {
    UpdateNotice::show();
}

// The deepest command the parse went into.
CLI::App* deepest(CLI::App& root) {
    CLI::App* current = &root;
    while (true) {
        auto chosen = current->get_subcommands();
        if (chosen.empty()) return current;
        current = chosen.front();
    }
}

// The root command, with the families the words it will parse need (Families.h).
void declareRoot(CLI::App& app, std::string& completionShell, const std::vector<std::string>& words) {
    app.description(abstract);
    app.footer(std::string(discussion) + "\n\n" + CLIError::help());
    app.set_version_flag("--version", std::string(CLI::version), "Show the version.");
    app.set_help_flag("-h,--help", "Show help information.");
    app.require_subcommand(0, 1);
    // The parser's own, as help and --version are: left out of the help, like them not a family.
    app.add_option("--generate-completion-script", completionShell, "The completion script for bash, zsh or fish.")
        ->check(CLI::IsMember(Completion::shellWords()))
        ->group("");
    addFamilies(app, words);
    Integers::readAsTyped(app);
}

// `morvu` named alone: the logo on a terminal, then the help.
void runRoot(CLI::App& app) {
    if (isatty(STDOUT_FILENO)) {
        bool truecolor = KoalaArt::supportsTruecolor();
        printLine(KoalaArt::terminal(truecolor));
        printText("\n" + KoalaArt::wordmark(truecolor) + " " + std::string(CLI::version) + "\n\n");
    }
    printText(app.help());
}

int failWith(const std::string& message, int status) {
    Spinner::writing([&] {
        // Messages name files, apps and answers from outside: one filter for every error line.
        std::string line = TextStyle::forTerminal(TextStyle::shown(message));
        if (line.empty() || line.back() != '\n') line += '\n';
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
    });
    awaitUpdateNotice();
    return status;
}

// Every value typed on the command line goes into JSON bodies, paths and files as UTF-8 text:
// bytes that aren't are a usage error, named before anything is sent.
void refuseBytesThatArentText(CLI::App& root) {
    for (CLI::App* app = &root; app != nullptr;) {
        for (const CLI::Option* option : app->get_options()) {
            for (const auto& value : option->results()) {
                if (Unicode::isValidUtf8(value)) continue;
                if (option->nonpositional())
                    throw CLI::ValidationError("The value of " + option->get_name() + " isn't UTF-8 text.");
                throw CLI::ValidationError("The argument <" + option->get_name() + "> isn't UTF-8 text.");
            }
        }
        auto chosen = app->get_subcommands();
        app = chosen.empty() ? nullptr : chosen.front();
    }
}

// A run whose answer didn't reach standard output whole failed, whatever it did besides: a
// script must not take a cut file for the report.
int finished(int status) {
    int error = finishOutput();
    if (error == 0 || status != 0) return status;
    return failWith("Couldn't write the output: " + std::string(std::strerror(error)) + ".", 1);
}

// `--search=` (as a shell passes --search='') gives the option the empty text, but the parser
// takes the word after it for the value instead. While the parser reads, a character no argument
// can hold (arguments are C strings) ends such a word, so that its value is not empty; it comes
// off every value before any option keeps it. Nothing after the "--" that ends the options is
// marked (one an option takes as its value ends nothing).
constexpr char emptyMark = '\0';

bool endsWithMark(const std::string& word) { return !word.empty() && word.back() == emptyMark; }

std::string unmarked(std::string word) {
    if (endsWithMark(word)) word.pop_back();
    return word;
}

std::vector<std::string> marked(const std::vector<std::string>& words, std::size_t optionsEnd) {
    std::vector<std::string> out = words;
    for (std::size_t at = 0; at < optionsEnd && at < out.size(); ++at) {
        std::string& word = out[at];
        if (word.size() > 3 && word.starts_with("--") && word.find('=') == word.size() - 1) word += emptyMark;
    }
    return out;
}

void takeMarksOff(CLI::App& app) {
    for (CLI::Option* option : app.get_options())
        // Put first, so every check of the value sees it as typed; no description, so the help
        // stays as it is.
        option->transform([](std::string value) { return unmarked(std::move(value)); }, "", "");
    for (CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; })) takeMarksOff(*sub);
}

// The parser leaves an option without a group out of the help, and names it "" in its messages.
// While it reads the words, each such option (a family's default command's, --json,
// --generate-completion-script) stands in a group, so that a message names it as it would the
// same option shown; it leaves the group again before anything is shown.
class NamedWhileRead {
public:
    explicit NamedWhileRead(CLI::App& root) {
        collect(root);
        for (CLI::Option* option : options_) option->group("Hidden");
    }
    ~NamedWhileRead() {
        for (CLI::Option* option : options_) option->group("");
    }
    NamedWhileRead(const NamedWhileRead&) = delete;
    NamedWhileRead& operator=(const NamedWhileRead&) = delete;

private:
    void collect(CLI::App& app) {
        for (CLI::Option* option : app.get_options([](const CLI::Option* option) { return option->get_group().empty(); }))
            options_.push_back(option);
        for (CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; })) collect(*sub);
    }

    std::vector<CLI::Option*> options_;
};

// The words the first command that was left with some didn't expect, as typed; the parser checks
// the commands in this order. Where a "--" standing alone ended the options (`ended`), the parser
// keeps it among the last command's words, first of any "--" there, though it is none of them.
std::optional<std::vector<std::string>> unexpectedWords(CLI::App& app, bool ended) {
    if (app.remaining_size() > 0 && !app.get_allow_extras() && !app.get_prefix_command()) {
        std::vector<std::string> words = app.remaining(false);
        if (ended && app.get_parent() != nullptr && app.get_subcommands().empty()) {
            // Before it stand the options typed before the "--" that the command hasn't: what went
            // wrong first, named alone, as where the command takes no argument.
            if (auto mark = std::find(words.begin(), words.end(), "--"); mark != words.begin() && mark != words.end())
                words.erase(mark, words.end());
            else if (mark != words.end())
                words.erase(mark);
        }
        return words;
    }
    for (CLI::App* sub : app.get_subcommands([](CLI::App* command) { return command->count() > 0; }))
        if (auto words = unexpectedWords(*sub, ended)) return words;
    return std::nullopt;
}

// The parser's refusal of words it didn't expect names them last first: it reverses the list it
// is given, taking it for its own reversed input. Given them reversed, it names them as typed.
CLI::ExtrasError inTypedOrder(CLI::App& app, bool ended, const CLI::ExtrasError& error) {
    if (auto words = unexpectedWords(app, ended)) {
        std::vector<std::string> typed;
        for (auto word = words->rbegin(); word != words->rend(); ++word) typed.push_back(unmarked(*word));
        return CLI::ExtrasError(typed);
    }
    return error;
}

// The process's arguments as `Morvu::arguments` gives them.
std::vector<std::string> prepared(const std::vector<std::string>& processArgs) {
    std::vector<std::string> args = processArgs;
    size_t i = (!args.empty() && args[0] == "help") ? 1 : 0;
    if (args.size() == 1 && args[0] == "help") return args;
    if (i < args.size()) {
        auto found = moved().find(args[i]);
        if (found != moved().end()) {
            Console::error("morvu " + args[i] + " is now morvu kit " + found->second + ".");
            args[i] = "kit";
            args.insert(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, found->second);
        }
    }
    if (i + 1 < args.size() && args[i] == "prices" && args[i + 1] == formerParity) args[i + 1] = parity;
    return args;
}

// The command tree, built anew for each parse, for the words it will parse: the parser fills its
// commands as it reads.
struct Parsing {
    CLI::App app;
    std::string completionShell;
    std::optional<TypedWords> typed;

    explicit Parsing(const std::vector<std::string>& words) {
        app.name("morvu");
        declareRoot(app, completionShell, words);
        typed.emplace(app);
    }
};

// Parses the words, typed in this order, on the tree, once: read where they stand first, with
// the options typed before a subcommand's word put after it. Throws the parser's refusal. A switch
// given a value is named first: it is what went wrong where the value was taken for a word of its
// own ("-n=false" leaves "-=false"), and help or the version must not be printed for it either.
// Then a help request, wherever it stands, asks for the help of the last command named, whatever
// else the words lack or get wrong, as `morvu help` does.
//
// Words that followed `help` ask for the help of the command the words before a "--" standing
// alone name, whatever they are: nothing they hold runs a command, and an added "--help" would be
// read as one of them (an argument after the "--", the value of an option that wants one).
void parse(Parsing& tree, const std::vector<std::string>& words, bool helpAsked) {
    TypedWords& typed = *tree.typed;
    typed.expect(words);
    if (!helpAsked) SwitchValues::refuse(typed.read());
    const bool help = helpAsked || typed.asksForHelp();
    std::vector<std::string> line;
    if (help) {
        line = typed.commandWords();
        line.push_back("--help");
    } else {
        line = typed.placed(marked(words, typed.optionsEnd()));
    }
    // Every word after a "--" that stands alone is the last command's argument.
    std::optional<WordsAfterTheEnd> afterTheEnd;
    if (!help && typed.optionsEnd() < words.size()) {
        CLI::App* last = &tree.app;
        for (const auto& word : typed.commandWords()) last = last->get_subcommand(word);
        if (last != &tree.app) afterTheEnd.emplace(*last);
    }
    if (std::any_of(line.begin(), line.end(), endsWithMark)) takeMarksOff(tree.app);
    std::reverse(line.begin(), line.end());
    const NamedWhileRead named(tree.app);
    tree.app.parse(line);
    if (afterTheEnd) afterTheEnd->refuseTheRest();
    refuseBytesThatArentText(tree.app);
}

} // namespace

std::vector<std::string> Morvu::arguments(const std::vector<std::string>& processArgs) { return prepared(processArgs); }

int Morvu::main(int argc, char** argv) {
    // A closed pipe on standard output is not an error worth dying for.
    std::signal(SIGPIPE, SIG_IGN);
    Signals::install();
    Spinner::enabled = Console::spins();
    TextStyle::current().on = Console::styles();

    std::vector<std::string> args = prepared(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    // `help X Y` asks for the help of `X Y`.
    const bool helpAsked = !args.empty() && args[0] == "help";
    if (helpAsked) args.erase(args.begin());

    // Help, asked either way, is read on the whole tree.
    auto tree = std::make_unique<Parsing>(helpAsked ? std::vector<std::string>{"--help"} : args);
    try {
        parse(*tree, args, helpAsked);
    } catch (const CLI::ExtrasError& e) {
        const bool ended = tree->typed->optionsEnd() < args.size();
        return failWith(CLI::FailureMessage::simple(&tree->app, inTypedOrder(tree->app, ended, e)), 2);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
            // Help and the version go through the one writer of standard output, which notes a
            // failed write.
            std::ostringstream text;
            tree->app.exit(e, text, text);
            printText(text.str());
            return finished(0);
        }
        return failWith(CLI::FailureMessage::simple(&tree->app, e), 2);
    }
    CLI::App& app = tree->app;

    // Like the help, the script is the parser's answer: no command runs, and no update notice.
    if (auto shell = Completion::shell(tree->completionShell)) {
        printText(Completion::script(app, *shell, rewrites()));
        return finished(0);
    }

    try {
        if (Command* command = chosenCommand()) {
            command->run();
        } else if (deepest(app) != &app) {
            // A group named alone: the help `--help` prints, asked of the root so that its usage
            // line carries the whole command path ("morvu assets screenshots"), not the last word.
            printText(app.help());
        } else {
            runRoot(app);
        }
    } catch (const CLIError& e) {
        if (e.kind() == CLIError::Kind::outdated) {
            Console::error(e.description());
            return e.exitCode();
        }
        return failWith(e.description(), e.exitCode());
    } catch (const std::filesystem::filesystem_error& e) {
        // The library's own wording ("filesystem error: …") is not for people.
        // The path may hold any byte a file name can, a line break among them: the message stays one line.
        std::string message = "Couldn't use " + Unicode::onOneLine(e.path1().string()) + ": " + e.code().message() + ".";
        return failWith(message, 1);
    } catch (const nlohmann::json::exception& e) {
        // Every value is checked on its way in; this is the last guard, in words of our own.
        return failWith(e.id == 316 ? "A text isn't UTF-8, so it couldn't be sent." : "morvu couldn't handle a JSON value.", 1);
    } catch (const std::exception& e) {
        return failWith(e.what(), 1);
    }
    if (int status = finished(0); status != 0) return status;
    awaitUpdateNotice();
    return 0;
}

} // namespace morvu
